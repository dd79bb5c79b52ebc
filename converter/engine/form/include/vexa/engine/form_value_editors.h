// Form editors for property lines that VCL and FireMonkey write differently:
// positions, multi-line texts, design sizes, long hints and hint lists, and
// the word-wrap and auto-size settings of labels.
//
// They share the walk and the rules of form_editors.h: objects are recognised
// on their object lines, a property travels with the lines of its value, the
// file must exist and is written only when something matched. Lines they
// write carry the indentation given below (mostly none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"

namespace vexa::engine {

// The position lines of a FireMonkey object at (x, y), unindented: from XE8
// on (`separateLines`) "Position.X = <x>.000000000000000000" and
// "Position.Y = <y>.000000000000000000", before XE8 "Position.Point = '(<x>,<y>)'".
std::vector<std::string> PositionLines(long long x, long long y, bool separateLines);

// Turns the "Left" and "Top" lines of each object of the class (colon-class,
// ignoring case) into a position: from XE8 on the lines
// "Position.X = <left>.000000000000000000" and "Position.Y = <top>.000000000000000000",
// before XE8 the line "Position.Point = '(<left>,<top>)'". The position takes
// the place of the two lines when both are stored; with only one stored
// (the other 0) it goes before the object's first child or its end line.
// An object that already has "Position.X" or "Position.Point" only loses its
// "Left" and "Top" lines. A "Left" or "Top" whose value is no integer stays.
void FM_ConvertPosition(EngineServices& services, const std::string& sNomefile, std::string_view className);
// The same for the objects of several classes in one walk (an object is of
// one class: the order does not matter).
void FM_ConvertPositionOfClasses(EngineServices& services, const std::string& sNomefile,
                                 const std::vector<std::string>& classes);
// FM_ConvertPosition for the controls of the class only: objects with their
// own "Width" and "Height" lines, which no component without a place on the
// form has, image lists excepted (their Width and Height are the images').
// Such a component keeps "Left" and "Top", its place in the designer.
void FM_ConvertControlPosition(EngineServices& services, const std::string& sNomefile, std::string_view className);

// Turns the "Text" property of each object matching `classText`
// (class-suffix, exact case) into a "Text.Strings" list: a one-line value
// gives "  Text.Strings = (" and "    <value>)"; a value over several lines
// keeps its lines as one item, closed by ")". A value the file ends in stays.
void FM_ConvertTextToStrings(const std::string& sNomefile, std::string_view classText);

// Drops every property whose trimmed line equals the trimmed `openingLine`
// (exact case), with all the lines of its value ("DesignSize = (").
void FM_RemoveListProperty(const std::string& sNomefile, std::string_view openingLine);

// Drops every "Hint =" whose value begins on the next line, with its pieces.
void FM_RemoveMultilineHint(const std::string& sNomefile);

// Drops every "Hints.Strings = (" list.
void FM_RemoveHintsStrings(const std::string& sNomefile);

// In each object whose object line holds `classText` (exact case), moves the
// "WordWrap" and "AutoSize" lines after its other own lines, unindented:
// "WordWrap = <value>" unless the value (or, without a line, the default) is
// "True"; "AutoSize = <value>" or, without a line, "AutoSize = <default>".
void FM_ConvertWordWrapAutoSize(const std::string& sNomefile, std::string_view classText,
                                std::string_view wordWrapDefault, std::string_view autoSizeDefault);

}  // namespace vexa::engine
