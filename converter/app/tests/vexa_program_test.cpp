// Runs the built program on the example project, as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "vexa/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;

std::string Snapshot(const fs::path& folder) {
  std::string all;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) all += f.filename().string() + "\n" + ReadFile(f.string());
  return all;
}

TEST(VexaProgram, ConvertsTheExampleProjectWithoutTouchingIt) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples";
  const std::string before = Snapshot(examples);
  const std::string command = "XDG_CONFIG_HOME='" + dir / "cfg" + "' '" + std::string(VEXA_BIN_DIR) +
                              "/Vexa' '" + examples + "' '" + dir / "out" + "' > '" + dir / "stdout.txt" +
                              "' 2>&1";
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

TEST(VexaProgram, RefusesToWriteIntoTheSourceFolder) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples";
  const std::string command = "XDG_CONFIG_HOME='" + dir / "cfg" + "' '" + std::string(VEXA_BIN_DIR) + "/Vexa' '" +
                              examples + "' '" + examples + "/.' > /dev/null 2>&1";
  int rc = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 2);
}

}  // namespace
