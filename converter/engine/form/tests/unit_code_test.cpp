// A unit read line by line as code: comments and strings blanked, Pascal as
// its scanner reads the whole text, C++ by its own comments and literals.
#include "vexa/engine/unit_code.h"

#include <gtest/gtest.h>

#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {
namespace {

// The lines of `unit` read one by one, joined again with CR LF.
std::string ReadByLine(std::string_view unit, bool delphi) {
  UnitCodeLines code(delphi);
  std::vector<std::string> lines;
  for (const std::string& line : rtl::SplitLines(unit)) lines.push_back(code.Next(line));
  return rtl::Join(lines, "\r\n");
}

// Line by line, a Pascal unit reads as the scanner reads its whole text:
// every byte outside code is a blank, line breaks aside.
TEST(UnitCodeLines, PascalLinesReadAsTheWholeText) {
  const char* units[] = {
      "a { b\r\nc } d\r\ne",
      "a (* b\r\n) c *) d",
      "a (* b *\r\n) c *) d",
      "x := 'it''s'; { '\r\n} y // { z\r\nw",
      "S = '''\r\n  it''s\r\n  ''';\r\nT",
      "{\r\n\r\n}(*\r\n*)x",
      "a { open to the end\r\nb",
      "s := 'open\r\nb",
  };
  for (const char* unit : units) {
    SCOPED_TRACE(unit);
    const std::string text = rtl::Join(rtl::SplitLines(unit), "\r\n");
    std::string expected = text;
    for (std::size_t k = 0; k < text.size(); ++k)
      if (text[k] != '\r' && text[k] != '\n' && !pascal::IsCode(text, k)) expected[k] = ' ';
    EXPECT_EQ(ReadByLine(unit, true), expected);
  }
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
    EXPECT_EQ(ReadByLine(c.unit, false), c.code);
  }
}

}  // namespace
}  // namespace vexa::engine
