// Form steps the class map calls whose own code is not part of the engine
// yet. Each leaves its files as they are until it is built.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Turns each date-time picker into a date edit, or a time edit when its kind
// property says so, in the form and in its declaration in `sourceFile`.
void FM_ConvertDateTimePicker(const std::string& sNomefile, std::string_view pickerClass,
                              std::string_view dateClass, std::string_view timeClass, std::string_view kindProperty,
                              const std::string& sourceFile);

}  // namespace vexa::engine
