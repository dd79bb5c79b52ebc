// Commenting of routine bodies in the implementation section of a Delphi
// unit, so that a converted project compiles before its code is ported: each
// body is enclosed in a block comment between marker lines, while the routine
// headers and the begin and end lines of the bodies stay.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"

namespace vexa::engine {

inline constexpr std::string_view kRemarkBegin = "(* VEXA REMARK BEGIN";
inline constexpr std::string_view kRemarkEnd = "*) // VEXA REMARK END **********************************************";
// Closes the comment of a nested routine when the body of its outer routine opens.
inline constexpr std::string_view kRemarkEndLastSub =
    "*) // VEXA REMARK END - LAST SUB **********************************************";

// A routine whose body stays as it was because one block comment cannot
// enclose it soundly.
struct LeftRoutine {
  std::string routine;  // "procedure TFoo.Bar"
  std::string reason;   // "its body holds \"*)\""
};

struct CommentedUnit {
  std::vector<std::string> lines;
  // Openings, end lines after the implementation line and a closing at the
  // end of the scan; half of it approximates the commented routines.
  int count = 0;
  std::vector<LeftRoutine> left;
};

// The unit's lines with the routine bodies commented; nullopt when the unit
// has no implementation line.
std::optional<CommentedUnit> CommentRoutines(const std::vector<std::string>& unitLines);

// Edits the unit in place. When the scan counted something, logs
// "Add Comments on procedure or function, n. : " + count / 2 and rewrites the
// unit; otherwise (and for a missing unit) leaves it byte for byte. Each
// routine left as it was gets a log line with the unit and why.
void Src_CommentRoutines(EngineServices& services, const std::string& unitPath);

}  // namespace vexa::engine
