// A unit read line by line as code, so that a declaration is looked for in
// code only: an old declaration kept in a comment, or text in a string, is
// none.
#pragma once

#include <string>
#include <string_view>

namespace vexa::engine {

// Gives each line of a unit, in order, with what lies in a comment or a
// string blanked and its length kept. A Delphi unit is read as Pascal (the
// Pascal scanner's comments, directives and strings), a comment or string
// left open at the end of a line going on in the next; a C++ unit sees "//"
// and "/* */" comments and quoted literals, which end with their line.
class UnitCodeLines {
 public:
  explicit UnitCodeLines(bool delphi) : delphi_(delphi) {}
  // The code of the unit's next line.
  std::string Next(std::string_view line);

 private:
  std::string NextPascal(std::string_view line);
  std::string NextCpp(std::string_view line);

  bool delphi_;
  // What opened the comment or string the last line left open ("{", "(*",
  // "'", "/*"); empty when none.
  std::string open_;
};

}  // namespace vexa::engine
