// Fonts and colours of labels, panels and buttons carried into FireMonkey:
// font lines in the objects, or a style per object in one StyleBook.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// A style line as a StyleBook stores it among its Resource.Strings: six
// blanks, then the runs of characters other than the single quote each in
// single quotes, with every single quote as #39 between them.
std::string StyleResourceLine(std::string_view styleLine);

// For the labels, panels and buttons of the form (classes as the class map
// left them): "Font.Height" gets a "Font.Size" line before it and "Font.Name"
// becomes "Font.Family" in labels and buttons; a font colour becomes FontColor
// and StyledSettings lines (labels and buttons, XE3 and later), or a style of
// the object's own (XE2; buttons from XE3 on; panels with a colour on every
// target) linked by a StyleLookup line. The styles go into one StyleBook
// object added to the form, which the form links to and the unit's form
// class declares (language "D": the .pas unit, "C": the .h header); the log
// says "TStyleBook Created". Tablet output that forces the original iOS style
// keeps only the font lines. A colour clNone or clDefault makes no style and
// no colour line; a font height that is no number is logged and kept. The
// button style is the text of the memo "mmStyleTButton"; with Windows 8 style
// output the memo "mmStyle_Metro" opens the StyleBook. An inherited form
// whose ancestor has a StyleBook (form_family.h) adds its styles to that one:
// "inherited StyleBook1: TStyleBook" with the ancestor's styles and its own,
// no form-level lines and no declaration; the StyleBook's name is free in
// the form and its ancestors.
// The form must exist (rtl::FileError otherwise); it is written only when it
// changed, and a missing unit is left alone.
void CreateStyleBook(EngineServices& services, const std::string& form, const std::string& unit,
                     std::string_view language);

}  // namespace vexa::engine
