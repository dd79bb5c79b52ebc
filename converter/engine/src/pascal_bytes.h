// Byte classes and comparisons shared by the parts of the Pascal reader.
#pragma once

#include <algorithm>
#include <string_view>

namespace vexa::engine::pascal::detail {

// Bytes from 0x80 up count as word bytes, so every byte of a UTF-8 encoded non-ASCII name stays
// inside its word.
inline bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only ASCII letters are folded; every other byte compares exactly.
inline char UpperByte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The sizes must match first, so "Begin" matches "BEGIN" but not "BEGINS".
inline bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperByte(x) == UpperByte(y); });
}

}  // namespace vexa::engine::pascal::detail
