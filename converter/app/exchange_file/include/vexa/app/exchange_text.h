// The text of the exchange files: Windows-1252 with CR LF in the file, so
// that it travels to and from Windows; UTF-8 in the program. Reading takes a
// file as UTF-8 when it is valid UTF-8, else as Windows-1252. Values with
// blanks or quotes at their ends are written in quotes, and reading takes one
// pair of enclosing quotes away, as the INI rules of Windows do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vexa/rtl/textfile.h"

namespace vexa::app {

// Every byte as its Windows-1252 character (the five bytes the code page
// leaves free as the control characters of the same number).
std::string Windows1252ToUtf8(std::string_view bytes);
// nullopt when a character has no place in Windows-1252. Bytes that are no
// UTF-8 are taken as Windows-1252 already and kept.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

// The file's bytes as program text: a UTF-8 byte-order mark is dropped.
std::string DecodeExchangeBytes(std::string_view bytes);

struct EncodedExchangeText {
  std::string bytes;
  bool windows1252 = true;  // false: a character had no place in it, the text is UTF-8
};
// The lines with CR LF after each, in Windows-1252 when every character has
// a place there, else all in UTF-8 (nothing is lost).
EncodedExchangeText EncodeExchangeLines(const rtl::StringList& lines);

// "key=value" with the value quoted where its ends would otherwise be lost.
std::string ExchangeKeyLine(std::string_view key, std::string_view value);

// The sections and keys of an INI text, read once. Names are found ignoring
// case; the first section of a name and its first key of a name count.
class ExchangeIni {
 public:
  explicit ExchangeIni(std::string_view text);
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string Read(std::string_view section, std::string_view key) const { return Find(section, key).value_or(""); }
  bool HasSection(std::string_view section) const;
  // The names of the section's keys, folded (rtl::FoldCase), in no order.
  std::vector<std::string> KeyNames(std::string_view section) const;

 private:
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> sections_;
};

}  // namespace vexa::app
