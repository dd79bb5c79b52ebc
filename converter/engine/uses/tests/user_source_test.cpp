// The user's source-line rules: the first matching rule per line, the file rewrite and its log line.
#include "vexa/engine/user_source.h"

#include <gtest/gtest.h>

#include "uses_test_support.h"

namespace vexa::engine {
namespace {

using testing::Setting;
using vexa::testing::ReadFile;

UserSourceRow Rule(std::int64_t id, std::string from, std::string to, bool partial, bool caseSensitive,
                   bool active = true) {
  return {.id = id,
          .active = active,
          .originalLine = std::move(from),
          .destinationLine = std::move(to),
          .partial = partial,
          .caseSensitive = caseSensitive};
}

struct LineCase {
  const char* name;
  std::vector<UserSourceRow> rules;
  std::string line;
  std::string expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class UserSourceLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(UserSourceLine, GivesTheLineAsTheFirstMatchingRuleLeavesIt) {
  const auto& c = GetParam();
  EXPECT_EQ(UpdateUserSourceLine(c.rules, c.line), c.expected);
}

// clang-format off
const LineCase kLineCases[] = {
    {"WholeLineKeepsTheBlanksAround",
     {Rule(1, "Screen.Cursor := crHourGlass;", "Screen_Cursor_crHourGlass;", false, true)},
     "    Screen.Cursor := crHourGlass;  ",
     "    Screen_Cursor_crHourGlass;  "},
    {"WholeLineNeedsTheWholeTrimmedLine", {Rule(1, "Beep;", "", false, false)}, "  Beep; // warn", "  Beep; // warn"},
    {"WholeLineIgnoringCase",
     {Rule(1, "application.processmessages;", "Application.ProcessMessages;", false, false)},
     "  APPLICATION.ProcessMessages;",
     "  Application.ProcessMessages;"},
    {"WholeLineCaseSensitiveMissesOtherCase",
     {Rule(1, "application.processmessages;", "X;", false, true)},
     "  APPLICATION.ProcessMessages;",
     "  APPLICATION.ProcessMessages;"},
    // Letters beyond a-z: the match folds them, and so must the replacement.
    {"WholeLineFoldsLatinLetters",
     {Rule(1, "\xE9t\xE9;", "summer;", false, false), Rule(2, "\xC9T\xC9;", "never;", false, false)},
     "  \xC9T\xC9;",
     "  summer;"},
    {"PartialReplacesEveryOccurrenceInAnyCase",
     {Rule(1, "TStringGrid", "TGrid", true, false)},
     "  G: TSTRINGGRID; H: tstringgrid;",
     "  G: TGrid; H: TGrid;"},
    {"PartialCaseSensitiveReplacesOnlyItsOwnCase",
     {Rule(1, "Grid", "Table", true, true)},
     "  Grid1, GRID2, Grid3",
     "  Table1, GRID2, Table3"},
    {"PartialCaseSensitiveLeavesOtherCaseAlone", {Rule(1, "Grid", "Table", true, true)}, "  GRID2", "  GRID2"},
    {"LowerIdWinsAndItsResultIsNotOfferedAgain",
     {Rule(1, "Alpha", "Beta", true, true), Rule(2, "Beta", "Gamma", true, true)},
     "Alpha Beta",
     "Beta Beta"},
    {"InactiveAndEmptyRowsAreSkipped",
     {Rule(1, "Alpha", "Beta", true, true, false), Rule(2, "", "x", true, false),
      Rule(3, "Alpha", "Delta", true, true)},
     "Alpha",
     "Delta"},
    {"EmptyReplacementEmptiesTheText", {Rule(1, "ShowHint := True;", "", false, false)}, "ShowHint := True;", ""},
    {"NoRuleMatches", {Rule(1, "x", "y", true, true)}, "abc", "abc"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rules, UserSourceLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return info.param.name; });

class UserSourceFile : public ::testing::Test {
 protected:
  UserSourceFile() { s.options.SetChecked("cbCustomConversion_Attiva", true); }
  Setting s;
};

TEST_F(UserSourceFile, RewritesWithCrLfAndLogsTheChangedLineCount) {
  // Rows come in out of ID order: the step tries them by ID.
  s.rules.userSource = {Rule(7, "Beta", "Gamma", true, true), Rule(3, "Alpha", "Beta", true, true),
                        Rule(9, "same", "same", true, true)};
  const auto path = s.Unit("Main.pas", "unit Main;\nAlpha Alpha\nsame\nBeta\nend.");
  UpdateUserSource(s.services, path);
  EXPECT_EQ(ReadFile(path), "unit Main;\r\nBeta Beta\r\nsame\r\nGamma\r\nend.\r\n");
  EXPECT_EQ(s.log.lines(), std::vector<std::string>{"     USER SOURCE UPDATE - LINES: 2"});
}

TEST_F(UserSourceFile, ALineReducedToNothingStays) {
  s.rules.userSource = {Rule(1, "Beep;", "", false, false)};
  const auto path = s.Unit("Main.pas", "a\n  beep;\nb\n");
  UpdateUserSource(s.services, path);
  EXPECT_EQ(ReadFile(path), "a\r\n  \r\nb\r\n");
}

// Nothing is written and nothing logged when the step has nothing to do.
TEST_F(UserSourceFile, LeavesTheFileAloneWhenNothingApplies) {
  struct Case {
    const char* name;
    bool box;
    std::vector<UserSourceRow> rules;
  } cases[] = {
      {"box unchecked", false, {Rule(1, "a", "b", true, true)}},
      {"table empty", true, {}},
      {"only inactive rows", true, {Rule(1, "a", "b", true, true, false)}},
      {"no line changes", true, {Rule(1, "a", "a", true, true)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting t;
    t.options.SetChecked("cbCustomConversion_Attiva", c.box);
    t.rules.userSource = c.rules;
    const auto path = t.Unit("Main.pas", "a\nb");
    UpdateUserSource(t.services, path);
    EXPECT_EQ(ReadFile(path), "a\nb");
    EXPECT_TRUE(t.log.lines().empty());
  }
}

TEST_F(UserSourceFile, AMissingFileIsNotCreated) {
  s.rules.userSource = {Rule(1, "a", "b", true, true)};
  const std::string path = s.dir / "dst/None.pas";
  UpdateUserSource(s.services, path);
  EXPECT_FALSE(vexa::testing::Exists(path));
  EXPECT_TRUE(s.log.lines().empty());
}

}  // namespace
}  // namespace vexa::engine
