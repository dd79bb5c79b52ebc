// INI files: case-insensitive reads, writes that keep every other line, deletions, refused breaks, save and reload.
#include "vexa/rtl/ini.h"

#include <gtest/gtest.h>

#include "vexa/testing/temp_dir.h"

namespace vexa::rtl {
namespace {

const char* kFixture =
    "; settings written by hand\r\n"
    "[Main]\r\n"
    "Source_Path =  C:\\Work\\Proj  \r\n"
    "Quoted=\"with blanks \"\r\n"
    "foreign line without equals\r\n"
    "\r\n"
    "[Debug]\r\n"
    "LastOperation=start\r\n";

TEST(Ini, ReadsIgnoringCaseAndTrimsValues) {
  auto ini = IniFile::FromText(kFixture);
  EXPECT_EQ(ini.ReadString("main", "SOURCE_PATH"), "C:\\Work\\Proj");
  EXPECT_EQ(ini.ReadString("Main", "Quoted"), "with blanks ");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Nope", "Source_Path"), "");
  EXPECT_EQ(ini.Keys("MAIN"), (std::vector<std::string>{"Source_Path", "Quoted"}));
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Main", "Debug"}));
}

// What a read passes over: lines of a section that are no key. Comments,
// blank lines and text before the first section are not among them.
TEST(Ini, StrayLinesAreTheLinesOfASectionThatAreNoKey) {
  auto ini = IniFile::FromText("loose text before any section\r\n" + std::string(kFixture) +
                               "=no key\r\n[main]\r\n  Source_Path_002 src2\r\n");
  const auto stray = ini.StrayLines();
  ASSERT_EQ(stray.size(), 3u);
  EXPECT_EQ(stray[0].text, "foreign line without equals");
  EXPECT_EQ(stray[0].section, "Main");
  EXPECT_EQ(stray[0].line, 6u);
  EXPECT_TRUE(stray[0].firstSection);
  EXPECT_EQ(stray[1].text, "=no key");
  EXPECT_EQ(stray[1].section, "Debug");
  EXPECT_EQ(stray[2].text, "Source_Path_002 src2");
  EXPECT_FALSE(stray[2].firstSection);
  EXPECT_EQ(stray[2].line, 12u);
}

// Before the first section no read finds anything: keys and loose text
// alike, but not comments and blank lines. A file without sections is all
// such lines.
TEST(Ini, LinesBeforeTheFirstSectionAreNamedWithTheirNumbers) {
  auto ini = IniFile::FromText("; comment\r\n\r\n  Source_Path_001 = src \r\nloose\r\n=x\r\n[Main]\r\nA=1\r\nB\r\n");
  const auto before = ini.LinesBeforeFirstSection();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0].text, "Source_Path_001 = src");
  EXPECT_EQ(before[0].line, 3u);
  EXPECT_EQ(before[0].section, "");
  EXPECT_EQ(before[1].text, "loose");
  EXPECT_EQ(before[2].text, "=x");
  EXPECT_EQ(before[2].line, 5u);
  EXPECT_FALSE(ini.ValueExists("", "Source_Path_001"));

  const auto none = IniFile::FromText("A=1\r\nB=2\r\n").LinesBeforeFirstSection();
  ASSERT_EQ(none.size(), 2u);
  EXPECT_EQ(none[1].text, "B=2");
  EXPECT_TRUE(IniFile::FromText("[Main]\r\nA=1\r\n").LinesBeforeFirstSection().empty());
}

TEST(Ini, WritesKeepEveryOtherLine) {
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"replace in place", "DEBUG", "lastoperation", "done",
       "; settings written by hand\r\n[Main]\r\nSource_Path =  C:\\Work\\Proj  \r\nQuoted=\"with blanks \"\r\n"
       "foreign line without equals\r\n\r\n[Debug]\r\nLastOperation=done\r\n"},
      {"new key after the last line of its section", "Main", "Dest", "D:\\Out",
       "; settings written by hand\r\n[Main]\r\nSource_Path =  C:\\Work\\Proj  \r\nQuoted=\"with blanks \"\r\n"
       "foreign line without equals\r\nDest=D:\\Out\r\n\r\n[Debug]\r\nLastOperation=start\r\n"},
      {"new section at the end", "Custom", "Unit", "u.pas",
       "; settings written by hand\r\n[Main]\r\nSource_Path =  C:\\Work\\Proj  \r\nQuoted=\"with blanks \"\r\n"
       "foreign line without equals\r\n\r\n[Debug]\r\nLastOperation=start\r\n\r\n[Custom]\r\nUnit=u.pas\r\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto ini = IniFile::FromText(kFixture);
    ini.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(ini.ToText(), c.expected) << c.name;
  }
}

TEST(Ini, DeleteKeyAndEraseSection) {
  auto ini = IniFile::FromText(kFixture);
  ini.DeleteKey("main", "quoted");
  EXPECT_FALSE(ini.ValueExists("Main", "Quoted"));
  EXPECT_TRUE(ini.ValueExists("Main", "Source_Path"));
  ini.EraseSection("DEBUG");
  EXPECT_FALSE(ini.SectionExists("Debug"));
  EXPECT_EQ(ini.lines().back(), "");
}

TEST(Ini, RefusesTextThatWouldChangeTheStructure) {
  auto ini = IniFile::FromText(kFixture);
  EXPECT_THROW(ini.WriteString("Debug", "LastOperation", "a\r\n[Main]\r\nUnit_File=..\\x"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("Debug", "a=b", "v"), std::invalid_argument);
  EXPECT_THROW(ini.WriteString("De]bug", "k", "v"), std::invalid_argument);
  EXPECT_EQ(ini.ToText(), kFixture);
}

TEST(Ini, SaveAndReload) {
  vexa::testing::TempDir dir;
  IniFile ini(dir / "Vexa.Ini");
  ini.WriteString("Main", "Key", "\xe9t\xe9");
  ini.Save();
  EXPECT_EQ(vexa::testing::ReadFile(dir / "Vexa.Ini"), "[Main]\r\nKey=\xe9t\xe9\r\n");
  EXPECT_EQ(IniFile(dir / "Vexa.Ini").ReadString("MAIN", "key"), "\xe9t\xe9");
}

}  // namespace
}  // namespace vexa::rtl
