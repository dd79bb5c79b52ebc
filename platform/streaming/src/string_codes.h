// Strings of object text as sequences of character codes, shared by the text
// parser and the streamed-form reader so that both build the same value for
// the same characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vexa/rtl/utf8.h"
#include "vexa/streaming/object_text.h"

namespace vexa::streaming {

// Marks a code that stood between quotes (kept as its byte) apart from a #n
// code.
inline constexpr std::uint32_t kQuotedCode = 0x80000000u;

using rtl::AppendUtf8;

// Sets `v` to the string of those codes (see Value::text): 8-bit while every
// #n code is at most 255, otherwise wide, with a pair of surrogate codes
// joined into one character.
void SetStringFromCodes(const std::vector<std::uint32_t>& codes, Value& v);

}  // namespace vexa::streaming
