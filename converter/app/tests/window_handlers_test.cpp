// The small handlers of the main window: folder pickers, openers, links,
// the size chart, the page change and Exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "vexa/app/folder_size.h"
#include "vexa/app/main_window.h"
#include "vexa/app/window_controls.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app {
namespace {

using Call = RecordingDesktopServices::Call;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

struct Window {
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  RecordingDesktopServices desktop;
  TfrmVexaMain w{
      WindowEnvironment{.messages = messages, .pump = pump, .desktop = desktop, .programFolder = "/opt/vexa/"}};
  ui::OptionControls& c = w.Controls();
};

TEST(FolderPickers, StartInTheEditsFolderAndTakeTheChoice) {
  struct Row {
    const char* button;
    const char* edit;
    const char* text;
    std::optional<std::string> answer;
    const char* start;      // where the dialog starts
    const char* afterward;  // the edit's text afterwards
  };
  // clang-format off
  const Row rows[] = {
      {"SpeedButton1", "ediDir_Partenza", "", "/home/u/proj", "", "/home/u/proj"},
      {"SpeedButton1", "ediDir_Partenza", "/home/u/a/b/", std::nullopt, "/home/u/a/b/", "/home/u/a/b/"},
      {"AdvGlowButton1", "ediDestDir", "/home/u/out", "/srv/x/", "/home/u/", "/srv/x/"},
      {"AdvGlowButton1", "ediDestDir", "\\home\\u\\out\\sub", "/y", "/home/u/out/", "/y"},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.button) + " " + r.text);
    Window win;
    win.c.SetText(r.edit, r.text);
    win.desktop.ScriptFolder(r.answer);
    win.c.Click(r.button);
    EXPECT_EQ(win.desktop.calls, (std::vector<Call>{{"BrowseFolder", r.start}}));
    EXPECT_EQ(win.c.Text(r.edit), r.afterward);
  }
}

TEST(Openers, FoldersLinksAndTheLogGoThroughTheDesktop) {
  Window win;
  win.c.SetText("ediDir_Partenza", "  /p/src; rm -rf ~/  ");
  win.c.SetText("ediDestDir", "/p/out");
  win.w.ediDir_PartenzaDblClick();
  win.w.ediDestDirDblClick();
  win.c.Click("Label15");
  win.c.Click("Label26");
  win.c.Click("AdvGlowButton2");
  const std::vector<Call> expected = {
      {"BusyCursor", ""},
      {"OpenFolder", "/p/src; rm -rf ~/"},
      {"NormalCursor", ""},
      {"BusyCursor", ""},
      {"OpenFolder", "/p/out"},
      {"NormalCursor", ""},
      {"BusyCursor", ""},
      {"OpenUrl", win.w.links.webSite},
      {"NormalCursor", ""},
      {"BusyCursor", ""},
      {"OpenUrl", win.w.links.questionsPage},
      {"NormalCursor", ""},
      {"OpenDocument", "/p/out/VEXA_log.txt"},
  };
  EXPECT_EQ(win.desktop.calls, expected);
  EXPECT_EQ(win.pump.calls, 4);  // pending messages after each open but the log's
  EXPECT_EQ(win.c.Caption("Label15"), win.w.links.webSite);
  EXPECT_TRUE(win.messages.shown.empty());
}

TEST(Openers, ALogThatNothingCouldOpenIsReported) {
  Window win;
  win.c.SetText("ediDestDir", "/p/out");
  win.desktop.documentFailure = "no program could open it";
  win.c.Click("AdvGlowButton2");
  ASSERT_EQ(win.messages.shown.size(), 1u);
  EXPECT_EQ(win.messages.shown[0].text, "Cannot open /p/out/VEXA_log.txt: no program could open it");
  EXPECT_EQ(win.messages.shown[0].caption, "Warning");
  EXPECT_EQ(win.messages.shown[0].icon, ui::MessageIcon::Warning);
}

TEST(PageChange, DestinationLabelFollowsTheFireMonkeyBox) {
  Window win;
  win.c.SetChecked("cbConvert_FireMonkey", false);
  win.c.SetText("AdvPolyPager", "Options");
  EXPECT_EQ(win.c.Caption("lblDest_Info"), "Destination directory");
  win.c.SetChecked("cbConvert_FireMonkey", true);
  win.c.SetText("AdvPolyPager", "Convert");
  EXPECT_EQ(win.c.Caption("lblDest_Info"), "Destination directory ( FireMonkey Project )");
}

TEST(Exit, ClosesTheWindowUnlessItIsBusy) {
  Window win;
  int closed = 0;
  win.w.hooks.closed = [&] { ++closed; };
  {
    auto busy = win.w.Busy({"btnConvertFM"});
    EXPECT_FALSE(win.c.Enabled("btnConvertFM"));
    win.w.ImageItem_EXITItemSelect();
    EXPECT_EQ(win.w.State(), WindowState::Constructed);
  }
  EXPECT_TRUE(win.c.Enabled("btnConvertFM"));
  win.c.SetTag("lblInfoImage", -1);  // the service exchange handles messages
  EXPECT_FALSE(win.w.Close());
  win.c.SetTag("lblInfoImage", 0);
  win.w.ImageItem_EXITItemSelect();
  EXPECT_EQ(win.w.State(), WindowState::Closed);
  EXPECT_EQ(closed, 1);
}

TEST(Hooks, ButtonsOfLaterPartsRunTheirHooksAndNothingWithout) {
  Window win;
  for (const char* button : {"btnConvertFM", "AdvGlowButton_IMP_C", "AdvGlowButton3_EXP"}) win.c.Click(button);
  std::vector<std::string> ran;
  win.w.hooks.convertProject = [&] { ran.push_back("convert"); };
  win.w.hooks.importExchangeFile = [&] { ran.push_back("import"); };
  win.w.hooks.exportExchangeFile = [&] { ran.push_back("export"); };
  for (const char* button : {"btnConvertFM", "AdvGlowButton_IMP_C", "AdvGlowButton3_EXP"}) win.c.Click(button);
  EXPECT_EQ(ran, (std::vector<std::string>{"convert", "import", "export"}));
}

// ------------------------------------------------------------ size chart

class SizeChart : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted: the six source kinds in any case, hidden files too.
    WriteFile(dir / "Main.pas", std::string(1000, 'x'));
    WriteFile(dir / "MAIN.DFM", std::string(2000, 'x'));
    WriteFile(dir / "unit.h", std::string(100, 'x'));
    WriteFile(dir / "unit.Cpp", std::string(300, 'x'));
    WriteFile(dir / "proj.dpr", std::string(24, 'x'));
    WriteFile(dir / ".hidden.fmx", std::string(1000, 'x'));
    // Not counted.
    WriteFile(dir / "logo.png", std::string(50000, 'x'));
    WriteFile(dir / "proj.dproj", std::string(50000, 'x'));
    WriteFile(dir / "README", std::string(50000, 'x'));
    WriteFile(dir / "sub.pas/inner.pas", std::string(50000, 'x'));  // a folder named like a unit
  }
  TempDir dir;
};

TEST_F(SizeChart, CountsOnlySourceFilesOfTheFolderItself) {
  EXPECT_EQ(Folder_SizeKB(dir / "*.*"), 4424 / 1024);
  EXPECT_EQ(Folder_SizeKB(dir / "*.pas"), 0);  // 1000 bytes
  EXPECT_EQ(Folder_SizeKB(dir / "missing/*.*"), 0);
}

// The tracker a pass keeps for its destination gives the same sum, and
// follows the files this program writes, replaces and deletes.
TEST_F(SizeChart, TrackerFollowsTheFilesAsTheyChange) {
  rtl::FolderCache cache;
  FolderSizeTracker tracker(dir.path());
  cache.onFileChanged = [&](const std::string& path) { tracker.FileChanged(path); };
  EXPECT_EQ(tracker.KB(), Folder_SizeKB(dir / "*.*"));
  rtl::WriteFileBytes(dir / "New.fmx", std::string(3000, 'x'));
  rtl::WriteFileBytes(dir / "Main.pas", std::string(10, 'x'));  // was 1000 bytes
  rtl::WriteFileBytes(dir / "logo2.png", std::string(9000, 'x'));
  ASSERT_TRUE(rtl::DeleteFileIfExists(dir / "unit.h"));
  EXPECT_EQ(tracker.KB(), Folder_SizeKB(dir / "*.*"));
  EXPECT_EQ(tracker.KB(), (2000 + 300 + 24 + 1000 + 3000 + 10) / 1024);
}

TEST_F(SizeChart, SourceEditChangeShowsTheChart) {
  Window win;
  EXPECT_FALSE(win.c.Visible("Chart1"));
  win.c.SetText("ediDir_Partenza", dir.path());
  EXPECT_TRUE(win.c.Visible("Chart1"));
  EXPECT_EQ(win.c.State(kChartVclBar).position, 4);
  WriteFile(dir / "More.pas", std::string(4096, 'x'));
  win.c.SetText("ediDir_Partenza", dir / ".");
  EXPECT_EQ(win.c.State(kChartVclBar).position, 8);
  EXPECT_EQ(win.c.State(kChartFireMonkeyBar).position, 0);
}

TEST_F(SizeChart, FoldersPastTwoGigabytesDoNotWrap) {
  // A sparse file: no disk space is used.
  const std::string big = dir / "Huge.pas";
  WriteFile(big, "");
  ASSERT_EQ(::truncate(big.c_str(), 3LL << 30), 0);
  EXPECT_EQ(Folder_SizeKB(dir / "*.*"), (3LL << 20) + 4424 / 1024);
  Window win;
  win.w.SetChartBar(kChartVclBar, 5'000'000'000LL);  // past what the bar holds: capped, not negative
  EXPECT_GT(win.c.State(kChartVclBar).position, 0);
}

}  // namespace
}  // namespace vexa::app
