// The built program, headless, where the user's files stand beside the
// conversion: folders named like project files.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_runs.h"
#include "vexa/streaming/object_text.h"

namespace vexa::app {
namespace {

using namespace pass_test;
namespace fs = std::filesystem;

const std::string kProgram =
    "program Project1;\r\n\r\nuses\r\n  Vcl.Forms,\r\n  MainForm in 'MainForm.pas' {frmMain};\r\n\r\n{$R *.res}\r\n\r\n"
    "begin\r\n  Application.Initialize;\r\n  Application.Run;\r\nend.\r\n";

void WriteMainForm(const std::string& folder) {
  for (const char* name : {"MainForm.dfm", "MainForm.pas"}) WriteFile(folder + name, ReadFile(kExamples + name));
}

// Only a name that ends in ".dproj" or ".cbproj" is a project file whose
// folder is converted; a folder named otherwise is converted itself, and
// the conversion goes where the second folder says, not beside the user's
// files in its parent.
TEST(UserFiles, FoldersNamedLikeProjectFilesAreFolders) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // relative to the test's folder
    std::string destination;        // where the conversion lands
  };
  const Case cases[] = {
      {"a backup folder and a folder with dprojects",
       {"w/App.cbproj_backup", "w/b/Conv.dprojects"},
       "w/b/Conv.dprojects/"},
      {"a destination in the source's parent", {"w/MyApp.dproj.fmx", "w/out.dprojects"}, "w/out.dprojects/"},
      {"one folder", {"w/MyApp.dproj.fmx"}, "w/MyApp.dproj.fmx/FireMonkey/"},
      {"a project file", {"w/p/Proj.DPROJ", "w/pout"}, "w/pout/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The parent folder is a project of its own, with the user's unit.
    WriteMainForm(dir / "w/");
    WriteFile(dir / "w/Splash.pas", ReadFile(kExamples + "MainForm.pas"));
    WriteFile(dir / "w/b/SPLASH.PAS", "the user's\r\n");
    for (const char* folder : {"w/App.cbproj_backup/", "w/MyApp.dproj.fmx/", "w/p/"}) WriteMainForm(dir / folder);
    WriteFile(dir / "w/p/Proj.DPROJ", "<Project>\r\n</Project>\r\n");
    // A program whose name holds ".dproj" is a program; a backup is another file.
    WriteFile(dir / "w/App.cbproj_backup/Old.dproj.dpr", kProgram);
    WriteFile(dir / "w/App.cbproj_backup/X.dproj.bak", "a backup\r\n");
    // All but the destination, before and after.
    auto outsideDestination = [&] {
      auto files = Snapshot(dir / "w");
      std::erase_if(files, [&](const auto& entry) { return ("w/" + entry.first).starts_with(c.destination); });
      return files;
    };
    const auto before = outsideDestination();

    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(dir / a);
    const Outcome run = RunVexa(dir, args);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(dir / c.destination + "MainForm.fmx")));
    EXPECT_NE(ReadFile(dir / c.destination + "VEXA_log.txt").find("Operation Complete"), std::string::npos);
    // Nothing of the parent's own project changed, nothing landed beside it.
    EXPECT_EQ(outsideDestination(), before);
    EXPECT_EQ(ReadFile(dir / "w/b/SPLASH.PAS"), "the user's\r\n");
    if (c.destination == "w/b/Conv.dprojects/") {
      EXPECT_NE(ReadFile(dir / c.destination + "Old.dproj.dpr").find("\r\n FMX.Forms,\r\n"), std::string::npos);
      EXPECT_EQ(ReadFile(dir / c.destination + "X.dproj.bak"), "a backup\r\n");
    }
  }
}

}  // namespace
}  // namespace vexa::app
