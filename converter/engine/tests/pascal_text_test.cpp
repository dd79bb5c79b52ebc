// The Pascal text scanner: spans, code positions, keywords and separators outside comments and strings.
#include "vexa/engine/pascal_text.h"

#include <gtest/gtest.h>

namespace vexa::engine::pascal {
namespace {

// Sentinel returned when nothing is found.
constexpr std::size_t kNone = std::string_view::npos;

// The text marked by region, one letter a byte: c code, m comment, s string.
std::string Regions(std::string_view text) {
  std::string out;
  // Next fills one span at a time and returns false once the text is used up.
  Scanner scanner(text);
  Span span;
  while (scanner.Next(span)) {
    // out.size() counts the bytes marked so far, so each span must start where the last one ended;
    // a gap or an overlap fails here.
    EXPECT_EQ(span.begin, out.size()) << "spans must cover the text in order";
    // Any region other than code or comment is marked s.
    const char mark = span.region == Region::Code ? 'c' : span.region == Region::Comment ? 'm' : 's';
    out.append(span.end - span.begin, mark);
  }
  return out;
}

// For example, in "(*)x*)y" the ")" right after "(*" does not end the comment, which runs to the
// "*)" at bytes 4 and 5, giving six m and one c. Unclosed comments and strings run to the end of
// the text, line breaks included.
TEST(PascalText, SpansCoverTheTextByRegion) {
  struct Case {
    const char* name;
    const char* text;
    const char* regions;
  };
  // clang-format off
  const Case cases[] = {
      {"brace comment",          "a{b}c",          "cmmmc"},
      {"paren-star comment",     "a(*b*)c",        "cmmmmmc"},
      {"paren alone is code",    "f(x)*y",         "cccccc"},
      {"a star-paren closes only after the opening", "(*)x*)y", "mmmmmmc"},
      {"line comment to the break", "a//b;\r\nc",  "cmmmmccc"},
      {"line comment at the end", "a//b",          "cmmm"},
      {"slash alone is code",    "a/b",            "ccc"},
      {"string",                 "x:='a;b';",      "cccsssssc"},
      {"doubled quote inside",   "'it''s'+x",      "ssssssscc"},
      {"comment markers in a string", "'{x}'y",    "sssssc"},
      {"quote in a comment",     "{it's}x",        "mmmmmmc"},
      {"other comment kind inside", "{ (* }x",     "mmmmmmc"},
      {"comment over lines",     "a{\r\n;\r\n}b",  "cmmmmmmmc"},
      {"unclosed comment",       "a{b;c",          "cmmmm"},
      {"unclosed paren-star",    "a(*b",           "cmmm"},
      {"unclosed string",        "a'b;\r\nc",      "cssssss"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Regions(c.text), c.regions) << c.text;
  }
}

// Each text is one span that reaches its end with nothing after it; a blank between brace and
// dollar makes an ordinary comment, and an unclosed directive is still a directive.
TEST(PascalText, MarksDirectivesAndOpenEnds) {
  struct Case {
    const char* text;
    bool directive;
    bool closed;
  };
  // clang-format off
  const Case cases[] = {
      {"{$R *.res}", true, true},
      {"(*$I x.inc*)", true, true},
      {"{ $not }", false, true},
      {"{$IFDEF X", true, false},
      {"'open", false, false},
      {"// line", false, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Scanner scanner(c.text);
    Span span;
    ASSERT_TRUE(scanner.Next(span));
    EXPECT_EQ(span.directive, c.directive);
    EXPECT_EQ(span.closed, c.closed);
    EXPECT_EQ(span.end, std::string_view(c.text).size());
    EXPECT_FALSE(scanner.Next(span));
  }
  // An empty text yields no span.
  Scanner empty("");
  Span span;
  EXPECT_FALSE(empty.Next(span));
}

// The result is the byte offset of the word as a whole word of code, at or after from, or kNone:
// "interface\r\nuses" gives 11, nine letters plus CR LF. A letter, digit, underscore or byte above
// 127 on either side rules a match out, but a touching comment does not. Starting at 1, inside the
// word, finds nothing, since "ses" begins no word.
TEST(PascalText, FindsAKeywordAsAWholeWordOfCode) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t from;
    std::size_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"plain",                    "interface\r\nuses A;",   0, 11},
      {"any case",                 "x USES A;",             0, 2},
      {"at the start",             "uses",                  0, 0},
      {"a comment right after",    "uses{x} A;",            0, 0},
      {"a paren-star right after", "uses(*c*)A;",           0, 0},
      {"a comment right before",   "{x}uses A;",            0, 3},
      {"in a brace comment",       "{ uses A; } uses B;",   0, 12},
      {"in a comment over lines",  "{\r\nuses\r\nA;\r\n}\r\nuses B;", 0, 16},
      {"in a line comment",        "// uses A\r\nuses B;",  0, 11},
      {"in a directive",           "{$IFDEF uses}uses B;",  0, 13},
      {"in a string",              "s := 'uses'; uses B;",  0, 13},
      {"part of a longer word",    "usesCount := 1; causes", 0, kNone},
      {"after a digit or underscore", "_uses x2uses",       0, kNone},
      {"next to a byte above 127", "\xe9uses uses\xe9",    0, kNone},
      {"escaped as a name",        "&uses := 1; uses A;",   0, 12},
      {"from a later position",    "uses A; uses B;",       1, 8},
      {"from inside the word",     "uses A;",               1, kNone},
      {"none",                     "unit A; end.",          0, kNone},
      {"in an unclosed comment",   "a { uses",              0, kNone},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindKeyword(c.text, "uses", c.from), c.expected) << c.text;
  }
  // An empty keyword finds nothing.
  EXPECT_EQ(FindKeyword("uses", ""), kNone);
}

// The result is the first byte at or after from that is code and one of chars. Starting at 2,
// inside "{ ; }", the semicolon there still counts as comment, so the answer is the semicolon at
// 6; an unclosed string makes the rest of the text string.
TEST(PascalText, FindsASeparatorInCodeOnly) {
  struct Case {
    const char* name;
    const char* text;
    const char* chars;
    std::size_t from;
    std::size_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {"plain",                  "A, B;",                 ";",  0, 4},
      {"either of two",          "A, B;",                 ",;", 0, 1},
      {"from a position",        "A, B, C;",              ",",  2, 4},
      {"in a brace comment",     "A, { a; b } B;",        ";",  0, 13},
      {"in a comment over lines", "A, { a;\r\nb } B;",    ";",  0, 14},
      {"in a line comment",      "A, // first; second\r\nB;", ";", 0, 22},
      {"in a paren-star comment", "A (* ; *) ;",          ";",  0, 10},
      {"in a string",            "A in 'x;y.pas';",       ";",  0, 14},
      {"in a doubled quote",     "'a'';b';",              ";",  0, 7},
      {"from inside a comment",  "{ ; } ;",               ";",  2, 6},
      {"none in code",           "A { ; }",               ";",  0, kNone},
      {"after an unclosed string", "A 'x; B;",            ";",  0, kNone},
      {"from past the end",      "A;",                    ";",  5, kNone},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindCodeChar(c.text, c.chars, c.from), c.expected) << c.text;
  }
}

TEST(PascalText, TellsCodeFromCommentsAndStrings) {
  const std::string_view text = "a{b}'c'(*d*)//e\r\nf";
  // The region map is checked first, so the per-byte loop compares against a known map.
  ASSERT_EQ(Regions(text), "cmmmsssmmmmmmmmccc");
  const std::string regions = Regions(text);
  for (std::size_t k = 0; k < text.size(); ++k) EXPECT_EQ(IsCode(text, k), regions[k] == 'c') << k;
  // Neither the text's length nor position 0 of an empty text is code.
  EXPECT_FALSE(IsCode(text, text.size()));
  EXPECT_FALSE(IsCode("", 0));
}

// Only blanks, line comments and closed brace or paren-star comments count; code, a directive, a
// string or an unclosed comment makes the answer false, and empty text gives true.
TEST(PascalText, TellsATailOfClosedCommentsOnly) {
  struct Case {
    const char* text;
    bool only;
  };
  // clang-format off
  const Case cases[] = {
      {"", true}, {"  \t", true}, {" // rest", true}, {" {a} (*b*) ", true},
      {" x", false}, {" {$R+}", false}, {" 'a'", false}, {" { open", false}, {" (* open", false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(OnlyClosedComments(c.text), c.only) << c.text;
}

TEST(PascalText, JoinedLinesMapPositionsBackToLines) {
  // Lines are joined with CR LF and nothing follows the last: "unit A;" takes bytes 0 to 6, its
  // break 7 and 8, the empty line sits at 9, and "uses B;" starts at 11.
  const JoinedLines joined({"unit A;", "", "uses B;"});
  EXPECT_EQ(joined.text(), "unit A;\r\n\r\nuses B;");
  struct Case {
    std::size_t pos, line, column;
  } cases[] = {{0, 0, 0}, {6, 0, 6}, {7, 0, 7}, {9, 1, 0}, {11, 2, 0}, {17, 2, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pos);
    const auto place = joined.PlaceOf(c.pos);
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.column, c.column);
  }
  const std::size_t uses = FindKeyword(joined.text(), "uses");
  EXPECT_EQ(joined.PlaceOf(uses).line, 2u);
  EXPECT_EQ(JoinedLines({}).PlaceOf(0).line, 0u);
}

}  // namespace
}  // namespace vexa::engine::pascal
