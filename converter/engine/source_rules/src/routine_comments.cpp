// Routine bodies of a Delphi unit's implementation commented out between marker lines.
#include "vexa/engine/routine_comments.h"

#include <algorithm>
#include <set>

#include "routine_bodies.h"
#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

namespace {

std::string Key(std::string_view line) { return rtl::UpperAscii(rtl::TrimView(line)); }

// The unit's code ends here: what follows is no routine.
bool IsUnitTailLine(const std::string& key) {
  return key == "INITIALIZATION" || key == "FINALIZATION" || rtl::StartsWith(key, "END.");
}

// The key each line is classed by: the line trimmed and upper-cased (a-z)
// when it starts in code, read as Pascal; empty when it starts inside a
// comment or string begun on an earlier line (old code commented out, an
// example in the unit's heading), so that such a line is no implementation
// line, no end line and no end of the unit.
std::vector<std::string> LineKeys(const std::vector<std::string>& lines) {
  const pascal::JoinedLines joined(lines);
  pascal::Scanner scanner(joined.text());
  pascal::Span span;
  bool more = scanner.Next(span);
  std::vector<std::string> keys(lines.size());
  std::size_t start = 0;  // of line i in the joined text
  for (std::size_t i = 0; i < lines.size(); start += lines[i].size() + 2, ++i) {
    const std::string_view trimmed = rtl::TrimView(lines[i]);
    if (trimmed.empty()) continue;
    const std::size_t first = start + static_cast<std::size_t>(trimmed.data() - lines[i].data());
    while (more && span.end <= first) more = scanner.Next(span);
    if (more && (span.region == pascal::Region::Code || span.begin == first)) keys[i] = Key(trimmed);
  }
  return keys;
}

}  // namespace

std::optional<CommentedUnit> CommentRoutines(const std::vector<std::string>& unitLines) {
  const std::vector<std::string> keys = LineKeys(unitLines);
  const auto implementation = std::ranges::find(keys, "IMPLEMENTATION");
  if (implementation == keys.end()) return std::nullopt;
  const auto from = static_cast<std::size_t>(implementation - keys.begin());
  std::size_t to = from + 1;
  while (to < keys.size() && !IsUnitTailLine(keys[to])) ++to;

  // Each body's lines between its begin line and its end line go into one
  // comment: the opening marker after the begin line, the closing marker
  // before the end line. A nested routine's comment closes with "LAST SUB"
  // when the body of the routine around it opens right after it.
  std::vector<std::string_view> openAfter(unitLines.size());
  std::vector<std::string_view> closeBefore(unitLines.size());
  CommentedUnit result;
  const RoutineBody* last = nullptr;  // the body commented last
  std::size_t openings = 0;
  std::set<std::size_t> named;  // heading lines of the routines left
  const std::vector<RoutineBody> bodies = FindRoutineBodies(unitLines, from, to);
  for (const RoutineBody& body : bodies) {
    // A class method or a destructor keeps its body, unless that opens right
    // after the comment of a routine nested in it.
    const bool afterNested = last && last->bodyFollows && body.beginLine <= last->endLine + 2;
    if (!(body.commentable || afterNested) || body.assembler) continue;
    if (!body.enclosable || body.beginLine == body.endLine) {
      // Named once, also when each branch of its conditionals holds a body of its own.
      if (body.commentable && !body.problem.empty() && named.insert(body.headerLine).second)
        result.left.push_back({.routine = body.routine, .reason = body.problem});
      continue;
    }
    openAfter[body.beginLine] = kRemarkBegin;
    closeBefore[body.endLine] = body.bodyFollows ? kRemarkEndLastSub : kRemarkEnd;
    ++openings;
    last = &body;
  }

  // One for every opening, every end line and the closing of a comment that
  // the end of the routines closes, as the line-by-line reading counts them.
  result.count = static_cast<int>(openings);
  for (std::size_t i = from + 1; i < to; ++i) result.count += keys[i] == "END;";
  if (last && !last->declarationsFollow) ++result.count;

  result.lines.reserve(unitLines.size() + 2 * openings);
  for (std::size_t i = 0; i < unitLines.size(); ++i) {
    if (!closeBefore[i].empty()) result.lines.emplace_back(closeBefore[i]);
    result.lines.push_back(unitLines[i]);
    if (!openAfter[i].empty()) result.lines.emplace_back(openAfter[i]);
  }
  return result;
}

void Src_CommentRoutines(EngineServices& services, const std::string& unitPath) {
  auto lines = rtl::ReadLines(unitPath);
  if (!lines) return;
  auto commented = CommentRoutines(*lines);
  if (!commented) return;
  // A failing log line must not keep the unit from being written.
  auto log = [&](const std::string& text) {
    try {
      services.log.Logga("", unitPath, text, 0);
    } catch (...) {
    }
  };
  if (commented->count > 0) log("Add Comments on procedure or function, n. : " + std::to_string(commented->count / 2));
  for (const LeftRoutine& left : commented->left)
    log("Routine left as it was : " + left.routine + " (" + rtl::PrintableName(unitPath) + ": " + left.reason + ")");
  if (commented->count > 0) rtl::WriteLines(unitPath, commented->lines);
}

}  // namespace vexa::engine
