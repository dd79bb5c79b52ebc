// Rich text for rich views: plain lines and a font as the rich editor saves
// them (RTF).
#pragma once

#include <string>
#include <vector>

#include "vexa/reports/vcl_types.h"

namespace vexa::reports {

// Lines that already hold rich text ("{\rtf" first) are kept as they are;
// plain lines become one paragraph each in the font given.
std::string RichTextFromLines(const std::vector<std::string>& lines, const TFont& font);

}  // namespace vexa::reports
