// Reading UTF-8 text that comes from outside (service replies, rule data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vexa::rtl {

// Reads the sequence that starts at s[i]: its length in bytes with its value
// in `cp`, or 0 when its bytes do not form a sequence (a stray lead or
// continuation byte, a missing continuation byte, a truncated end).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp);

// Whether a sequence of that length may stand for that value: not overlong,
// not a surrogate, not past U+10FFFF.
bool IsValidUtf8Value(std::uint32_t cp, std::size_t length);

}  // namespace vexa::rtl
