// Where the first uses clause of a Delphi unit stands, read as Pascal (its
// keyword and its ";" in code, outside comments and strings), and the
// members a clause text names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/rtl/textfile.h"

namespace vexa::engine::uses {

// The unit's lines laid out for the rebuild: the keyword on a line of its
// own at `keyword`, the old clause on the lines after it through `end`, the
// rest of the unit after that. What stood before the keyword on its line
// keeps a line of its own above it; code after the clause's ";" on its line
// goes on a line of its own below it.
//
// A clause runs to the first ";" at which every conditional it opens is
// closed, each taken whole to its ENDIF; a clause that stands in a
// conditional whose branches each hold one clause is taken with that
// conditional. The old clause then holds every branch: for every choice of
// the conditions it reads as exactly one clause.
struct ClauseLayout {
  rtl::StringList lines;
  std::size_t keyword = 0;
  std::size_t end = std::string::npos;  // npos: no ";" ends the clause
  // The old clause begins before its keyword (a conditional holding it) and
  // holds its keywords: `keyword` is a line "Uses" of the layout's own.
  bool ownKeywords = false;
  // Conditionals cut across the clause so that no run of whole conditionals
  // reads as one clause: `lines` is the unit as it stands.
  bool uncut = false;
};

// Nothing when the unit has no uses keyword in code.
std::optional<ClauseLayout> LocateUsesClause(const rtl::StringList& unit);

// One comma-separated member of a written uses clause: its name (the first
// code token) and the end of its last code token; comments and blanks lie
// outside both. `inFile` is the quoted file name of "name in 'file'".
struct ClauseMember {
  std::size_t nameStart = std::string::npos;
  std::size_t nameEnd = 0;
  std::size_t codeEnd = 0;
  std::size_t sep = std::string::npos;  // its "," or ";"; npos at the end of the text
  std::size_t inFileStart = std::string::npos;
  std::size_t inFileEnd = 0;
};

// The members of a clause text up to its ";".
std::vector<ClauseMember> ScanClause(std::string_view text);

// The members of every list of an old clause, in order: one that holds a
// list in each branch of a conditional names the units of all of them. A
// list ends at its ";" or at a uses keyword, which is no member.
std::vector<ClauseMember> ScanClauses(std::string_view text);

// The names of ScanClauses.
std::vector<std::string> ClauseUnitNames(std::string_view text);

}  // namespace vexa::engine::uses
