// The first uses clause of a Delphi unit found as Pascal, and the members of a clause text.
#include "vexa/engine/uses_clause.h"

#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/text.h"

namespace vexa::engine::uses {
namespace {

constexpr std::string_view kKeyword = "uses";

bool IsBlank(std::string_view text) { return rtl::TrimView(text).empty(); }

// What follows a clause's ";" on its line may stay on that line, and so in
// the old clause, when it is nothing but comments closed on that line. Code,
// a directive or a comment running on into the next lines must stay in the
// unit as code.
bool TailStaysWithClause(std::string_view tail) {
  pascal::Scanner scanner(tail);
  pascal::Span span;
  while (scanner.Next(span)) {
    switch (span.region) {
      case pascal::Region::Comment:
        if (!span.closed || span.directive) return false;
        break;
      case pascal::Region::String:
        return false;
      case pascal::Region::Code:
        if (!IsBlank(tail.substr(span.begin, span.end - span.begin))) return false;
        break;
    }
  }
  return true;
}

}  // namespace

std::optional<ClauseLayout> LocateUsesClause(const rtl::StringList& unit) {
  const pascal::JoinedLines joined(unit);
  const std::string& text = joined.text();
  const std::size_t keyword = pascal::FindKeyword(text, kKeyword);
  if (keyword == std::string::npos) return std::nullopt;
  const auto [keyLine, keyColumn] = joined.PlaceOf(keyword);
  const std::string_view line = unit[keyLine];
  const std::string_view before = line.substr(0, keyColumn);
  const std::string_view after = line.substr(keyColumn + kKeyword.size());

  ClauseLayout out;
  out.lines.assign(unit.begin(), unit.begin() + static_cast<std::ptrdiff_t>(keyLine));
  if (!IsBlank(before)) out.lines.push_back(rtl::TrimRight(before));
  // The keyword alone on its line keeps the line as written.
  out.lines.emplace_back(IsBlank(before) && IsBlank(after) ? line : std::string_view("Uses"));
  out.keyword = out.lines.size() - 1;
  // The rest of the keyword's line starts a line of its own, less the one
  // blank that followed the keyword.
  const std::size_t restColumn =
      keyColumn + kKeyword.size() + (!after.empty() && (after[0] == ' ' || after[0] == '\t') ? 1 : 0);
  const std::string_view rest = line.substr(restColumn);

  const std::size_t semicolon = pascal::FindCodeChar(text, ";", keyword + kKeyword.size());
  if (semicolon == std::string::npos) {
    if (!IsBlank(after)) out.lines.emplace_back(rest);
    out.lines.insert(out.lines.end(), unit.begin() + static_cast<std::ptrdiff_t>(keyLine) + 1, unit.end());
    return out;
  }
  const auto [endLine, endColumn] = joined.PlaceOf(semicolon);
  std::string_view last = unit[endLine];
  std::size_t semicolonColumn = endColumn;
  if (endLine == keyLine) {
    last = rest;
    semicolonColumn -= restColumn;
  } else {
    if (!IsBlank(after)) out.lines.emplace_back(rest);
    out.lines.insert(out.lines.end(), unit.begin() + static_cast<std::ptrdiff_t>(keyLine) + 1,
                     unit.begin() + static_cast<std::ptrdiff_t>(endLine));
  }
  const std::string_view tail = last.substr(semicolonColumn + 1);
  const bool tailStays = TailStaysWithClause(tail);
  out.lines.emplace_back(tailStays ? last : last.substr(0, semicolonColumn + 1));
  out.end = out.lines.size() - 1;
  if (!tailStays) out.lines.push_back(rtl::TrimLeft(tail));
  out.lines.insert(out.lines.end(), unit.begin() + static_cast<std::ptrdiff_t>(endLine) + 1, unit.end());
  return out;
}

std::vector<ClauseMember> ScanClause(std::string_view text) {
  std::vector<ClauseMember> members;
  ClauseMember current;
  int tokens = 0;
  bool inWord = false;
  auto token = [&](std::size_t start, std::size_t end) {
    if (tokens == 0) {
      current.nameStart = start;
      current.nameEnd = end;
    } else if (tokens == 1) {
      inWord = rtl::UpperAscii(text.substr(start, end - start)) == "IN";
    } else if (tokens == 2 && inWord && text[start] == '\'') {
      current.inFileStart = start;
      current.inFileEnd = end;
    }
    ++tokens;
    current.codeEnd = end;
  };
  pascal::Scanner scanner(text);
  pascal::Span span;
  while (scanner.Next(span)) {
    if (span.region == pascal::Region::Comment) continue;
    if (span.region == pascal::Region::String) {
      token(span.begin, span.end);
      continue;
    }
    std::size_t i = span.begin;
    while (i < span.end) {
      const char c = text[i];
      if (static_cast<unsigned char>(c) <= 32) {
        ++i;
      } else if (c == ',' || c == ';') {
        current.sep = i;
        members.push_back(current);
        current = ClauseMember();
        tokens = 0;
        if (c == ';') return members;
        ++i;
      } else {
        const std::size_t start = i;
        while (i < span.end && static_cast<unsigned char>(text[i]) > 32 && text[i] != ',' && text[i] != ';') ++i;
        token(start, i);
      }
    }
  }
  if (current.nameStart != std::string::npos) members.push_back(current);
  return members;
}

std::size_t ClauseEnd(std::string_view text) {
  const auto members = ScanClause(text);
  if (members.empty() || members.back().sep == std::string::npos || text[members.back().sep] != ';')
    return std::string::npos;
  return members.back().sep;
}

std::vector<std::string> ClauseUnitNames(std::string_view text) {
  std::vector<std::string> names;
  for (const auto& m : ScanClause(text))
    if (m.nameStart != std::string::npos) names.emplace_back(text.substr(m.nameStart, m.nameEnd - m.nameStart));
  return names;
}

}  // namespace vexa::engine::uses
