// The uses keyword of a Delphi program found as Pascal, and the line inserted after it.
#include "dpr_uses_keyword.h"

#include "vexa/app/project_files.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

namespace pascal = engine::pascal;

namespace {
constexpr std::string_view kKeyword = "uses";
}  // namespace

std::vector<UsesKeyword> UsesKeywordLines(const pascal::JoinedLines& joined, const rtl::StringList& lines) {
  std::vector<UsesKeyword> found;
  const std::string& text = joined.text();
  for (std::size_t pos = pascal::FindKeyword(text, kKeyword); pos != std::string::npos;
       pos = pascal::FindKeyword(text, kKeyword, pos + kKeyword.size())) {
    const std::size_t line = joined.PlaceOf(pos).line;
    if (rtl::EqualsIgnoreCase(rtl::TrimView(lines[line]), kKeyword)) found.push_back({line, pos});
  }
  return found;
}

bool Dpr_InsertAfterUses(const std::string& path, std::string_view line) {
  auto lines = rtl::ReadLines(path);
  if (!lines) return false;
  const std::vector<UsesKeyword> keywords = UsesKeywordLines(pascal::JoinedLines(*lines), *lines);
  if (keywords.empty()) return false;
  // From the last, so that the indexes before it stay.
  for (auto k = keywords.rbegin(); k != keywords.rend(); ++k)
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(k->line) + 1, std::string(line));
  rtl::WriteLines(path, *lines);
  return true;
}

}  // namespace vexa::app
