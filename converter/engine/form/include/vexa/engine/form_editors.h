// Small editors of form text that act on whole objects, on single properties
// of the objects of one class, and on the root object.
//
// Each reads the whole form file, walks its lines with the shared scanner
// (form_text.h), and writes the file back (CR LF after every line) only when
// it matched an object, unless said otherwise. An object is recognised on its
// object line only, by the rule named with each editor. Its own lines are its
// property lines up to its first child or its end line; values over several
// lines and collection items travel with the property that holds them.
//
// Unless said otherwise, the form file must exist: a missing file raises
// rtl::FileError, and so does a failed write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/random_source.h"
#include "vexa/engine/services.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

// Inserts the lines before the line with the zero-based `index` (past the
// end: appended). Always writes; a missing file is left alone.
void InsertLinesInFile(const std::string& sNomefile, const rtl::StringList& lines, std::size_t index);

// The object line of the last object matching `classText` (class-suffix,
// exact case); empty when none. Never writes.
std::string FM_FindClassObject(const std::string& sNomefile, std::string_view classText);
// The object lines of every such object, in form order.
std::vector<std::string> FM_FindClassObjects(const std::string& sNomefile, std::string_view classText);

// Replaces `oldClass` by `newClass` (every occurrence, ignoring case) on each
// object line matching `oldClass` (class-suffix, found ignoring case). Every
// "VEXA_NUMBER_CODE" in `newClass` becomes a number from 0 to 999 drawn for
// that object; the number is drawn again until the object's new name is not
// yet used in the form. A missing file is left alone.
void FM_ReplaceClass(const std::string& sNomefile, std::string_view oldClass, std::string_view newClass,
                     RandomSource& random = ProcessRandom());

// Drops each object of the class (class-suffix, exact case) with everything
// it holds, through its own end line. A failed write beeps, logs and leaves
// the file as it was.
void FM_RemoveObjectsOfClass(EngineServices& services, const std::string& sNomefile, std::string_view className);

// Inserts `propertyLine` right after each object line of the class
// (colon-class, exact case).
void FM_AddPropertyLine(const std::string& sNomefile, std::string_view className, std::string_view propertyLine);

// Renames the property `oldName` (the first word of an own property line,
// equal ignoring case) to `newName` in each object of the class (colon-class,
// ignoring case); the value is left as it is. For targets before DX11 a rename
// of "Caption" to "Text" also takes the accelerator "&" out of the value ("&&"
// becomes a plain "&").
void FM_RenameProperty(EngineServices& services, const std::string& sNomefile, std::string_view className,
                       std::string_view oldName, std::string_view newName);

// Replaces each own property whose trimmed line begins with `propertyName`
// (ignoring case) by `newLine`, in each object of the class (colon-class,
// ignoring case).
void FM_ReplacePropertyLine(const std::string& sNomefile, std::string_view className, std::string_view propertyName,
                            std::string_view newLine);

// Sets the value of each own property whose name ends with `propertyName`
// (so "Width" also sets "ClientWidth") in each object matching `classText`
// (class-suffix, exact case).
void FM_SetPropertyValue(const std::string& sNomefile, std::string_view classText, std::string_view propertyName,
                         std::string_view value);

// As FM_SetPropertyValue, but only where the value, trimmed, equals
// `oldValue` ignoring case.
void FM_ReplacePropertyValue(const std::string& sNomefile, std::string_view classText, std::string_view propertyName,
                             std::string_view oldValue, std::string_view newValue);

// Renames the root object's property `oldName` (its name equal ignoring
// case) to `newName`. Always writes.
void FM_RenameFormProperty(const std::string& sNomefile, std::string_view oldName, std::string_view newName);

// Makes every child of the root a child of a wrapper object whose opening
// lines are `block` (object line and properties, lines joined by CR LF). The
// wrapper opens before the root's first child and closes at the first line
// "[_VEXA_MARKER_BEGIN_POINT_]" after it, else before the root's end line;
// other marker lines become empty lines. Objects after a marker that comes
// before any child are not wrapped. Writes whenever the file has more than
// one line.
void FM_InsertAfterFormHeader(const std::string& sNomefile, std::string_view block);

// The value of property `sProprietaOrigine` of the object named
// `sNomeComponente` of class `sClasseComponente`: the first own property
// whose name ends with it gives its value, trimmed, with every "'" removed.
// Empty when the object or the property is missing. Never writes.
std::string FM_Leggi_Valore_ad_Una_Proprieta_di_1_oggetto(const std::string& sNomefile,
                                                          std::string_view sNomeComponente,
                                                          std::string_view sClasseComponente,
                                                          std::string_view sProprietaOrigine);

}  // namespace vexa::engine
