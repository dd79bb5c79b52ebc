// A C++ unit read line by line as code, so that a declaration is looked for
// in code only: an old declaration kept in a comment, or text in a string, is
// none. (A Delphi unit is read whole by the Pascal reader.)
#pragma once

#include <string>
#include <string_view>

namespace vexa::engine {

// Gives each line of a unit, in order, with what lies in a comment or a
// string blanked and its length kept: "//" and "/* */" comments, a block
// comment left open going on in the next line, and quoted literals, which end
// with their line.
class UnitCodeLines {
 public:
  // The code of the unit's next line.
  std::string Next(std::string_view line);

 private:
  bool inComment_ = false;  // the last line left a block comment open
};

}  // namespace vexa::engine
