// The batch mode: the batch path of the command line, the options a batch
// file sets through the window's controls, and the folder pairs it converts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "pass_test_support.h"
#include "vexa/app/convert_command.h"
#include "vexa/rtl/text.h"

namespace vexa::app {
namespace {

using namespace pass_test;

TEST(ConfigBatchPath, FromTheFirstArgument) {
  const std::string longName(400, 'a');
  struct Row {
    std::vector<std::string> args;
    std::optional<std::string> path;
  };
  // clang-format off
  const Row rows[] = {
      {{}, std::nullopt},
      {{"/CONFIG:/p/batch.ini"}, "/p/batch.ini"},
      {{"/config:  rel/batch.ini  ", "ignored"}, "rel/batch.ini"},
      {{"/CONFIG:C:\\Batch\\b.ini"}, "C:/Batch/b.ini"},
      {{"/CONFIG:"}, std::nullopt},
      {{"/CONFIG:   "}, std::nullopt},
      {{"/p/project", "/CONFIG:/p/b.ini"}, std::nullopt},
      {{"/CONFIG" }, std::nullopt},
      {{"/CONFIG:" + longName}, longName},  // read whole, not cut
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args.empty() ? "(none)" : r.args[0].substr(0, 40));
    EXPECT_EQ(ConfigBatchPath(r.args), r.path);
  }
}

class ConfigBatchTest : public ::testing::Test {
 protected:
  std::string Batch(const std::string& text) {
    const std::string path = dir / "batch.ini";
    WriteFile(path, text);
    return path;
  }
  TempDir dir;
};

TEST_F(ConfigBatchTest, KeysSetTheControlsThroughTheirInterlocks) {
  struct Row {
    const char* file;
    std::vector<std::string> checked;
    std::vector<std::string> unchecked;
  };
  // clang-format off
  const Row rows[] = {
      {"[Vexa_Setting]\nIDE_OUT=XE5\nVCL_To_FMX=TRUE\nMobile_Mode=TRUE\n",
       {"rb_Convert_To_XE5", "cbConvert_FireMonkey", "cbStyle_IPAD"},
       {"rb_Convert_To_XE103_RIO", "cbMetroStyle"}},
      {"[Vexa_Setting]\nIDE_OUT=DX11\nVCL_To_FMX=true\n", {"rb_Convert_To_XE11", "cbConvert_FireMonkey"},
       {"rb_Convert_To_XE10"}},
      {"[Vexa_Setting]\nIDE_OUT=BERLIN\nVCL_To_FMX=TRUE\n", {"rb_Convert_To_XE10"}, {"rb_Convert_To_XE11"}},
      {"[Vexa_Setting]\nIDE_OUT=CX10\nVCL_To_FMX=TRUE\n", {"rb_Convert_To_XE9"}, {}},
      {"[Vexa_Setting]\nIDE_OUT=103\nVCL_To_FMX=TRUE\n", {"rb_Convert_To_XE103_RIO"}, {}},
      {"[Vexa_Setting]\nIDE_OUT=XE2\nVCL_To_VCL=TRUE\n", {"rb_Convert_To_XE2", "cbConvert_VCL2VCL"},
       {"cbConvert_FireMonkey"}},
      {"[Vexa_Setting]\nVCL_To_FMX=TRUE\nReport_QR_to_FR=TRUE\n", {"cbAbilReport_QR_To_FR"},
       {"cbConvert_FireMonkey"}},
      {"[Vexa_Setting]\nOnly_Custom_Conversion=TRUE\n", {"cbOnlyCustomConv", "cbCustomConversion_Attiva"},
       {"cbUpdateSourceCode", "cbConvert_FireMonkey"}},
      {"[Vexa_Setting]\nOnly_Custom_Conversion=TRUE\nCustom_Conversion_only=false\n", {"cbCustomConversion_Attiva"},
       {"cbOnlyCustomConv"}},
      {"[Vexa_Setting]\nVCL_To_FMX=yes\n", {}, {"cbConvert_FireMonkey", "cbConvert_VCL2VCL"}},
      {"[Vexa_Setting]\nVCL_To_FMX=TRUE\n[Vexa_Option]\nImage_Conversion=FALSE\nTImage_Button=maybe\n",
       {"cbActiveTImageDentroButton"}, {"cbConvert_TImage"}},
      {"[Vexa_Option]\nVexa_Pack_Buttons=TRUE\nPNG_Button_ImageList=false\nTImage_Button=FALSE\n",
       {"cbUseVexaPackComponents"}, {"cbAdd_PNG_Button", "cbActiveTImageDentroButton"}},
      {"[Vexa_Setting]\nMobile_Mode=TRUE\n[Vexa_Option]\nVexa_Pack_Buttons=TRUE\n",
       {"cbStyle_IPAD", "cbUseVexaPackComponents"}, {}},  // the option comes after the tablet box's interlock
      {"", {"rb_Convert_To_XE103_RIO"}, {"cbConvert_FireMonkey", "cbConvert_VCL2VCL"}},  // missing file
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    const std::string path = *r.file ? Batch(r.file) : dir / "missing.ini";
    Window win({"/CONFIG:" + path});
    // The start states this table builds on.
    ASSERT_TRUE(win.c().Checked("cbActiveTImageDentroButton"));
    ASSERT_TRUE(win.c().Checked("cbConvert_TImage"));
    ASSERT_TRUE(win.c().Checked("cbUpdateSourceCode"));
    int presses = 0;
    win.w->hooks.convertProject = [&] { ++presses; };
    Run_ConfigBatch(*win.w);
    for (const std::string& box : r.checked) EXPECT_TRUE(win.c().Checked(box)) << box;
    for (const std::string& box : r.unchecked) EXPECT_FALSE(win.c().Checked(box)) << box;
    EXPECT_EQ(presses, 0);  // no pair
  }
}

// A batch file that cannot convert anything says so, naming the file and the
// cause, with an error box (a headless run then ends with exit code 1).
TEST_F(ConfigBatchTest, ABatchThatConvertsNothingSaysWhy) {
  struct Row {
    const char* name;
    std::function<std::string()> make;  // the batch path
    std::string cause;
    std::string warning = {};  // a second box: what of the pairs is not converted
  };
  const std::string pair = "[Vexa_Path]\r\nSource_Path_001=/p/one\r\nDestination_Path_001=/q/one\r\n";
  // clang-format off
  const Row rows[] = {
      {"missing", [&] { return dir / "missing.ini"; }, "the file does not exist"},
      {"empty", [&] { return Batch(""); }, "it is empty"},
      {"binary", [&] { return Batch(std::string("\x7F" "ELF\0\0\x01\x02", 8)); }, "it is not a text file"},
      {"UTF-16", [&] { return Batch(std::string("\xFF\xFE[\0V\0", 6)); },
       "it is UTF-16 text; save it as UTF-8 or ANSI text"},
      {"a folder", [&] { std::filesystem::create_directories(dir / "folder.ini"); return dir / "folder.ini"; },
       "it is not a file"},
      {"a pipe", [&] { ::mkfifo((dir / "pipe.ini").c_str(), 0600); return dir / "pipe.ini"; }, "it is not a file"},
      {"no path section", [&] { return Batch("[Vexa_Setting]\r\nVCL_To_FMX=TRUE\r\n"); }, "no [Vexa_Path] section"},
      {"no complete pair", [&] { return Batch("[Vexa_Path]\r\nSource_Path_001=/p/one\r\nSource_Path_1=/p/x\r\n"); },
       "no pair of Source_Path_nnn and Destination_Path_nnn (001 to 999) with both folders",
       "pair 001 is not converted: Source_Path_001 on line 2 (/p/one) has no Destination_Path_001"},
      {"pairs before any section",
       [&] { return Batch("Source_Path_001=/p/one\r\nDestination_Path_001=/q/one\r\n[Vexa_Setting]\r\n"); },
       "no [Vexa_Path] section",
       "line 1 (Source_Path_001=/p/one) stands before any section: it is ignored\n"
       "line 2 (Destination_Path_001=/q/one) stands before any section: it is ignored"},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = r.make();
    Window win({"/CONFIG:" + path});
    int presses = 0;
    win.w->hooks.convertProject = [&] { ++presses; };
    Run_ConfigBatch(*win.w);
    EXPECT_EQ(presses, 0);
    std::vector<std::string> texts{"Batch file " + path + " : " + r.cause};
    if (!r.warning.empty()) texts.push_back("Batch file " + path + " : " + r.warning);
    ASSERT_EQ(win.Texts(), texts);
    EXPECT_EQ(win.messages.shown[0].icon, ui::MessageIcon::Error);
    if (!r.warning.empty()) {
      EXPECT_EQ(win.messages.shown[1].icon, ui::MessageIcon::Warning);
    }
  }

  // Old Mac line ends and a UTF-8 byte-order mark read like any batch file;
  // pairs past 999 are never read, and the batch says so.
  for (const std::string& text : {"\xEF\xBB\xBF" + pair, std::string("[Vexa_Path]\rSource_Path_001=/p/one\r"
                                                                     "Destination_Path_001=/q/one\r")}) {
    Window win({"/CONFIG:" + Batch(text)});
    int presses = 0;
    win.w->hooks.convertProject = [&] { ++presses; };
    Run_ConfigBatch(*win.w);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(win.Texts().empty());
  }
  Window win({"/CONFIG:" + Batch(pair + "Source_Path_1000=/p/x\r\nDestination_Path_1000=/q/x\r\n")});
  win.w->hooks.convertProject = [] {};
  Run_ConfigBatch(*win.w);
  EXPECT_EQ(win.Texts(),
            std::vector<std::string>{"Batch file " + dir / "batch.ini" +
                                     " : pairs past 999 are ignored (Source_Path_1000, Destination_Path_1000)"});
}

// A batch whose target is unknown, or whose pairs would overwrite one
// another's folders, is refused before anything is set or converted: one
// error box and the log name the value or the pairs. Folders compare as
// canonical paths.
TEST_F(ConfigBatchTest, ABatchThatWouldLoseDataIsRefusedWhole) {
  std::filesystem::create_directories(dir / "A");
  std::filesystem::create_symlink(dir / "A", dir / "linkA");
  const std::string A = dir / "A", B = dir / "B", C = dir / "C";
  auto pairs = [](const std::vector<std::pair<std::string, std::string>>& folders) {
    std::string text = "[Vexa_Path]\n";
    for (std::size_t i = 0; i < folders.size(); ++i) {
      const std::string n = "00" + std::to_string(i + 1);
      text += "Source_Path_" + n + "=" + folders[i].first + "\nDestination_Path_" + n + "=" + folders[i].second + "\n";
    }
    return text;
  };
  const std::string targets = "XE2, XE3, XE4, XE5, XE6, XE7, XE8, XE9, DX10, CX10, BERLIN, DX11, CX11, TOKYO, RIO, 103";
  struct Row {
    const char* name;
    std::string file;
    std::vector<std::string> causes;  // empty: the batch runs
  };
  // clang-format off
  const Row rows[] = {
      {"unknown target", "[Vexa_Setting]\nIDE_OUT=XE99\n" + pairs({{A, B}}),
       {"IDE_OUT=XE99 is no target; the accepted values are " + targets}},
      {"target in lower case", "[Vexa_Setting]\nIDE_OUT=rio\n" + pairs({{A, B}}),
       {"IDE_OUT=rio is no target; the accepted values are " + targets}},
      {"pairs pointing at each other", pairs({{A, B}, {B, A}}),
       {"the destination of pair 001 (" + B + ") is the source of pair 002",
        "the destination of pair 002 (" + A + ") is the source of pair 001"}},
      {"a shared destination", pairs({{A, C}, {B, C + "/"}}), {"pair 001 and pair 002 share the destination " + C}},
      {"a source inside an earlier destination", pairs({{A, B}, {B + "/sub", C}}),
       {"the source of pair 002 (" + B + "/sub) lies inside the destination of pair 001 (" + B + ")"}},
      {"the same folder through a link and a dot", pairs({{C, dir / "linkA"}, {A + "/.", B}}),
       {"the destination of pair 001 (" + dir / "linkA" + ") is the source of pair 002"}},
      // A folder that many pairs name is named once, with all of them.
      {"a destination shared and read", pairs({{A, C}, {B, C}, {C, B + "/x"}, {dir / "E", C}, {dir / "F", C + "/"},
                                               {dir / "G", C + "/."}}),
       {"pair 001, pair 002 and pairs 004 to 006 share the destination " + C,
        "the destination of pair 001, pair 002 and pairs 004 to 006 (" + C + ") is the source of pair 003"}},
      {"a source inside a shared destination", pairs({{A, C}, {B, C}, {C + "/sub", dir / "D"}}),
       {"pair 001 and pair 002 share the destination " + C,
        "the source of pair 003 (" + C + "/sub) lies inside the destination of pair 001 and pair 002 (" + C + ")"}},
      {"pairs that share their one folder", pairs({{C, C}, {C, C}, {C, C}}),
       {"pairs 001 to 003 share the destination " + C,
        "the destination of pairs 001 to 003 (" + C + ") is the source of pairs 001 to 003"}},
      {"a destination inside its own source", pairs({{A, A + "/FireMonkey"}, {B, C}}), {}},
      {"a source inside a later destination", pairs({{A + "/sub", B}, {C, A}}), {}},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = Batch(r.file);
    Window win({"/CONFIG:" + path});
    win.c().SetChecked("cbConvert_TImage", false);  // a state no key sets here
    int presses = 0;
    win.w->hooks.convertProject = [&] { ++presses; };
    Run_ConfigBatch(*win.w);
    if (r.causes.empty()) {
      EXPECT_EQ(presses, 2);
      EXPECT_TRUE(win.Texts().empty());
      continue;
    }
    EXPECT_EQ(presses, 0);
    std::string text = "Batch file " + path + " : ";
    std::vector<std::string> log;
    for (const std::string& cause : r.causes) {
      const bool pair = cause.find("pair") != std::string::npos;
      const std::string line = cause + (pair ? ": a pass would overwrite what another reads or writes" : "");
      text += line + "\n";
      log.push_back("[Error] Batch file " + path + " : " + line);
    }
    log.push_back("[Error] Batch file " + path + " : nothing was converted");
    ASSERT_EQ(win.Texts(), std::vector<std::string>{text + "Nothing was converted."});
    EXPECT_EQ(win.messages.shown[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(win.w->Log().lines(), log);
    EXPECT_EQ(win.c().Text("MemoFinalLog"), rtl::Join(log, "\r\n"));
    // Nothing was set: the batch's missing VCL_To_FMX would have unchecked it.
    EXPECT_TRUE(win.c().Checked("cbConvert_FireMonkey"));
    EXPECT_TRUE(win.c().Checked("rb_Convert_To_XE103_RIO"));
  }
}

// What the batch file holds that nothing reads, or a switch that is neither
// TRUE nor FALSE, is named on the error stream and in the log of every pass
// of the batch, with the value the switch takes; the batch runs.
TEST_F(ConfigBatchTest, UnknownNamesAndValuesAreWarnedAbout) {
  const std::string path = Batch(
      "[Vexa_Setting]\nIDE_OUT=\nVCL_To_FMX=yes\nMobile_Mode=\nVCL_To_VCL=FALSE\n"
      "[Vexa_Opti9n]\nImage_Conversion=FALSE\n"
      "[Vexa_Option]\nImage_Csnversion=FALSE\nTImage_Button=maybe\n"
      "[Vexa_Path]\nSource_Path_001=/p/one\nDestination_Path_001=/q/one\nSource_Path_7=/p/seven\n"
      "Source_Path_002=/p/two\nDestination_Path_002=/q/two\n");
  Window win({"/CONFIG:" + path});
  std::vector<std::vector<std::string>> notesSeen;
  win.w->hooks.convertProject = [&] { notesSeen.push_back(win.w->passNotes); };
  ::testing::internal::CaptureStderr();
  Run_ConfigBatch(*win.w);
  const std::string err = ::testing::internal::GetCapturedStderr();

  const std::string about = "Batch file " + path + " : ";
  const std::vector<std::string> warnings = {
      "unknown section [Vexa_Opti9n] is ignored",
      "unknown key Image_Csnversion in [Vexa_Option] is ignored",
      "unknown key Source_Path_7 in [Vexa_Path] is ignored",
      "IDE_OUT is empty: the target stays RIO / 12.x",
      "VCL_To_FMX=yes is neither TRUE nor FALSE: taken as FALSE",
      "Mobile_Mode= is neither TRUE nor FALSE: left as it was, FALSE",
      "TImage_Button=maybe is neither TRUE nor FALSE: left as it was, TRUE",
  };
  std::string expectedErr;
  std::vector<std::string> notes;
  for (const std::string& w : warnings) {
    expectedErr += "Vexa: " + about + w + "\n";
    notes.push_back("[Warning] " + about + w);
  }
  EXPECT_EQ(err, expectedErr);
  EXPECT_EQ(notesSeen, (std::vector<std::vector<std::string>>{notes, notes}));
  EXPECT_TRUE(win.w->passNotes.empty()) << "a later pass of the window has none";
  EXPECT_TRUE(win.Texts().empty()) << "warnings raise no box";
  EXPECT_TRUE(win.c().Checked("cbConvert_TImage")) << "the unknown section set nothing";
}

// "/CONFIG:" without a path names no batch file: an error, nothing runs.
TEST_F(ConfigBatchTest, AConfigArgumentWithoutAPathIsAnError) {
  for (const char* argument : {"/CONFIG:", "/config:   "}) {
    Window win({argument});
    int presses = 0;
    win.w->hooks.convertProject = [&] { ++presses; };
    Run_ConfigBatch(*win.w);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(win.Texts(), std::vector<std::string>{"No batch file named: write /CONFIG:<batch file>"});
    EXPECT_EQ(win.messages.shown[0].icon, ui::MessageIcon::Error);
  }
}

TEST_F(ConfigBatchTest, CompletePairsRunInAscendingOrder) {
  const std::string path = Batch(
      "[Vexa_Setting]\nVCL_To_FMX=TRUE\n"
      "[Vexa_Path]\n"
      "Source_Path_003=/p/three\nDestination_Path_003=/q/three\n"
      "Source_Path_001=/p/one\nDestination_Path_001=/q/one\n"
      "Source_Path_7=/p/seven\nDestination_Path_7=/q/seven\n"
      "Source_Path_004=/p/four\n"
      "Source_Path_005=/p/five\nDestination_Path_005=\n");
  Window win({"/CONFIG:" + path});
  std::vector<std::string> seen;
  win.w->hooks.convertProject = [&] {
    seen.push_back(win.c().Caption("lblTwitter1") + " | " + win.c().Caption("lblTwitter2") + " | " +
                   win.c().Text("ediDir_Partenza") + " -> " + win.c().Text("ediDestDir"));
  };
  Run_ConfigBatch(*win.w);
  const std::string mode = "Multi path mode: " + path;
  EXPECT_EQ(seen, (std::vector<std::string>{mode + " | [1] /p/one | /p/one -> /q/one",
                                            mode + " | [3] /p/three | /p/three -> /q/three"}));
  for (const char* label : {"lblTwitterTitle", "lblTwitter1", "lblTwitter2"})
    EXPECT_EQ(win.c().Caption(label), "") << label;
}

TEST_F(ConfigBatchTest, APairIsSkippedWhileTheConvertButtonIsDisabled) {
  const std::string path = Batch("[Vexa_Path]\nSource_Path_001=/p/one\nDestination_Path_001=/q/one\n");
  Window win({"/CONFIG:" + path});
  int presses = 0;
  win.w->hooks.convertProject = [&] { ++presses; };
  win.c().SetEnabled("btnConvertFM", false);
  Run_ConfigBatch(*win.w);
  EXPECT_EQ(presses, 0);
}

TEST_F(ConfigBatchTest, ARefusedPairDoesNotStopTheNext) {
  const std::string S = dir / "src/";
  const std::string D = dir / "out/";
  WriteFile(S + "Main.dfm", "object frmMain: TfrmMain\r\nend\r\n");
  WriteFile(S + "Main.pas", "unit Main;\r\nend.\r\n");
  const std::string path = Batch(
      "[Vexa_Setting]\nIDE_OUT=RIO\nVCL_To_FMX=TRUE\n[Vexa_Path]\n"
      "Source_Path_001=" +
      dir / "self" + "\nDestination_Path_001=" + dir / "self" + "\n" + "Source_Path_002=" + dir / "missing" +
      "\nDestination_Path_002=" + dir / "out2" + "\n" + "Source_Path_003=" + S + "\nDestination_Path_003=" + D + "\n");
  StartedWindow started({"/CONFIG:" + path});
  FakeConverter fake;
  TfrmVexaMain& w = *started.win.w;
  w.hooks.convertProject = [&] { btnConvertFMClick(w, fake.Fn(w.Controls())); };
  Run_ConfigBatch(w);
  // The missing source folder is named as such.
  EXPECT_EQ(started.win.Texts(),
            (std::vector<std::string>{std::string(kSameFolders), std::string(kNoFormFileMessage) + " (the folder " +
                                                                     dir / "missing/" + " does not exist)"}));
  EXPECT_EQ(fake.calls, (std::vector<Call>{{S + "Main.dfm", false}}));
  EXPECT_TRUE(std::filesystem::exists(D + "VEXA_log.txt"));
  EXPECT_TRUE(w.Controls().Enabled("btnConvertFM"));
}

}  // namespace
}  // namespace vexa::app
