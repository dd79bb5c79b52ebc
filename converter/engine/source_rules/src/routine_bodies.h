// The routine bodies of a Delphi unit's implementation section as the
// compiler reads them, for every choice of its conditional directives, and
// whether one block comment can enclose the lines of each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vexa::engine {

struct RoutineBody {
  std::size_t headerLine = 0;  // lines count from 0
  std::size_t beginLine = 0;   // of its "begin" (or "asm")
  std::size_t endLine = 0;     // of the "end" that matches it
  std::string routine;         // as its header names it: "procedure TFoo.Bar"
  // Headed "procedure", "function" or "constructor": a class method, a
  // destructor or an operator keeps its body.
  bool commentable = false;
  bool assembler = false;  // an "asm" body
  // One block comment can enclose the lines between its begin line and its
  // end line.
  bool enclosable = false;
  // Why it cannot, when those lines hold code; empty otherwise (its begin
  // and end share a line, or the lines hold comments only).
  std::string problem;
  // Its end line is followed, directly or after one empty line, by a line
  // that opens with the begin of a routine body or of the unit's own block.
  bool bodyFollows = false;
  // A routine, a body or a declaration section follows it before the unit's
  // initialization or end.
  bool declarationsFollow = false;
};

// The bodies of the routines declared from line `from` (the implementation
// line) up to line `to` (the initialization, finalization or final end line,
// or the line count), in the order of their begins.
std::vector<RoutineBody> FindRoutineBodies(const std::vector<std::string>& lines, std::size_t from, std::size_t to);

}  // namespace vexa::engine
