// The value formats of .fr3 attributes and a builder of one element's
// attribute list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa::reports {

// Double quote, ampersand, less-than, greater-than, CR and LF as decimal
// character references; "&quot;" as "&#34;"; every other character
// unchanged, except those XML 1.0 cannot hold (control characters other
// than tab, CR and LF; surrogates; U+FFFE, U+FFFF), which are left out so
// the file stays well-formed. A byte that is no UTF-8 is taken as its
// Windows-1252 character.
std::string Fr3Escape(std::string_view text);
// How many characters of the text Fr3Escape leaves out.
int Fr3DroppedCharacters(std::string_view text);
// Shortest general form with up to 15 significant digits ("0", "37.5").
std::string Fr3Float(double value);
// One binary property as the class library streams it (name as a
// length-prefixed string, value type 10, 32-bit little-endian count, bytes),
// in upper-case hexadecimal.
std::string Fr3PropData(std::string_view property, std::string_view bytes);

class Fr3Attributes {
 public:
  void Text(std::string_view name, std::string_view value);    // always, escaped
  void String(std::string_view name, std::string_view value);  // only when not empty
  // A string list: its text with one trailing CR LF removed, always.
  void Lines(std::string_view name, std::string_view text);
  void Int(std::string_view name, std::int64_t value);
  void Float(std::string_view name, double value);
  void Bool(std::string_view name, bool value);
  void Ident(std::string_view name, std::string_view value);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace vexa::reports
