// The batch mode: the batch path of the command line, the options a batch
// file sets through the window's controls, and the folder pairs it converts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "pass_test_support.h"
#include "vexa/app/convert_command.h"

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
      {"[Vexa_Setting]\nIDE_OUT=rio\nVCL_To_FMX=TRUE\n", {"rb_Convert_To_XE103_RIO"}, {}},  // unchanged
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
       "no pair of Source_Path_nnn and Destination_Path_nnn (001 to 999) with both folders"},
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
    ASSERT_EQ(win.Texts(), std::vector<std::string>{"Batch file " + path + " : " + r.cause});
    EXPECT_EQ(win.messages.shown[0].icon, ui::MessageIcon::Error);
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
      S + "\nDestination_Path_001=" + S + "\n" + "Source_Path_002=" + dir / "missing" + "\nDestination_Path_002=" + D +
      "\n" + "Source_Path_003=" + S + "\nDestination_Path_003=" + D + "\n");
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
