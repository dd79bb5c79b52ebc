// A C++ unit read line by line as code: comments and literals blanked.
#include "vexa/engine/unit_code.h"

#include <gtest/gtest.h>

#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {
namespace {

// The lines of `unit` read one by one, joined again with CR LF.
std::string ReadByLine(std::string_view unit) {
  UnitCodeLines code;
  std::vector<std::string> lines;
  for (const std::string& line : rtl::SplitLines(unit)) lines.push_back(code.Next(line));
  return rtl::Join(lines, "\r\n");
}

TEST(UnitCodeLines, CppCommentsAndLiterals) {
  struct Case {
    const char* name;
    const char* unit;
    const char* code;
  };
  // clang-format off
  const Case cases[] = {
      {"line comment",            "a // b /* c\r\nd",        "a          \r\nd"},
      {"block comment over lines", "a /* b\r\nc */ d /* e */ f", "a     \r\n     d         f"},
      {"a block comment open to the end", "a /* b\r\nc",       "a     \r\n "},
      {"comment markers in a string", "s = \"/* // \\\" x\"; t", "s =             ; t"},
      {"a quote in a character",  "c = '\"'; d = '\\''; e",  "c =    ; d =     ; e"},
      {"a string ends with its line", "s = \"open\r\nt",      "s =      \r\nt"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadByLine(c.unit), c.code);
  }
}

}  // namespace
}  // namespace vexa::engine
