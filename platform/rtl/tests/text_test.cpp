#include "vexa/rtl/text.h"

#include <gtest/gtest.h>

namespace vexa::rtl {
namespace {

TEST(Text, TrimRemovesControlCharactersAndBlanks) {
  EXPECT_EQ(Trim("\t \x01 abc \r\n"), "abc");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("a\x7f"), "a\x7f");  // code 127 is not blank
}

TEST(Text, UpperAsciiLeavesAccentedLettersAlone) {
  EXPECT_EQ(UpperAscii("caption \xe9t\xe9"), "CAPTION \xe9T\xe9");
}

TEST(Text, LocaleFoldingComparesLatinLettersIgnoringCase) {
  struct Case { const char* a; const char* b; bool equal; };
  const Case cases[] = {
      {"TForm", "TFORM", true},
      {"\xe9t\xe9", "\xc9T\xc9", true},      // Latin-1 e acute
      {"\x9a", "\x8a", true},                // Windows-1252 s caron
      {"\xf7", "\xd7", false},               // division and multiplication signs
      {"abc", "abcd", false},
  };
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

TEST(Text, SplitKeepsEmptyFields) {
  EXPECT_EQ(Split("a;;b;", ';'), (std::vector<std::string>{"a", "", "b", ""}));
}

}  // namespace
}  // namespace vexa::rtl
