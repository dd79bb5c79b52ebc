// The lexical rules of object text that the parser reads and that every
// name written into object text must follow.
#pragma once

#include <string_view>

#include "vexa/rtl/utf8.h"

namespace vexa::streaming {

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Bytes above 127 count as letters: identifiers in UTF-8 files pass through.
inline bool IsIdentStart(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 128;
}
inline bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || IsDigit(c); }

// Names are text in the form's encoding, UTF-8 or Windows-1252; bytes that
// are neither would reach the output as names that no IDE reads.
inline bool IsNameEncoding(std::string_view s) { return rtl::IsValidUtf8(s) || rtl::IsWindows1252Text(s); }

inline bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The keywords that open and close objects; they are never names or values.
inline bool IsReservedWord(std::string_view word) {
  return EqualsAsciiNoCase(word, "end") || EqualsAsciiNoCase(word, "object") || EqualsAsciiNoCase(word, "inherited") ||
         EqualsAsciiNoCase(word, "inline");
}

// What the lexer reads as one identifier: parts of identifier characters
// joined by single dots ("Font.Name", "DataModule1.Source1"), in a name
// encoding.
inline bool IsIdentifierText(std::string_view s) {
  if (!IsNameEncoding(s)) return false;
  std::size_t i = 0;
  for (;;) {
    if (i >= s.size() || !IsIdentStart(static_cast<unsigned char>(s[i]))) return false;
    while (i < s.size() && IsIdentChar(static_cast<unsigned char>(s[i]))) ++i;
    if (i == s.size()) return true;
    if (s[i] != '.') return false;
    ++i;
  }
}

}  // namespace vexa::streaming
