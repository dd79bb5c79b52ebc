// The "uses" keyword of a Delphi program read as Pascal: the lines that hold
// it alone, in code.
#pragma once

#include <cstddef>
#include <vector>

#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {

struct UsesKeyword {
  std::size_t line = 0;  // index in the program's lines
  std::size_t pos = 0;   // of the keyword in the joined text
};

// In order, each line of `lines` (joined as `joined`) whose trimmed text is
// "uses", any case, with the keyword in code: a "uses" line of a clause
// commented out is none.
std::vector<UsesKeyword> UsesKeywordLines(const engine::pascal::JoinedLines& joined, const rtl::StringList& lines);

}  // namespace vexa::app
