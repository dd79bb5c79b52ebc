// The text of the exchange files: the code pages, quoting and reading.
#include "vexa/app/exchange_text.h"

#include <cstdint>
#include <unordered_set>

#include "vexa/rtl/ini.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// The characters of the bytes 0x80 to 0x9F, in UTF-8; the other bytes
// stand for the characters of the same number.
// clang-format off
constexpr std::string_view kHighControls[32] = {
    "\u20AC", "\u0081", "\u201A", "\u0192", "\u201E", "\u2026", "\u2020", "\u2021",
    "\u02C6", "\u2030", "\u0160", "\u2039", "\u0152", "\u008D", "\u017D", "\u008F",
    "\u0090", "\u2018", "\u2019", "\u201C", "\u201D", "\u2022", "\u2013", "\u2014",
    "\u02DC", "\u2122", "\u0161", "\u203A", "\u0153", "\u009D", "\u017E", "\u0178",
};
// clang-format on

// The Windows-1252 byte of one UTF-8 character whose value is `cp`.
std::optional<char> Windows1252Byte(std::string_view character, std::uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == character) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = rtl::DecodeUtf8(text, i, cp);
    if (n == 0 || !rtl::IsValidUtf8Value(cp, n)) return false;
    i += n;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0xA0) {
      out += kHighControls[c - 0x80];
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view text) {
  if (!IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = rtl::DecodeUtf8(text, i, cp);
    auto byte = Windows1252Byte(text.substr(i, n), cp);
    i += n;
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::string DecodeExchangeBytes(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

EncodedExchangeText EncodeExchangeLines(const rtl::StringList& lines) {
  rtl::StringList encoded;
  encoded.reserve(lines.size());
  for (const std::string& line : lines) {
    auto bytes = Utf8ToWindows1252(line);
    if (!bytes) {
      // Some character has no place in the code page: UTF-8 keeps them all,
      // and 8-bit text held from before is brought to UTF-8 with it.
      encoded.clear();
      for (const std::string& l : lines) encoded.push_back(IsValidUtf8(l) ? l : Windows1252ToUtf8(l));
      return {rtl::JoinLines(encoded), false};
    }
    encoded.push_back(std::move(*bytes));
  }
  return {rtl::JoinLines(encoded), true};
}

std::string ExchangeKeyLine(std::string_view key, std::string_view value) {
  auto outer = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  const bool blanks = !value.empty() && (outer(value.front()) || outer(value.back()));
  const bool quoted =
      value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  if (blanks || quoted) return std::string(key) + "=\"" + std::string(value) + "\"";
  return std::string(key) + "=" + std::string(value);
}

ExchangeIni::ExchangeIni(std::string_view text) {
  std::unordered_set<std::string> seen;
  std::unordered_map<std::string, std::string>* current = nullptr;
  for (const std::string& line : rtl::SplitLines(text)) {
    if (auto name = rtl::IniSectionName(line)) {
      // A second section of the same name is not read.
      const std::string folded = rtl::FoldCase(*name);
      current = seen.insert(folded).second ? &sections_[folded] : nullptr;
      continue;
    }
    if (!current) continue;
    if (auto kv = rtl::IniKeyValue(line)) {
      std::string value = rtl::Trim(kv->second);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      current->try_emplace(rtl::FoldCase(kv->first), std::move(value));
    }
  }
}

std::optional<std::string> ExchangeIni::Find(std::string_view section, std::string_view key) const {
  auto s = sections_.find(rtl::FoldCase(rtl::Trim(section)));
  if (s == sections_.end()) return std::nullopt;
  auto k = s->second.find(rtl::FoldCase(rtl::Trim(key)));
  if (k == s->second.end()) return std::nullopt;
  return k->second;
}

}  // namespace vexa::app
