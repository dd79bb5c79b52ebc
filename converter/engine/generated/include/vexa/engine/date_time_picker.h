// Date-time pickers become date edits or time edits, by their kind.
#pragma once

#include <string>
#include <string_view>

namespace vexa::engine {

// Turns each object of `pickerClass` (class-suffix, found ignoring case) into
// an object of `timeClass` when its own line "<kindProperty> = dtkTime" says
// so, else of `dateClass`, and gives its field in `sourceFile` (the .pas
// unit or the .h header) the same class. The kind line stays. A picker the
// file ends in is left as it is; so is a missing form. The form is written
// only when a picker changed.
void FM_ConvertDateTimePicker(const std::string& sNomefile, std::string_view pickerClass, std::string_view dateClass,
                              std::string_view timeClass, std::string_view kindProperty, const std::string& sourceFile);

}  // namespace vexa::engine
