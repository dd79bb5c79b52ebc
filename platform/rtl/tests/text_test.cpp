// Byte-string helpers and UTF-8 decoding.
#include "vexa/rtl/text.h"

#include <gtest/gtest.h>

#include <optional>

namespace vexa::rtl {
namespace {

TEST(Text, TrimRemovesControlCharactersAndBlanks) {
  EXPECT_EQ(Trim("\t \x01 abc \r\n"), "abc");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("a\x7f"), "a\x7f");  // code 127 is not blank
}

TEST(Text, UpperAsciiLeavesAccentedLettersAlone) { EXPECT_EQ(UpperAscii("caption \xe9t\xe9"), "CAPTION \xe9T\xe9"); }

TEST(Text, LocaleFoldingComparesLatinLettersIgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // clang-format off
  const Case cases[] = {
      {"TForm", "TFORM", true},
      {"\xe9t\xe9", "\xc9T\xc9", true},      // Latin-1 e acute
      {"\x9a", "\x8a", true},                // Windows-1252 s caron
      {"\xf7", "\xd7", false},               // division and multiplication signs
      {"abc", "abcd", false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  EXPECT_LT(CompareIgnoreCase("alpha", "BETA"), 0);
  EXPECT_EQ(CompareIgnoreCase("Beta", "bETA"), 0);
  EXPECT_GT(CompareIgnoreCase("betas", "BETA"), 0);
}

TEST(Text, PosCountsFromOneAndNeverFindsEmptyNeedle) {
  EXPECT_EQ(Pos("b", "abcb"), 2u);
  EXPECT_EQ(Pos("b", "abcb", 3), 4u);
  EXPECT_EQ(Pos("", "abc"), 0u);
  EXPECT_EQ(Pos("x", ""), 0u);
  EXPECT_EQ(PosUpper("CAPTION", "x caption"), 3u);
}

TEST(Text, Integer32AsTheClassLibraryReadsIt) {
  struct Case {
    std::string_view text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"12", 12},
      {"+7", 7},
      {"-0", 0},
      {"$1F", 31},
      {"0x1f", 31},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"$80000000", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12a", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger32(c.text), c.value) << c.text;
}

TEST(Text, SplitKeepsEmptyFields) { EXPECT_EQ(Split("a;;b;", ';'), (std::vector<std::string>{"a", "", "b", ""})); }

}  // namespace
}  // namespace vexa::rtl

#include "vexa/rtl/utf8.h"

namespace vexa::rtl {
namespace {

TEST(Utf8, SequencesAndTheirValues) {
  struct Case {
    const char* bytes;
    std::size_t length;
    std::uint32_t cp;
    bool valid;
  };
  // clang-format off
  const Case cases[] = {
      {"A", 1, 'A', true},
      {"\xc3\xa9", 2, 0xE9, true},
      {"\xe2\x82\xac", 3, 0x20AC, true},
      {"\xf0\x9f\x98\x80", 4, 0x1F600, true},
      {"\xc0\xaf", 2, 0x2F, false},          // overlong
      {"\xed\xa0\x80", 3, 0xD800, false},    // surrogate
      {"\xf4\x90\x80\x80", 4, 0x110000, false},
      {"\x80", 0, 0, false},                 // stray continuation byte
      {"\xc3", 0, 0, false},                 // truncated
      {"\xe2\x28\xa1", 0, 0, false},         // missing continuation byte
  };
  // clang-format on
  for (const auto& c : cases) {
    std::uint32_t cp = 0;
    const std::size_t n = DecodeUtf8(c.bytes, 0, cp);
    EXPECT_EQ(n, c.length) << c.bytes;
    if (n == 0) continue;
    EXPECT_EQ(cp, c.cp) << c.bytes;
    EXPECT_EQ(IsValidUtf8Value(cp, n), c.valid) << c.bytes;
  }
}

// What a message or a log line may quote of a file: valid UTF-8 stays, every
// other byte and every control character but tab and line ends is escaped.
TEST(Utf8, PrintableTextEscapesWhatIsNoText) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  // clang-format off
  const Case cases[] = {
      {"plain", "Form1.dfm (line 2)\t\r\n", "Form1.dfm (line 2)\t\r\n"},
      {"UTF-8 kept", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
      {"a stray byte", "found '\xD2S'", "found '\\xD2S'"},
      {"Windows-1252", "caption \xE9t\xE9", "caption \\xE9t\\xE9"},
      {"controls", std::string("a\x01\x1B\x7F", 4) + std::string(1, '\0'), "a\\x01\\x1B\\x7F\\x00"},
      {"C1 control in UTF-8", "\xC2\x85", "\\xC2\\x85"},
      {"overlong", "\xC0\xAF", "\\xC0\\xAF"},
      {"truncated at the end", "ok\xE2\x82", "ok\\xE2\\x82"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintableText(c.in), c.out);
    EXPECT_TRUE(IsValidUtf8(PrintableText(c.in)));
  }
}

// A name quoted in a message keeps no line break or tab of its own: the
// message around it stays one line, and a name cannot pass for a message.
TEST(Utf8, PrintableNameEscapesTabsAndLineBreaksToo) {
  EXPECT_EQ(PrintableName("src/Bad\nName.dfm"), "src/Bad\\x0AName.dfm");
  EXPECT_EQ(PrintableName("a\r\n[Error] b\tc"), "a\\x0D\\x0A[Error] b\\x09c");
  EXPECT_EQ(PrintableName("caf\xC3\xA9 \xE9\x01"), "caf\xC3\xA9 \\xE9\\x01");
}

}  // namespace
}  // namespace vexa::rtl
