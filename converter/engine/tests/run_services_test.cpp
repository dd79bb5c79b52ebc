// Run services: log lines, INI keys, the clock across a wrap, the pause, the per-user folder, target codes.
#include "vexa/engine/run_services.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "vexa/rtl/ini.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::engine {
namespace {

using namespace std::chrono_literals;
using vexa::testing::TempDir;

// Four calls give three lines: Logga with these arguments writes five blanks, the same indent
// Log_LineIndented puts before x; Log_Line keeps an empty line, and Log_Debug adds none.
TEST(ConversionLog, PlainAndIndentedLines) {
  ConversionLog log;
  log.Logga("R", "file", "", 3);
  log.Log_Line("");
  log.Log_LineIndented("x");
  log.Log_Debug("a", "b");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"     ", "", "     x"}));
}

// Sections and keys match without regard to case, so the second write replaces the value while the
// file keeps the first spelling, [Debug] and LastOperation; a missing file or key reads as
// nothing.
TEST(Settings, OneKeyAtATimeAndBeepsOnlyOnErrors) {
  TempDir dir;
  ui::RecordingMessageService messages;
  std::string ini = dir / "Vexa.Ini";
  EXPECT_EQ(Ini_Read(messages, ini, "Main", "Source"), "");
  Ini_Write(messages, ini, "Debug", "LastOperation", "Convert File : a.fmx");
  Ini_Write(messages, ini, "debug", "lastoperation", "[BEGIN SOURCE] Convert File : a.fmx");
  EXPECT_EQ(Ini_Read(messages, ini, "DEBUG", "LastOperation"), "[BEGIN SOURCE] Convert File : a.fmx");
  EXPECT_EQ(Ini_Read(messages, ini, "Debug", "Absent"), "");
  EXPECT_EQ(vexa::testing::ReadFile(ini), "[Debug]\r\nLastOperation=[BEGIN SOURCE] Convert File : a.fmx\r\n");
  EXPECT_EQ(messages.beeps, 0);

  // Writing into a folder that does not exist beeps once and creates no folder.
  Ini_Write(messages, dir / "no/such/Vexa.Ini", "Main", "k", "v");
  EXPECT_EQ(messages.beeps, 1);
  EXPECT_FALSE(vexa::testing::Exists(dir / "no"));

  // A value with a line break is refused with a beep, so it cannot add a key such as Unit_File.
  Ini_Write(messages, ini, "Debug", "LastOperation", "a\nUnit_File=../x");  // would add a line
  EXPECT_EQ(messages.beeps, 2);
  EXPECT_EQ(Ini_Read(messages, ini, "Debug", "Unit_File"), "");
}

// Keys written since by anybody else survive the next write.
TEST(Settings, AWriteKeepsWhatOthersWroteSince) {
  TempDir dir;
  ui::RecordingMessageService messages;
  const std::string ini = dir / "Vexa.Ini";
  Ini_Write(messages, ini, "Debug", "LastOperation", "Open");
  vexa::testing::WriteFile(ini, "[Main]\r\nLastSourceDir=/src\r\n[Debug]\r\nLastOperation=Open\r\n");
  Ini_Write(messages, ini, "Debug", "LastOperation", "StartConvert");
  rtl::IniFile other(ini);
  other.WriteString("Main", "LastDestinationDir", "/dst");
  other.Save();
  Ini_Write(messages, ini, "Debug", "LastOperation", "Convert File : a.fmx");
  EXPECT_EQ(vexa::testing::ReadFile(ini),
            "[Main]\r\nLastSourceDir=/src\r\nLastDestinationDir=/dst\r\n[Debug]\r\n"
            "LastOperation=Convert File : a.fmx\r\n");
  EXPECT_EQ(messages.beeps, 0);
}

// The clock starts 256 ms below 2^32 ms, so advancing by 1234567 ms crosses the 32-bit wrap;
// 1234.567 s rounds to 1,234.57, with a point for decimals and commas in groups of three, and 0 in
// place of 3 leaves the digits ungrouped.
TEST(RunClock, ElapsedSecondsWithTwoDecimalsAcrossAWrap) {
  rtl::ManualClock clock(rtl::Clock::TimePoint(std::chrono::milliseconds(0xFFFFFF00u)));
  RunClock run(clock, {'.', ',', 3});
  run.Timer_Start();
  EXPECT_EQ(run.Timer_Elapsed(), "0.00");
  clock.Advance(1234567ms);  // the 32-bit tick counter wraps on the way
  EXPECT_EQ(run.Timer_Elapsed(), "1,234.57");
  EXPECT_EQ(FormatFixed2(0.25, {',', '.', 3}), "0,25");
  EXPECT_EQ(FormatFixed2(1234567.891, {'.', ',', 0}), "1234567.89");
}

// A unit is 864 ms, so 2 units wait just over 1728 ms and less than 20 ms more; the pump runs at
// least 100 times while waiting, and at least once even for 0 units.
TEST(Pausa, WaitsUnitsOf864MillisecondsHandlingMessages) {
  struct Case {
    int units;
    std::chrono::milliseconds atLeast;
  };
  for (const Case& c : {Case{2, 1728ms}, Case{3, 2592ms}, Case{0, 0ms}}) {
    rtl::ManualClock clock;
    ui::NullEventPump pump;
    const auto start = clock.Now();
    Pausa(c.units, clock, pump);
    const auto waited = clock.Now() - start;
    EXPECT_GT(waited, c.atLeast) << c.units;
    EXPECT_LT(waited, c.atLeast + 20ms) << c.units;  // sleeps in short slices
    EXPECT_GE(pump.calls, c.units == 0 ? 1 : 100) << c.units;
  }
}

// With XDG_CONFIG_HOME set, the folder is VexaConverter under it, with a trailing slash; the first
// call creates it and the second finds it, without any message.
TEST(UserDataFolder, CreatedUnderTheConfigFolder) {
  TempDir dir;
  ui::RecordingMessageService messages;
  ::setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
  EXPECT_EQ(Get_UserDataFolder(messages), dir / "cfg/VexaConverter/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "cfg/VexaConverter"));
  EXPECT_EQ(Get_UserDataFolder(messages), dir / "cfg/VexaConverter/");  // already there
  EXPECT_TRUE(messages.shown.empty());

  const char* home = std::getenv("HOME");
  std::string savedHome = home ? home : "";
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  // With neither variable set, the answer is empty and two error messages, numbered 1 and 2, are
  // shown.
  EXPECT_EQ(Get_UserDataFolder(messages), "");
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, "Vexa Converter : Error to get Temporary file path [1]");
  EXPECT_EQ(messages.shown[1].text, "Vexa Converter : Error to get Temporary file path [2]");
  EXPECT_EQ(messages.shown[1].caption, "Error");
  // HOME is restored only when it had a value.
  if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
}

// Only exact upper-case codes count, each passing the tests for the targets it is at least as new
// as: XE7 passes XE6 alone and DX103 passes all four, while "xe6" and DX12 pass none.
TEST(TargetTests, ExactCodesOnly) {
  struct Case {
    const char* code;
    bool xe6, xe8, dx10, dx11;
  };
  // clang-format off
  const Case cases[] = {
      {"XE2", false, false, false, false}, {"XE5", false, false, false, false}, {"XE6", true, false, false, false},
      {"XE7", true, false, false, false},  {"XE8", true, true, false, false},   {"DX10", true, true, true, false},
      {"DX11", true, true, true, true},    {"DX103", true, true, true, true},   {"", false, false, false, false},
      {"xe6", false, false, false, false}, {"DX12", false, false, false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(Ide_IsXE6OrLater(c.code), c.xe6) << c.code;
    EXPECT_EQ(Ide_IsXE8OrLater(c.code), c.xe8) << c.code;
    EXPECT_EQ(Ide_IsDX10OrLater(c.code), c.dx10) << c.code;
    EXPECT_EQ(Ide_IsDX11OrLater(c.code), c.dx11) << c.code;
  }
}

}  // namespace
}  // namespace vexa::engine
