// The text of the exchange files: the code pages, quoting and reading.
#include "vexa/app/exchange_text.h"

#include <cstdint>
#include <unordered_set>

#include "vexa/rtl/ini.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// The Windows-1252 byte of the character `cp`.
std::optional<char> Windows1252Byte(std::uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (unsigned b = 0x80; b < 0xA0; ++b)
    if (rtl::Windows1252CodePoint(static_cast<unsigned char>(b)) == cp) return static_cast<char>(b);
  return std::nullopt;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) rtl::AppendUtf8(out, rtl::Windows1252CodePoint(c));
  return out;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view text) {
  if (!rtl::IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = rtl::DecodeUtf8(text, i, cp);
    auto byte = Windows1252Byte(cp);
    i += n;
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::string DecodeExchangeBytes(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  return rtl::IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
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
      for (const std::string& l : lines) encoded.push_back(rtl::IsValidUtf8(l) ? l : Windows1252ToUtf8(l));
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
      current->try_emplace(rtl::FoldCase(kv->first), rtl::IniValue(kv->second));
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

bool ExchangeIni::HasSection(std::string_view section) const {
  return sections_.contains(rtl::FoldCase(rtl::Trim(section)));
}

std::vector<std::string> ExchangeIni::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  auto s = sections_.find(rtl::FoldCase(rtl::Trim(section)));
  if (s == sections_.end()) return names;
  names.reserve(s->second.size());
  for (const auto& [name, value] : s->second) names.push_back(name);
  return names;
}

}  // namespace vexa::app
