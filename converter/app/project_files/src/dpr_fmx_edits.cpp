// The FMX edits of a Delphi program read as Pascal: the forms unit of its uses clauses and the task-bar statement.
#include "dpr_fmx_edits.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "vexa/engine/pascal_text.h"
#include "vexa/engine/uses_clause.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {

namespace {

namespace pascal = engine::pascal;

constexpr std::string_view kUses = "uses";
constexpr std::array<std::string_view, 3> kVclFormsUnits{"Forms", "Vcl.Forms", "QForms"};
constexpr std::string_view kFmxForms = "FMX.Forms";
constexpr std::string_view kApplication = "Application";
constexpr std::string_view kTaskbarCommented = "//** Application.MainFormOnTaskbar := True;";

// A byte that continues a name: two names with nothing between are one.
bool IsWordByte(char c) { return rtl::IsIdentifierChar(c) || static_cast<unsigned char>(c) >= 0x80; }

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

// Replacements of the joined text, keyed by where each starts; they do not
// overlap.
struct Replacement {
  std::size_t end = 0;
  std::string text;
};
using Replacements = std::map<std::size_t, Replacement>;

// Writes the program with its replacements; false (and nothing written)
// when there are none.
bool WriteReplaced(const std::string& path, const std::string& text, const Replacements& replacements) {
  if (replacements.empty()) return false;
  std::string out;
  std::size_t from = 0;
  for (const auto& [begin, r] : replacements) {
    out.append(text, from, begin - from);
    out += r.text;
    from = r.end;
  }
  out.append(text, from);
  // The joined text has no line end after its last line; one more keeps an
  // empty last line a line.
  rtl::WriteLines(path, rtl::SplitLines(out + "\r\n"));
  return true;
}

bool IsVclFormsUnit(std::string_view name) {
  for (std::string_view unit : kVclFormsUnits)
    if (rtl::EqualsIgnoreCase(name, unit)) return true;
  return false;
}

// The forms units that the uses clause after `keyword` names alone before a
// comma.
void AddFormsUnits(const std::string& text, std::size_t keyword, Replacements& out) {
  const std::size_t clauseStart = keyword + kUses.size();
  const std::string_view clause = std::string_view(text).substr(clauseStart);
  for (const engine::uses::ClauseMember& m : engine::uses::ScanClause(clause)) {
    if (m.nameStart == std::string::npos || m.codeEnd != m.nameEnd || m.sep == std::string::npos ||
        clause[m.sep] != ',' || !IsVclFormsUnit(clause.substr(m.nameStart, m.nameEnd - m.nameStart)))
      continue;
    std::size_t begin = clauseStart + m.nameStart;
    // The blank before the name goes with it, as long as that joins no two
    // words: "  Forms," keeps one blank of its indent, "uses Forms," its blank.
    if (begin >= 1 && text[begin - 1] == ' ' && (begin == 1 || !IsWordByte(text[begin - 2]))) --begin;
    out[begin] = {clauseStart + m.nameEnd, std::string(kFmxForms)};
  }
}

// Past the blanks (line breaks included) from `pos`.
std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlankByte(text[pos])) ++pos;
  return pos;
}

// Past `token` at `pos`, ignoring case; a word must end there. npos when it
// does not stand there.
std::size_t PastToken(std::string_view text, std::size_t pos, std::string_view token) {
  if (pos >= text.size() || !rtl::StartsWithIgnoreCase(text.substr(pos), token)) return std::string::npos;
  const std::size_t end = pos + token.size();
  if (IsWordByte(token.back()) && end < text.size() && IsWordByte(text[end])) return std::string::npos;
  return end;
}

// The end of the statement whose "Application" stands at `pos`: past its
// ";". npos when the code there is another.
std::size_t TaskbarStatementEnd(std::string_view text, std::size_t pos) {
  for (std::string_view token : {kApplication, std::string_view("."), std::string_view("MainFormOnTaskbar"),
                                 std::string_view(":="), std::string_view("True"), std::string_view(";")}) {
    pos = PastToken(text, SkipBlanks(text, pos), token);
    if (pos == std::string::npos) break;
  }
  return pos;
}

// Where the statement starts: a unit name written before "Application"
// ("Vcl.Forms.Application") is part of it.
std::size_t TaskbarStatementStart(std::string_view text, std::size_t application) {
  std::size_t start = application;
  for (;;) {
    std::size_t k = start;
    while (k > 0 && IsBlankByte(text[k - 1])) --k;
    if (k == 0 || text[k - 1] != '.') return start;
    --k;
    while (k > 0 && IsBlankByte(text[k - 1])) --k;
    const std::size_t wordEnd = k;
    while (k > 0 && IsWordByte(text[k - 1])) --k;
    if (k == wordEnd) return start;
    start = k;
  }
}

// What follows the statement on its line may stay behind the "//" of the
// comment when it is nothing but blanks and comments closed on that line.
// Code, a string, a directive (which the "//" would switch off) or a comment
// running on into the next lines would no longer be read as written.
bool TailStaysInTheComment(std::string_view tail) {
  pascal::Scanner scanner(tail);
  for (pascal::Span span; scanner.Next(span);) {
    const bool stays = span.region == pascal::Region::Comment
                           ? span.closed && !span.directive
                           : span.region == pascal::Region::Code &&
                                 rtl::TrimView(tail.substr(span.begin, span.end - span.begin)).empty();
    if (!stays) return false;
  }
  return true;
}

// Each statement of the code, as its replacement.
void AddTaskbarStatements(const std::string& text, Replacements& out) {
  std::size_t from = 0;
  for (std::size_t k; (k = pascal::FindKeyword(text, kApplication, from)) != std::string::npos;) {
    from = k + kApplication.size();
    std::size_t end = TaskbarStatementEnd(text, k);
    if (end == std::string::npos) continue;
    from = end;
    const std::size_t start = TaskbarStatementStart(text, k);
    const std::size_t lineBreak = text.rfind('\n', start);
    const std::size_t lineStart = lineBreak == std::string::npos ? 0 : lineBreak + 1;
    const std::size_t lineEnd = std::min(text.find_first_of("\r\n", end), text.size());
    std::string replacement(kTaskbarCommented);
    if (!TailStaysInTheComment(std::string_view(text).substr(end, lineEnd - end))) {
      // The code after it starts the next line, indented as the statement's.
      std::size_t indentEnd = lineStart;
      while (indentEnd < start && (text[indentEnd] == ' ' || text[indentEnd] == '\t')) ++indentEnd;
      replacement += "\r\n" + text.substr(lineStart, indentEnd - lineStart);
      while (end < lineEnd && IsBlankByte(text[end])) ++end;
    }
    out[start] = {end, std::move(replacement)};
  }
}

// The forms units of every uses clause of the code.
void AddFormsUnitsOfEveryClause(const std::string& text, Replacements& out) {
  for (std::size_t k = pascal::FindKeyword(text, kUses); k != std::string::npos;
       k = pascal::FindKeyword(text, kUses, k + kUses.size()))
    AddFormsUnits(text, k, out);
}

// Reads the program as one text, collects the replacements `collect` finds
// in it and writes the program with them; false (and nothing written) when
// there are none.
bool EditProgram(const std::string& path, void (*collect)(const std::string&, Replacements&)) {
  const auto lines = rtl::ReadLines(path);
  if (!lines) return false;
  const pascal::JoinedLines joined(*lines);
  Replacements replacements;
  collect(joined.text(), replacements);
  return WriteReplaced(path, joined.text(), replacements);
}

}  // namespace

bool Dpr_UseFmxForms(const std::string& path) { return EditProgram(path, AddFormsUnitsOfEveryClause); }

bool Dpr_CommentMainFormOnTaskbar(const std::string& path) { return EditProgram(path, AddTaskbarStatements); }

}  // namespace vexa::app
