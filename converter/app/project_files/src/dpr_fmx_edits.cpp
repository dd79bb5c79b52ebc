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

// The statement is these tokens with nothing but blanks between them.
constexpr std::array<std::string_view, 6> kTaskbarStatement{kApplication, ".", "MainFormOnTaskbar", ":=", "True", ";"};

bool IsTokenOf(const pascal::Tokens& t, std::size_t i, std::string_view text) {
  return IsWordByte(text.front()) ? t.IsWord(i, text) : t.IsSymbol(i, text);
}

// The index of the statement's last token (its ";") when its "Application"
// is token `i`; npos when the code there is another.
std::size_t TaskbarStatementEnd(const pascal::Tokens& t, std::size_t i) {
  for (std::size_t k = 0; k < kTaskbarStatement.size(); ++k)
    if (!IsTokenOf(t, i + k, kTaskbarStatement[k])) return std::string::npos;
  return i + kTaskbarStatement.size() - 1;
}

// The index of the statement's first token: a unit name written before
// "Application" ("Vcl.Forms.Application") is part of it.
std::size_t TaskbarStatementStart(const pascal::Tokens& t, std::size_t application) {
  std::size_t first = application;
  while (first >= 2 && t.IsSymbol(first - 1, ".") && t[first - 2].kind == pascal::TokenKind::Word) first -= 2;
  return first;
}

// Each statement of the code, as its replacement.
void AddTaskbarStatements(const std::string& text, Replacements& out) {
  const pascal::Tokens t(text);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!t.IsWord(i, kApplication)) continue;
    const std::size_t last = TaskbarStatementEnd(t, i);
    if (last == std::string::npos) continue;
    const std::size_t start = t[TaskbarStatementStart(t, i)].begin;
    std::size_t end = t[last].end;
    const std::size_t lineBreak = text.rfind('\n', start);
    const std::size_t lineStart = lineBreak == std::string::npos ? 0 : lineBreak + 1;
    const std::size_t lineEnd = std::min(text.find_first_of("\r\n", end), text.size());
    std::string replacement(kTaskbarCommented);
    // What follows on its line stays behind the "//" only when nothing of it
    // would be read otherwise.
    if (!pascal::OnlyClosedComments(std::string_view(text).substr(end, lineEnd - end))) {
      // The code after it starts the next line, indented as the statement's.
      std::size_t indentEnd = lineStart;
      while (indentEnd < start && (text[indentEnd] == ' ' || text[indentEnd] == '\t')) ++indentEnd;
      replacement += "\r\n" + text.substr(lineStart, indentEnd - lineStart);
      end = t[last + 1].begin;
    }
    out[start] = {end, std::move(replacement)};
    i = last;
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
