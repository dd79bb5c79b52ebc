// The lexical rules of object text that the parser reads and that every
// name written into object text must follow.
#pragma once

#include <optional>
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

// A decimal number as the class library's reader takes it: digits, an
// optional fraction and exponent, then optionally the letter of the type the
// class library writes single, currency and date values with (s, c, d, either
// case), which makes even "45000d" a float.
struct DecimalNumber {
  std::size_t end = 0;     // after the type letter
  std::size_t digits = 0;  // after the number itself, before the type letter
  bool isFloat = false;
  char typeLetter = 0;  // as written; 0 for none
};

inline bool IsFloatTypeLetter(unsigned char c) {
  return c == 's' || c == 'S' || c == 'c' || c == 'C' || c == 'd' || c == 'D';
}

// The number at `pos` (after any sign). Nothing when no digit stands there,
// or when the number runs on into a name or a dot ("12px", "1.").
inline std::optional<DecimalNumber> ScanDecimalNumber(std::string_view s, std::size_t pos) {
  auto at = [&](std::size_t p) -> unsigned char { return p < s.size() ? static_cast<unsigned char>(s[p]) : 0; };
  DecimalNumber n;
  std::size_t p = pos;
  while (IsDigit(at(p))) ++p;
  if (p == pos) return std::nullopt;
  if (at(p) == '.' && IsDigit(at(p + 1))) {
    n.isFloat = true;
    p += 2;
    while (IsDigit(at(p))) ++p;
  }
  if ((at(p) == 'e' || at(p) == 'E') &&
      (IsDigit(at(p + 1)) || ((at(p + 1) == '+' || at(p + 1) == '-') && IsDigit(at(p + 2))))) {
    n.isFloat = true;
    p += 2;
    while (IsDigit(at(p))) ++p;
  }
  n.digits = p;
  if (IsFloatTypeLetter(at(p)) && !IsIdentChar(at(p + 1))) {
    n.isFloat = true;
    n.typeLetter = static_cast<char>(at(p));
    ++p;
  }
  if (IsIdentChar(at(p)) || at(p) == '.') return std::nullopt;
  n.end = p;
  return n;
}

}  // namespace vexa::streaming
