// The built program, headless, where the user's files stand beside the
// conversion: folders named like project files, files of the user's under
// the names of files the pass writes and takes back, a log or a library unit
// in another spelling, project files linked out of the project, a
// destination that is a link to a folder not made yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "program_runs.h"
#include "vexa/rtl/text.h"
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

// A file of the user's under the name of a file the pass writes and takes
// back (the ".fmx" of a data module, which keeps its ".dfm"; the converted
// form of a form no step can read, which goes as it stands) stays byte for
// byte, and the log names it.
TEST(UserFiles, FilesUnderNamesThePassTakesBackStay) {
  TempDir dir;
  WriteMainForm(dir / "src/");
  WriteFile(dir / "src/DataMod.dfm", "object DataModule1: TDataModule1\r\n  Height = 150\r\n  Width = 215\r\nend\r\n");
  WriteFile(dir / "src/DataMod.pas",
            "unit DataMod;\r\n\r\ninterface\r\n\r\nuses\r\n  SysUtils, Classes;\r\n\r\ntype\r\n"
            "  TDataModule1 = class(TDataModule)\r\n  end;\r\n\r\nvar\r\n  DataModule1: TDataModule1;\r\n\r\n"
            "implementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n");
  std::string utf16;
  for (char ch : std::string("object Form1: TForm1\r\nend\r\n")) utf16 += std::string{ch, '\0'};
  WriteFile(dir / "src/Broken.dfm", utf16);
  WriteFile(dir / "src/Broken.pas", "unit Broken;\r\ninterface\r\nimplementation\r\nend.\r\n");
  const std::string users[] = {"DataMod.fmx", "Broken.fmx"};
  for (const std::string& name : users) WriteFile(dir / "dst/" + name, "the user's " + name + "\n");

  const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
  EXPECT_EQ(run.code, 1) << run.output;  // the form that cannot be read
  EXPECT_NE(run.output.find("[Error] Form file cannot be read : src/Broken.dfm"), std::string::npos) << run.output;
  const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
  for (const std::string& name : users) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(dir / "dst/" + name), "the user's " + name + "\n");
    EXPECT_EQ(Count(log, "\r\nkeep existing file : dst/" + name +
                             " (not overwritten; it may be from an earlier conversion)\r\n"),
              1u)
        << log;
  }
  // The pass's own files stand beside them.
  EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(dir / "dst/DataMod.dfm")));
  EXPECT_NE(ReadFile(dir / "dst/DataMod.pas").find("{$R *.dfm}"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "dst/Broken.dfm"), utf16);
  EXPECT_NE(log.find("Form left as it was : dst/Broken.dfm"), std::string::npos) << log;
}

// The destination holds one log, the pass's own, and one library unit, in
// its own spelling: a log the source holds is not copied beside it, and a
// library unit under another spelling, left by an earlier conversion or a
// unit of the project, is removed, each with a line of the log.
TEST(UserFiles, OneLogAndOneLibraryUnitInTheDestination) {
  struct Case {
    const char* name;
    const char* sourceLog;  // a log in the source
    const char* otherUnit;  // the library unit under another spelling
    bool inTheDestination;  // else a unit of the project
  };
  const Case cases[] = {{"an earlier conversion's unit", "VEXA_LOG.TXT", "_VEXA_FM_LIB.PAS", true},
                        {"a unit of the project", "vexa_log.txt", "_vexa_fm_lib.pas", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteMainForm(dir / "src/");
    WriteFile(dir / "src/" + c.sourceLog, "an old log\r\n");
    WriteFile(dir / (c.inTheDestination ? "dst/" : "src/") + c.otherUnit,
              "unit _Vexa_FM_Lib;\r\ninterface\r\nimplementation\r\nend.\r\n");

    const Outcome run = ConvertPairs(dir, {{"src", "dst"}});
    EXPECT_EQ(run.code, 0) << run.output;
    std::set<std::string> names;
    for (const std::string& name : Listing(dir / "dst"))
      EXPECT_TRUE(names.insert(rtl::UpperAscii(name)).second) << name << " twice ignoring case";
    const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
    EXPECT_NE(log.find("\r\nOperation Complete\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nskip the conversion log of the source : src/" + std::string(c.sourceLog) +
                       " (the destination gets this conversion's own VEXA_log.txt)\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFile(dir / "dst/_Vexa_FM_Lib.pas"),
              ReadFile(std::string(VEXA_BIN_DIR) + "/vexa_lib/_Vexa_FM_Lib.pas"));
    EXPECT_FALSE(fs::exists(dir / "dst/" + c.otherUnit));
    EXPECT_EQ(Count(log, "\r\nremove earlier file : dst/" + std::string(c.otherUnit) +
                             " (this conversion wrote the file under another spelling)\r\n"),
              1u)
        << log;
  }
}

// A project file that is a link leaving the source folder is neither read
// nor copied, and is an error naming it, as a form or a unit is; a link
// inside the folder is read as the file it names.
TEST(UserFiles, ProjectFilesLinkedOutOfTheProjectAreErrors) {
  struct Case {
    const char* name;    // the link in the source
    const char* target;  // relative to the source
    const char* settings;
    std::string text;
    bool refused;
  };
  const Case cases[] = {
      {"Project1.dpr", "../elsewhere/Other.dpr", "", kProgram, true},
      {"Project1.cbproj", "../elsewhere/Other.cbproj", "", ReadFile(kExamples + "CppDemo.cbproj"), true},
      {"Project1.dproj", "../elsewhere/Other.dproj", "Only_Custom_Conversion=TRUE\r\n", "<Project>\r\n</Project>\r\n",
       true},
      {"Project1.dpr", "sub/Real.dpr", "", kProgram, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " -> " + c.target);
    TempDir dir;
    WriteMainForm(dir / "src/");
    const std::string target = fs::path(dir / "src/" + c.target).lexically_normal().string();
    WriteFile(target, c.text);
    fs::create_symlink(c.target, dir / "src/" + c.name);

    const Outcome run = ConvertPairs(dir, {{"src", "dst"}}, c.settings);
    const std::string message =
        "skip link leaving the source folder : src/" + std::string(c.name) + " (neither converted nor copied)";
    const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
    EXPECT_EQ(ReadFile(target), c.text);
    if (c.refused) {
      EXPECT_EQ(run.code, 1) << run.output;
      EXPECT_EQ(Count(run.output, "[Error] " + message + "\n"), 1u) << run.output;
      EXPECT_NE(log.find(message), std::string::npos) << log;
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "dst/" + c.name)));
      EXPECT_NE(log.find("Operation Complete"), std::string::npos) << "the rest converts";
    } else {
      EXPECT_EQ(run.code, 0) << run.output;
      EXPECT_NE(ReadFile(dir / "dst/" + c.name).find("\r\n FMX.Forms,\r\n"), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(dir / "dst/MainForm.pas"));
  }
}

// A destination that is a link to a folder not made yet (its parent is
// there) is that folder, as the check of a batch's pairs takes it: the
// pass makes it, converts into it, and the log says where the link points.
TEST(UserFiles, ADestinationLinkToAFolderNotMadeYetIsMade) {
  struct Case {
    const char* name;
    bool batch;
  };
  const Case cases[] = {{"command line", false}, {"batch", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteMainForm(dir / "src/");
    WriteMainForm(dir / "src2/");
    fs::create_directory_symlink("notyet", dir / "out");
    fs::create_directory_symlink("lnk", dir / "out2");  // a chain of links
    fs::create_directory_symlink("made/later", dir / "lnk");

    const Outcome run =
        c.batch ? ConvertPairs(dir, {{"src", "out"}, {"src2", "out2"}}) : RunVexa(dir, {dir / "src", dir / "out"});
    EXPECT_EQ(run.code, 0) << run.output;
    struct Made {
      std::string link, folder;
    };
    std::vector<Made> made = {{c.batch ? "out/" : dir / "out/", dir / "notyet/"}};
    if (c.batch) made.push_back({"out2/", dir / "made/later/"});
    for (const Made& m : made) {
      SCOPED_TRACE(m.link);
      EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(m.folder + "MainForm.fmx")));
      const std::string log = ReadFile(m.folder + "VEXA_log.txt");
      EXPECT_NE(log.find("\r\ndestination folder " + m.link + " is a link to " + m.folder +
                         " : that folder was made and the conversion written into it\r\n"),
                std::string::npos)
          << log;
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "out")));
  }
}

}  // namespace
}  // namespace vexa::app
