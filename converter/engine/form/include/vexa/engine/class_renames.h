// Class renames in a unit: when a form step gives a component another class,
// the declaration of its field must follow.
#pragma once

#include <string>
#include <string_view>

namespace vexa::engine {

// Renames every declaration of `oldClass` in the unit, found ignoring case
// (a-z): in a Delphi unit (".pas") the text ": <old>;" becomes ": <new>;", in
// a C++ header (".h") "<old> *" becomes "<new> *" where the class name starts
// a word (so "TMyTBitBtn *X;" is not a TBitBtn). A new class
// "VEXA_DELETE_ROW" removes the declaring lines instead. Other extensions and
// a missing unit are left alone; the unit is written only when a line matched.
void Src_RenameClass(const std::string& unit, std::string_view oldClass, std::string_view newClass);

// Renames the declaration of the one component `name`, found ignoring case
// (a-z): in a Delphi unit "<name>: <old>;" becomes "<name>: <new>;", in a C++
// header "<old> *<name>;" becomes "<new> *<name>;". The declaration must start
// a word, so "MyPicker1: TDateTimePicker;" is not Picker1's. A new class
// "VEXA_DELETE_ROW" removes the declaring lines. Other extensions and a
// missing unit are left alone; the unit is written only when a line matched.
void Src_RenameDeclaration(const std::string& unit, std::string_view name, std::string_view oldClass,
                           std::string_view newClass);

}  // namespace vexa::engine
