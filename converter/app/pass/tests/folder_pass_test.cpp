// The project folder pass over a small project with a recording unit
// converter: which units go where, what lands in the destination, the log.
#include "vexa/app/folder_pass.h"

#include <gtest/gtest.h>

#include <regex>

#include "pass_test_support.h"
#include "vexa/app/window_controls.h"
#include "vexa/rtl/folder_lock.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {
namespace {

using namespace pass_test;

class FolderPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteProject(S);
    win.c().SetText("ediDir_Partenza", S);
    win.c().SetText("ediDestDir", D);
    // What the Convert command sets for the start options.
    auto& ctx = win.w->Context();
    ctx.K_VEXA_IDE_OUTPUT = "DX103";
    ctx.K_VEXA_IDE_OUTPUT_FMX = true;
  }

  PassOutcome Run() {
    ConvertFileFn inner = fake.Fn(win.c());
    auto& ctx = win.w->Context();
    return Convert_ProjectFolder(*win.w, S, [&](const std::string& input, bool sourceOnly) {
      inner(input, sourceOnly);
      // What the unit steps report for the footer.
      ctx.K_GLOBAL_iOldPro += 3;
      if (rtl::ExtractFileName(input) == "Main.dfm") ctx.slClassiUnique = {"TwwDBGrid", "tAdvEdit", "TJvEdit"};
    });
  }

  std::vector<std::string> LogLines() {
    auto lines = rtl::ReadLines(D + "VEXA_log.txt");
    return lines ? *lines : std::vector<std::string>{};
  }

  TempDir dir;
  std::string S = dir / "src/";
  std::string D = dir / "out/";
  Window win;
  FakeConverter fake;
};

TEST_F(FolderPassTest, GoldenPass) {
  const auto sourceBefore = Snapshot(S);
  EXPECT_EQ(Run(), PassOutcome::Complete);

  // Forms by kind, then lone units; "Unit1.pas" beside "Unit1.DFM" only once,
  // as a form unit; C++ units last.
  const std::vector<Call> calls = {
      {S + "Main.dfm", false}, {S + "Unit1.DFM", false}, {S + "Other.xfm", false},
      {S + "Lone.pas", true},  {S + "Util.cpp", true},
  };
  EXPECT_EQ(fake.calls, calls);

  // No .dproj outside custom-only mode, no .xfm with FMX output, no desktop,
  // cache or compiled files, no folder, no link and no pipe.
  const std::vector<std::string> listing = {
      "Lone.pas",  "Main.fmx",  "Main.pas", "Other.fmx",    "Other.pas",        "Project1.cbproj", "Project1.dpr",
      "Unit1.fmx", "Unit1.pas", "Util.cpp", "VEXA_log.txt", "_Vexa_FM_Lib.pas", "notes.txt",       "pic.png",
  };
  EXPECT_EQ(Listing(D), listing);
  EXPECT_EQ(ReadFile(D + "notes.txt"), "notes");

  std::vector<std::string> log = LogLines();
  ASSERT_FALSE(log.empty());
  log.back() = std::regex_replace(log.back(), std::regex("[0-9]+[.,][0-9][0-9]"), "#.##");
  const std::vector<std::string> expected = {
      "Vexa - Convert VCL Application To FireMonkey ( and others... ) for Delphi Embarcadero from XE8 to Rio and "
      "C++Builder from XE8 to Rio",
      "Vexa version : 650",
      std::string(121, '-'),
      "",
      "Converting...",
      "",
      "CONVERSION MODE: VCL TO FIREMONKEY",
      "IDE OUTPUT: DX103",
      "CUSTOM CONVERSION: NOT ACTIVE",
      "",
      "DFM :",
      "XFM :",
      "FMX :",
      "PAS LIBRARY :",
      "DPR :",
      "CPP :",
      "H :",
      "cbProj :",
      "Others :",
      "skip not a regular file : " + S + "link.txt",
      "copy extra file : " + D + "notes.txt",
      "copy extra file : " + D + "pic.png",
      "skip not a regular file : " + S + "pipe.txt",
      "",
      "Unique Classes (Custom Conversion): ",
      "tAdvEdit",
      "TJvEdit",
      "TwwDBGrid",
      "",
      "Total removed : 15 old VCL properties",
      "",
      "Operation Complete",
      "Time convertion project : #.## seconds.",
  };
  EXPECT_EQ(log, expected);

  // The Last Log page shows the same text; the window is idle again.
  EXPECT_EQ(win.c().Text("MemoFinalLog"), rtl::Join(win.w->Log().lines(), "\r\n"));
  EXPECT_FALSE(win.c().Visible("ProgressBar1"));
  EXPECT_EQ(win.c().State("ProgressBar1").position, 5);  // 4 units, 1 .dpr
  EXPECT_TRUE(win.messages.shown.empty());
  EXPECT_EQ(Snapshot(S), sourceBefore);
}

// The pauses between the phases are there for someone watching the window:
// a run nobody watches (headless) goes straight on.
TEST_F(FolderPassTest, PausesBetweenPhasesOnlyForSomeoneWatching) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "headless");
    Window run({}, watched);
    run.c().SetText("ediDir_Partenza", S);
    run.c().SetText("ediDestDir", dir / (watched ? "watched/" : "headless/"));
    run.w->Context().K_VEXA_IDE_OUTPUT = "DX103";
    run.w->Context().K_VEXA_IDE_OUTPUT_FMX = true;
    FakeConverter converter;
    const auto start = run.clock.Now();
    EXPECT_EQ(Convert_ProjectFolder(*run.w, S, converter.Fn(run.c())), PassOutcome::Complete);
    const double slept = std::chrono::duration<double>(run.clock.Now() - start).count();
    EXPECT_NEAR(slept, watched ? 3 * 0.864 : 0.0, 0.05);
  }
}

// An inherited form is converted after the form of its parent class, which
// its conversion reads; the other forms keep their order.
TEST_F(FolderPassTest, AnInheritedFormComesAfterItsParentsForm) {
  WriteFile(S + "Alpha.dfm", "inherited frmAlpha: TfrmAlpha\r\nend\r\n");
  WriteFile(S + "Alpha.pas", "unit Alpha;\r\ninterface\r\ntype\r\n  TfrmAlpha = class(TfrmMain)\r\n  end;\r\n");
  EXPECT_EQ(Run(), PassOutcome::Complete);
  const std::vector<Call> forms = {{S + "Main.dfm", false}, {S + "Alpha.dfm", false}, {S + "Unit1.DFM", false}};
  ASSERT_GE(fake.calls.size(), forms.size());
  EXPECT_EQ(std::vector<Call>(fake.calls.begin(), fake.calls.begin() + 3), forms);
}

// An "other file" already in the destination is never overwritten, nor
// followed when it is a link; the log names each one, as it may be stale. A
// file that the pass writes anew (a converted unit) is no such file.
TEST_F(FolderPassTest, FilesAlreadyInTheDestinationAreKeptAndLogged) {
  WriteFile(D + "notes.txt", "mine");
  WriteFile(D + "Main.pas", "an earlier conversion");
  WriteFile(dir / "elsewhere.png", "outside");
  std::filesystem::create_symlink(dir / "elsewhere.png", D + "pic.png");
  EXPECT_EQ(Run(), PassOutcome::Complete);
  EXPECT_EQ(ReadFile(D + "notes.txt"), "mine");
  EXPECT_TRUE(std::filesystem::is_symlink(D + "pic.png"));
  EXPECT_EQ(ReadFile(dir / "elsewhere.png"), "outside");
  EXPECT_EQ(ReadFile(D + "Main.pas"), ReadFile(S + "Main.pas"));
  std::vector<std::string> kept;
  for (const std::string& line : LogLines()) {
    EXPECT_NE(line, "copy extra file : " + D + "notes.txt");
    EXPECT_NE(line, "copy extra file : " + D + "pic.png");
    if (line.starts_with("keep existing")) kept.push_back(line);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{
                      "keep existing file : " + D + "notes.txt (not overwritten; it may be from an earlier conversion)",
                      "keep existing link : " + D + "pic.png (not followed, not overwritten)"}));
}

TEST_F(FolderPassTest, NoFormFileEndsBeforeAnythingIsWritten) {
  for (const char* form : {"Main.dfm", "Other.xfm", "Unit1.DFM"}) std::filesystem::remove(S + form);
  EXPECT_EQ(Run(), PassOutcome::NoFormFile);
  EXPECT_EQ(win.Texts(), std::vector<std::string>{std::string(kNoFormFileMessage)});
  EXPECT_EQ(win.messages.shown[0].caption, "Error");
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(D));
  EXPECT_TRUE(win.w->Log().lines().empty());
}

// A pass holds its destination: while another pass (another copy of the
// program) holds it, this one writes nothing there and says so.
TEST_F(FolderPassTest, ADestinationHeldByAnotherPassGetsNothing) {
  std::filesystem::create_directories(D);
  {
    const rtl::FolderLock other(D);
    ASSERT_EQ(other.state(), rtl::FolderLock::State::Held);
    EXPECT_EQ(Run(), PassOutcome::DestinationInUse);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_TRUE(std::filesystem::is_empty(D));
    EXPECT_EQ(win.Texts(), std::vector<std::string>{"The destination folder " + D +
                                                    " is in use by another conversion (another copy of Vexa); "
                                                    "nothing was converted into it"});
  }
  std::vector<rtl::FolderLock::State> during;
  ConvertFileFn inner = fake.Fn(win.c());
  EXPECT_EQ(Convert_ProjectFolder(*win.w, S,
                                  [&](const std::string& input, bool sourceOnly) {
                                    during.push_back(rtl::FolderLock(D).state());
                                    inner(input, sourceOnly);
                                  }),
            PassOutcome::Complete);
  EXPECT_EQ(during, std::vector<rtl::FolderLock::State>(fake.calls.size(), rtl::FolderLock::State::HeldElsewhere));
  EXPECT_EQ(rtl::FolderLock(D).state(), rtl::FolderLock::State::Held) << "the pass let go";
}

TEST_F(FolderPassTest, AnExceptionEndsThePassButIsReportedAndLogged) {
  fake.throwAt = "Unit1.DFM";
  EXPECT_EQ(Run(), PassOutcome::Failed);
  // Nothing after the failing unit.
  EXPECT_EQ(fake.calls.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(D + "Project1.dpr"));
  ASSERT_EQ(win.messages.shown.size(), 1u);
  EXPECT_EQ(win.messages.shown[0].text, "unit steps failed on Unit1.DFM");
  EXPECT_EQ(win.messages.shown[0].caption, "Error");
  const auto log = LogLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "[Error] Conversion stopped : unit steps failed on Unit1.DFM");
  EXPECT_FALSE(win.c().Visible("ProgressBar1"));
}

TEST_F(FolderPassTest, TheDestinationIsReadOnceAtTheStart) {
  // A destination edit changed while the pass runs moves nothing.
  ConvertFileFn inner = fake.Fn(win.c());
  const PassOutcome outcome = Convert_ProjectFolder(*win.w, S, [&](const std::string& input, bool sourceOnly) {
    inner(input, sourceOnly);
    win.c().SetText("ediDestDir", dir / "elsewhere/");
  });
  EXPECT_EQ(outcome, PassOutcome::Complete);
  EXPECT_TRUE(std::filesystem::exists(D + "VEXA_log.txt"));
  EXPECT_TRUE(std::filesystem::exists(D + "Project1.dpr"));
  EXPECT_TRUE(std::filesystem::exists(D + "notes.txt"));
}

TEST_F(FolderPassTest, CustomOnlyModeCopiesTheDelphiProject) {
  win.w->Context().K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = true;
  win.w->Context().K_VEXA_IDE_OUTPUT_FMX = false;
  win.c().SetChecked("cbOnlyCustomConv", true);
  EXPECT_EQ(Run(), PassOutcome::Complete);
  EXPECT_TRUE(std::filesystem::exists(D + "Project1.dproj"));
  // Without FMX output the .xfm form travels as it is, and no library unit.
  EXPECT_TRUE(std::filesystem::exists(D + "Other.xfm"));
  EXPECT_FALSE(std::filesystem::exists(D + "_Vexa_FM_Lib.pas"));
  const auto log = LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "MODE CUSTOM CONVERSION ONLY: ACTIVE"), log.end());
}

}  // namespace
}  // namespace vexa::app
