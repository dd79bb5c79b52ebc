// The first uses clause of a Delphi unit found as Pascal, and the members of a clause text.
#include "vexa/engine/uses_clause.h"

#include <algorithm>
#include <cstdint>

#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/text.h"

namespace vexa::engine::uses {
namespace {

constexpr std::string_view kKeyword = "uses";

bool IsBlank(std::string_view text) { return rtl::TrimView(text).empty(); }

// ---- What a run of tokens reads as, choice by choice ----------------------
//
// For every choice of the conditions a run reads some code tokens; a clause
// is read when "uses" comes first, ";" last and each once. A reading keeps
// just that much, so the readings of a run form a small set (a bit mask)
// found by walking its conditionals once, whatever their number.

constexpr std::size_t kNone = std::string::npos;

struct Reading {
  bool usesFirst = false;
  bool semicolonLast = false;
  int uses = 0;        // counted up to 2
  int semicolons = 0;  // counted up to 2
};

constexpr int kEmptyBit = 36;  // nothing read
using ReadingSet = std::uint64_t;
constexpr ReadingSet kNothingRead = ReadingSet{1} << kEmptyBit;

constexpr int BitOf(const Reading& r) {
  return (((r.usesFirst ? 2 : 0) + (r.semicolonLast ? 1 : 0)) * 3 + r.uses) * 3 + r.semicolons;
}
Reading ReadingOf(int bit) {
  return {.usesFirst = bit / 18 == 1, .semicolonLast = (bit / 9) % 2 == 1, .uses = (bit / 3) % 3, .semicolons = bit % 3};
}
constexpr ReadingSet kOneClause = ReadingSet{1} << BitOf({.usesFirst = true, .semicolonLast = true, .uses = 1, .semicolons = 1});

// One reading followed by another.
int Joined(int a, int b) {
  if (a == kEmptyBit) return b;
  if (b == kEmptyBit) return a;
  const Reading x = ReadingOf(a), y = ReadingOf(b);
  return BitOf({.usesFirst = x.usesFirst,
                .semicolonLast = y.semicolonLast,
                .uses = std::min(2, x.uses + y.uses),
                .semicolons = std::min(2, x.semicolons + y.semicolons)});
}

ReadingSet Then(ReadingSet before, ReadingSet after) {
  ReadingSet out = 0;
  for (int a = 0; a <= kEmptyBit; ++a) {
    if ((before >> a & 1) == 0) continue;
    for (int b = 0; b <= kEmptyBit; ++b)
      if ((after >> b & 1) != 0) out |= ReadingSet{1} << Joined(a, b);
  }
  return out;
}

bool TwoSemicolonsRead(ReadingSet set) {
  for (int bit = 0; bit < kEmptyBit; ++bit)
    if ((set >> bit & 1) != 0 && ReadingOf(bit).semicolons >= 2) return true;
  return false;
}

class Readings {
 public:
  Readings(const pascal::Tokens& tokens, const pascal::Conditionals& conditionals)
      : tokens_(tokens), conditionals_(conditionals) {}

  // The readings of tokens [from, to); nothing (0) when a conditional opened
  // there does not close there.
  ReadingSet Of(std::size_t from, std::size_t to) const {
    ReadingSet read = kNothingRead;
    for (std::size_t i = from; i < to && read != 0; ++i) {
      const std::size_t c = pascal::ConditionalOpenedAt(conditionals_, i);
      if (c != kNone) {
        const pascal::Conditional& cond = conditionals_.all()[c];
        if (cond.close == kNone || cond.close >= to) return 0;
        ReadingSet any = HasElse(cond) ? 0 : kNothingRead;
        for (std::size_t b = 0; b < conditionals_.BranchCount(c); ++b) any |= OfBranch(c, b);
        read = Then(read, any);
        i = cond.close;
      } else if (tokens_.IsCode(i)) {
        Reading r;
        if (tokens_.IsWord(i, "uses")) r = {.usesFirst = true, .uses = 1};
        if (tokens_.IsSymbol(i, ";")) r = {.semicolonLast = true, .semicolons = 1};
        read = Then(read, ReadingSet{1} << BitOf(r));
      }
    }
    return read;
  }

  ReadingSet OfBranch(std::size_t c, std::size_t branch) const {
    const pascal::Conditional& cond = conditionals_.all()[c];
    const std::size_t from = (branch == 0 ? cond.open : cond.elses[branch - 1]) + 1;
    const std::size_t to = branch < cond.elses.size() ? cond.elses[branch] : cond.close;
    return Of(from, to);
  }

  // Every branch of the conditional, and there are two or more, reads as one
  // clause whatever the conditions inside it.
  bool EachBranchOneClause(std::size_t c) const {
    if (conditionals_.BranchCount(c) < 2 || conditionals_.all()[c].close == kNone) return false;
    for (std::size_t b = 0; b < conditionals_.BranchCount(c); ++b)
      if (OfBranch(c, b) != kOneClause) return false;
    return true;
  }

 private:
  // An ELSE leaves no choice that reads none of the branches.
  bool HasElse(const pascal::Conditional& cond) const {
    return !cond.elses.empty() &&
           pascal::KindOfDirective(tokens_.Text(cond.elses.back())) == pascal::DirectiveKind::Else;
  }

  const pascal::Tokens& tokens_;
  const pascal::Conditionals& conditionals_;
};

// The first uses clause as tokens [first, last]: from its keyword or the
// conditional holding it to its ";" or an ENDIF.
struct ClauseRun {
  enum class Kind : std::uint8_t { Clause, Unended, Uncut } kind = Kind::Unended;
  std::size_t first = kNone;
  std::size_t last = kNone;
};

ClauseRun FindClauseRun(const pascal::Tokens& tokens, const pascal::Conditionals& conditionals,
                        std::size_t keyword) {
  const Readings readings(tokens, conditionals);
  ClauseRun run;
  for (std::size_t s = tokens.NextCode(keyword); s < tokens.size(); s = tokens.NextCode(s)) {
    if (!tokens.IsSymbol(s, ";")) continue;
    run.kind = ClauseRun::Kind::Uncut;
    std::size_t first = keyword, last = s;
    if (!pascal::TakeConditionalsWhole(conditionals, first, last)) return run;
    const ReadingSet read = readings.Of(first, last + 1);
    if (read == kOneClause) {
      run = {ClauseRun::Kind::Clause, first, last};
      break;
    }
    // A later ";" only adds to what each choice reads.
    if (read == 0 || TwoSemicolonsRead(read)) return run;
  }
  if (run.kind != ClauseRun::Kind::Clause) return run;
  // Outwards: the outermost conditional holding the run whose branches each
  // hold one clause is taken whole, so that no branch keeps an old clause.
  for (std::size_t c = conditionals.PlaceOf(run.first).conditional; c != kNone; c = conditionals.all()[c].parent) {
    if (!readings.EachBranchOneClause(c)) continue;
    run.first = conditionals.all()[c].open;
    run.last = conditionals.all()[c].close;
  }
  // A conditional still holding the run with a uses keyword in another
  // branch has clauses for other conditions that the run cannot take whole.
  for (std::size_t c = conditionals.PlaceOf(run.first).conditional; c != kNone; c = conditionals.all()[c].parent) {
    const pascal::Conditional& cond = conditionals.all()[c];
    std::size_t from = cond.open, to = cond.close;  // the branch holding the run
    for (const std::size_t boundary : cond.elses) {
      if (boundary < run.first)
        from = boundary;
      else
        to = std::min(to, boundary);
    }
    for (std::size_t i = cond.open; i < cond.close; ++i)
      if ((i < from || i > to) && tokens.IsWord(i, kKeyword)) return {ClauseRun::Kind::Uncut};
  }
  return run;
}

}  // namespace

std::optional<ClauseLayout> LocateUsesClause(const rtl::StringList& unit) {
  const pascal::JoinedLines joined(unit);
  const std::string& text = joined.text();
  const pascal::Tokens tokens(text);
  std::size_t keywordToken = 0;
  while (keywordToken < tokens.size() && !tokens.IsWord(keywordToken, kKeyword)) ++keywordToken;
  if (keywordToken == tokens.size()) return std::nullopt;
  const pascal::Conditionals conditionals(tokens);
  const ClauseRun run = FindClauseRun(tokens, conditionals, keywordToken);

  ClauseLayout out;
  if (run.kind == ClauseRun::Kind::Uncut) {
    out.lines = unit;
    out.keyword = joined.PlaceOf(tokens[keywordToken].begin).line;
    out.uncut = true;
    return out;
  }
  out.ownKeywords = run.kind == ClauseRun::Kind::Clause && run.first != keywordToken;
  // The clause begins with its keyword, or with the directive that opens the
  // conditional holding it.
  const std::size_t start = tokens[out.ownKeywords ? run.first : keywordToken].begin;
  const auto [keyLine, keyColumn] = joined.PlaceOf(start);
  const std::string_view line = unit[keyLine];
  const std::string_view before = line.substr(0, keyColumn);
  const std::size_t keywordSize = out.ownKeywords ? 0 : kKeyword.size();
  const std::string_view after = line.substr(keyColumn + keywordSize);

  out.lines.assign(unit.begin(), unit.begin() + static_cast<std::ptrdiff_t>(keyLine));
  if (!IsBlank(before)) out.lines.push_back(rtl::TrimRight(before));
  // The keyword alone on its line keeps the line as written.
  out.lines.emplace_back(!out.ownKeywords && IsBlank(before) && IsBlank(after) ? line : std::string_view("Uses"));
  out.keyword = out.lines.size() - 1;
  // The rest of the keyword's line starts a line of its own, less the one
  // blank that followed the keyword.
  const std::size_t restColumn = keyColumn + keywordSize +
                                 (keywordSize != 0 && !after.empty() && (after[0] == ' ' || after[0] == '\t') ? 1 : 0);
  const std::string_view rest = line.substr(restColumn);

  if (run.kind == ClauseRun::Kind::Unended) {
    if (!IsBlank(after)) out.lines.emplace_back(rest);
    out.lines.insert(out.lines.end(), unit.begin() + static_cast<std::ptrdiff_t>(keyLine) + 1, unit.end());
    return out;
  }
  // The last byte of the clause: its ";" or the end of the ENDIF closing it.
  const auto [endLine, endColumn] = joined.PlaceOf(tokens[run.last].end - 1);
  std::string_view last = unit[endLine];
  std::size_t lastColumn = endColumn;
  if (endLine == keyLine) {
    last = rest;
    lastColumn -= restColumn;
  } else {
    if (!IsBlank(after)) out.lines.emplace_back(rest);
    out.lines.insert(out.lines.end(), unit.begin() + static_cast<std::ptrdiff_t>(keyLine) + 1,
                     unit.begin() + static_cast<std::ptrdiff_t>(endLine));
  }
  const std::string_view tail = last.substr(lastColumn + 1);
  const bool tailStays = pascal::OnlyClosedComments(tail);
  out.lines.emplace_back(tailStays ? last : last.substr(0, lastColumn + 1));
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

std::vector<ClauseMember> ScanClauses(std::string_view text) {
  const pascal::Tokens tokens(text);
  std::vector<ClauseMember> all;
  std::size_t from = 0;
  auto scan = [&](std::size_t to) {
    for (ClauseMember m : ScanClause(text.substr(from, to - from))) {
      for (std::size_t* at : {&m.nameStart, &m.nameEnd, &m.codeEnd, &m.sep, &m.inFileStart, &m.inFileEnd})
        if (*at != std::string::npos) *at += from;
      all.push_back(m);
    }
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens.IsWord(i, kKeyword)) {
      scan(tokens[i].begin);
      from = tokens[i].end;
    } else if (tokens.IsSymbol(i, ";")) {
      scan(tokens[i].end);
      from = tokens[i].end;
    }
  }
  scan(text.size());
  return all;
}

std::vector<std::string> ClauseUnitNames(std::string_view text) {
  std::vector<std::string> names;
  for (const auto& m : ScanClauses(text))
    if (m.nameStart != std::string::npos) names.emplace_back(text.substr(m.nameStart, m.nameEnd - m.nameStart));
  return names;
}

}  // namespace vexa::engine::uses
