// Runs the built programs as a user would: vexa-convert-folder on the
// example project, and Vexa headless through its start-up.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "vexa/db/rule_database.h"
#include "vexa/rtl/ini.h"
#include "vexa/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

std::string Snapshot(const fs::path& folder) {
  std::string all;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) all += f.filename().string() + "\n" + ReadFile(f.string());
  return all;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::string Program(const char* name) { return "'" + std::string(VEXA_BIN_DIR) + "/" + name + "'"; }

// ------------------------------------------------------------ vexa-convert-folder

TEST(ConvertFolderProgram, ConvertsTheExampleProjectWithoutTouchingIt) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples";
  const std::string before = Snapshot(examples);
  const std::string command = "XDG_CONFIG_HOME='" + dir / "cfg" + "' " + Program("vexa-convert-folder") + " '" +
                              examples + "' '" + dir / "out" + "' > '" + dir / "stdout.txt" + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir / "stdout.txt");
  EXPECT_EQ(Snapshot(examples), before);
  for (const char* name : {"MainForm.fmx", "MainForm.pas", "AboutBox.fmx", "DataMod.dfm", "DataMod.pas",
                           "StrUtilsEx.pas", "CppForm.fmx", "CppForm.h", "CppForm.cpp", "VEXA_log.txt"})
    EXPECT_TRUE(fs::exists(dir / ("out/" + std::string(name)))) << name;
  EXPECT_FALSE(fs::exists(dir / "out/DataMod.fmx"));
  const std::string unit = ReadFile(dir / "out/MainForm.pas");
  EXPECT_NE(unit.find("{$R *.FMX}"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "cfg/VexaConverter/Vexa.Ini").find("LastOperation="), std::string::npos);
}

TEST(ConvertFolderProgram, RefusesToWriteIntoTheSourceFolder) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples";
  const std::string command = "XDG_CONFIG_HOME='" + dir / "cfg" + "' " + Program("vexa-convert-folder") + " '" +
                              examples + "' '" + examples + "/.' > /dev/null 2>&1";
  EXPECT_EQ(ExitCode(std::system(command.c_str())), 2);
}

// ------------------------------------------------------------ Vexa

// Vexa with no display, its settings and database in the temporary folder.
int RunVexaHeadless(const TempDir& dir, const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                              dir / "cfg" + "' VEXA_DB_DIR='" + dir / "db" + "' " + Program("Vexa") + " " +
                              arguments + " > '" + dir / "output.txt" + "' 2>&1 < /dev/null";
  return ExitCode(std::system(command.c_str()));
}

TEST(VexaProgram, HeadlessStartUpEndsWithExitCodeZero) {
  TempDir dir;
  ASSERT_EQ(RunVexaHeadless(dir, "'" + dir / "proj/Demo.dproj" + "'"), 0) << ReadFile(dir / "output.txt");
  vexa::rtl::IniFile ini(dir / "cfg/VexaConverter/Vexa.Ini");
  EXPECT_EQ(ini.ReadString("Debug", "LastOperation"), "Open");
  // The end of a headless run closes the window: the command line's folders
  // were written back.
  EXPECT_EQ(ini.ReadString("Main", "LastSourceDir"), dir / "proj/");
  EXPECT_EQ(ini.ReadString("Main", "LastDestinationDir"), dir / "proj/FireMonkey");
  EXPECT_TRUE(fs::exists(dir / "db/" + std::string(vexa::db::kDatabaseFileName)));

  // A second start reads them back and, with a batch argument, keeps them.
  ASSERT_EQ(RunVexaHeadless(dir, "'/CONFIG:" + dir / "batch.ini" + "'"), 0) << ReadFile(dir / "output.txt");
  EXPECT_EQ(vexa::rtl::IniFile(dir / "cfg/VexaConverter/Vexa.Ini").ReadString("Main", "LastSourceDir"),
            dir / "proj/");
}

TEST(VexaProgram, DatabaseHeldByAnotherCopyStopsWithExitCodeTwo) {
  TempDir dir;
  const std::string settings = "[Main]\r\nLastSourceDir=/kept/\r\n";
  WriteFile(dir / "cfg/VexaConverter/Vexa.Ini", settings);
  fs::create_directories(dir / "db");
  auto holder = vexa::db::RuleDatabase::Open(dir / "db");  // this process is the running copy

  EXPECT_EQ(RunVexaHeadless(dir, "/somewhere"), 2);
  EXPECT_NE(ReadFile(dir / "output.txt").find("[Error] Vexa already open"), std::string::npos)
      << ReadFile(dir / "output.txt");
  EXPECT_EQ(ReadFile(dir / "cfg/VexaConverter/Vexa.Ini"), settings);
}

}  // namespace
