// INI files with the Windows profile behaviour: read, write in place, delete, save.
#include "vexa/rtl/ini.h"

#include <algorithm>
#include <stdexcept>

#include "vexa/rtl/text.h"

namespace vexa::rtl {

namespace {

bool IsComment(std::string_view trimmed) { return !trimmed.empty() && trimmed[0] == ';'; }

void CheckNoBreak(std::string_view s, const char* what) {
  if (s.find_first_of("\r\n") != std::string_view::npos)
    throw std::invalid_argument(std::string("INI ") + what + " holds a line break");
}

}  // namespace

std::string IniValue(std::string_view raw) {
  std::string v = Trim(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

std::optional<std::string> IniSectionName(std::string_view line) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  std::size_t close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trim(std::string_view(t).substr(1, close - 1));
}

std::optional<std::pair<std::string, std::string>> IniKeyValue(std::string_view line) {
  std::string t = TrimLeft(line);
  if (t.empty() || IsComment(t) || t[0] == '[') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::string key = Trim(std::string_view(t).substr(0, eq));
  if (key.empty()) return std::nullopt;
  return std::make_pair(key, t.substr(eq + 1));
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  if (auto lines = ReadLines(path_)) lines_ = std::move(*lines);
}

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  ini.lines_ = SplitLines(text);
  return ini;
}

std::optional<IniFile::SectionSpan> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = IniSectionName(lines_[i]);
    if (!name || !EqualsIgnoreCase(*name, Trim(section))) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && !IniSectionName(lines_[end])) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKeyLine(const SectionSpan& span, std::string_view key) const {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    auto kv = IniKeyValue(lines_[i]);
    if (kv && EqualsIgnoreCase(kv->first, Trim(key))) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  auto span = FindSection(section);
  if (!span) return std::nullopt;
  auto line = FindKeyLine(*span, key);
  if (!line) return std::nullopt;
  return IniValue(IniKeyValue(lines_[*line])->second);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  auto v = Find(section, key);
  return v ? *v : std::string(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  CheckNoBreak(section, "section name");
  CheckNoBreak(key, "key name");
  CheckNoBreak(value, "value");
  std::string s = Trim(section), k = Trim(key);
  if (s.empty() || s.find(']') != std::string::npos) throw std::invalid_argument("invalid INI section name");
  if (k.empty() || k.find('=') != std::string::npos || k[0] == '[' || k[0] == ';')
    throw std::invalid_argument("invalid INI key name");
  std::string line = k + "=" + std::string(value);
  auto span = FindSection(s);
  if (!span) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + s + "]");
    lines_.push_back(line);
    return;
  }
  if (auto at = FindKeyLine(*span, k)) {
    // The key keeps the spelling the file gave it.
    lines_[*at] = IniKeyValue(lines_[*at])->first + "=" + std::string(value);
    return;
  }
  // After the last non-blank line of the section, so blank separators stay.
  std::size_t insertAt = span->end;
  while (insertAt > span->header + 1 && Trim(lines_[insertAt - 1]).empty()) --insertAt;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  auto span = FindSection(section);
  if (!span) return;
  if (auto at = FindKeyLine(*span, key)) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
}

void IniFile::EraseSection(std::string_view section) {
  while (auto span = FindSection(section))
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(span->end));
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section).has_value(); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Find(section, key).has_value();
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (auto name = IniSectionName(l)) out.push_back(*name);
  return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  auto span = FindSection(section);
  if (!span) return out;
  for (std::size_t i = span->header + 1; i < span->end; ++i)
    if (auto kv = IniKeyValue(lines_[i])) out.push_back(kv->first);
  return out;
}

namespace {

// Calls `f(section, firstSection, index)` for every line after the first
// section header that is not a header itself; firstSection tells whether it
// stands in the first section of its name, the one that is read.
template <class F>
void ForEachSectionLine(const StringList& lines, F f) {
  std::vector<std::string> seen;  // section names met, upper-cased
  std::string section;
  bool first = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = IniSectionName(lines[i])) {
      section = *name;
      const std::string upper = UpperAscii(section);
      first = std::find(seen.begin(), seen.end(), upper) == seen.end();
      if (first) seen.push_back(upper);
      continue;
    }
    if (!seen.empty()) f(section, first, i);  // lines before the first section belong to none
  }
}

}  // namespace

std::vector<IniFile::Entry> IniFile::Entries() const {
  std::vector<Entry> out;
  ForEachSectionLine(lines_, [&](const std::string& section, bool first, std::size_t i) {
    if (auto kv = IniKeyValue(lines_[i])) out.push_back({section, first, kv->first, IniValue(kv->second), i + 1});
  });
  return out;
}

std::vector<IniFile::Stray> IniFile::StrayLines() const {
  std::vector<Stray> out;
  ForEachSectionLine(lines_, [&](const std::string& section, bool first, std::size_t i) {
    const std::string text = Trim(lines_[i]);
    if (text.empty() || IsComment(text) || IniKeyValue(text)) return;
    out.push_back({section, first, text, i + 1});
  });
  return out;
}

std::vector<IniFile::Stray> IniFile::LinesBeforeFirstSection() const {
  std::vector<Stray> out;
  for (std::size_t i = 0; i < lines_.size() && !IniSectionName(lines_[i]); ++i) {
    std::string text = Trim(lines_[i]);
    if (!text.empty() && !IsComment(text)) out.push_back({"", false, std::move(text), i + 1});
  }
  return out;
}

void IniFile::Save() const { SaveAs(path_); }

void IniFile::SaveAs(const std::string& path) const { WriteLines(path, lines_); }

}  // namespace vexa::rtl
