// Class renames in a unit: when a form step gives a component another class,
// the declaration of its field must follow.
#pragma once

#include <string>
#include <string_view>

namespace vexa::engine {

// Renames every declaration of `oldClass` in the unit, found ignoring case
// (a-z): in a Delphi unit (".pas") each declaration "Names: <old>;" of its
// code, read as tokens (blanks and comments anywhere, the class qualified by
// its unit or not; never text in a comment or a string), gets the new class
// in place of the old one; in a C++ header (".h") "<old> *" becomes
// "<new> *" where the class name starts a word (so "TMyTBitBtn *X;" is not a
// TBitBtn). A new class "VEXA_DELETE_ROW" removes the declarations instead:
// their lines, or their own text where a line holds more code. Other
// extensions and a missing unit are left alone; the unit is written only when
// something matched.
void Src_RenameClass(const std::string& unit, std::string_view oldClass, std::string_view newClass);

// Renames the declaration of the one component `name`, found ignoring case
// (a-z): in a Delphi unit the declaration "<name>: <old>;" of its code, read
// as tokens like the above, becomes "<name>: <new>;"; a name of a list
// ("A, <name>: <old>;") leaves the list and gets a declaration of its own on
// the next line. In a C++ header "<old> *<name>;" becomes "<new> *<name>;".
// The declaration must start a word, so "MyPicker1: TDateTimePicker;" is not
// Picker1's. A new class "VEXA_DELETE_ROW" removes the declaration. Other
// extensions and a missing unit are left alone; the unit is written only when
// something matched.
void Src_RenameDeclaration(const std::string& unit, std::string_view name, std::string_view oldClass,
                           std::string_view newClass);

// Makes the classes that derive from `oldClass` derive from `newClass`: in a
// Delphi unit the parent of each class header of its code ("TForm1 =
// class(TForm)" wherever its line breaks fall), found ignoring case (a-z); in
// a C++ header the text " : public <old>". Other extensions and a missing
// unit are left alone.
void Src_RenameParentClass(const std::string& unit, std::string_view oldClass, std::string_view newClass);

}  // namespace vexa::engine
