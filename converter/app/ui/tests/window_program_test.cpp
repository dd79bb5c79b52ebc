// The program's run modes: which environments show the window, the built
// Vexa ending by itself when there is no display, and the window host
// running the window through Qt's event loop until Exit.
#include <sys/wait.h>

#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "vexa/app/program.h"
#include "vexa/app/ui/qt_window_host.h"
#include "vexa/rtl/ini.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(RunMode, AWindowOnlyWhereAUserCanSeeIt) {
  using Env = std::optional<std::string>;
  struct Row {
    Env display, wayland, platform;
    bool window;
  };
  // clang-format off
  const Row rows[] = {
      {std::nullopt, std::nullopt, std::nullopt, false},
      {":0", std::nullopt, std::nullopt, true},
      {std::nullopt, "wayland-0", std::nullopt, true},
      {"", "", std::nullopt, false},
      {":0", std::nullopt, "offscreen", false},  // the test scripts' setting
      {std::nullopt, std::nullopt, "offscreen", false},
      {":0", std::nullopt, "minimal", false},
      {":0", std::nullopt, "xcb", true},
      {std::nullopt, std::nullopt, "vnc:size=800x600", true},
      {std::nullopt, std::nullopt, "offscreen:fontengine=freetype", false},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.display.value_or("-") + " " + r.wayland.value_or("-") + " " + r.platform.value_or("-"));
    ScopedEnv display("DISPLAY", r.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", r.wayland);
    ScopedEnv platform("QT_QPA_PLATFORM", r.platform);
    EXPECT_EQ(ShowsWindow(), r.window);
    ChooseQtPlatform();
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (r.window)
      EXPECT_EQ(chosen ? std::string(chosen) : "", r.platform.value_or(""));
    else
      EXPECT_TRUE(chosen && std::string(chosen).starts_with(r.platform.value_or("offscreen")));
  }
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Vexa started with the given environment settings; `timeout` only keeps a
// wrong decision from hanging the test run for ever.
int RunVexa(const TempDir& dir, const std::string& environment) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                              " XDG_CONFIG_HOME='" + dir / "cfg" + "' VEXA_DB_DIR='" + dir / "db" + "' timeout 840 '" +
                              std::string(VEXA_BIN_DIR) + "/Vexa' '" + dir / "proj" + "' > '" + dir / "output.txt" +
                              "' 2>&1 < /dev/null";
  return ExitCode(std::system(command.c_str()));
}

// One environment per test: each start-up is a whole run of the program.
class VexaWithoutDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(VexaWithoutDisplay, RunsStartUpConvertsThePairAndEndsWithExitCodeZero) {
  TempDir dir;
  testing::WriteFile(dir / "proj/Main.dfm", "object Form1: TForm1\r\n  Caption = 'Main'\r\nend\r\n");
  testing::WriteFile(dir / "proj/Main.pas", "unit Main;\r\ninterface\r\nimplementation\r\nend.\r\n");
  ASSERT_EQ(RunVexa(dir, GetParam()), 0) << ReadFile(dir / "output.txt");
  rtl::IniFile ini(dir / "cfg/VexaConverter/Vexa.Ini");
  EXPECT_EQ(ini.ReadString("Main", "LastSourceDir"), dir / "proj/");
  // Start-up wrote "Open", the conversion its last phase.
  EXPECT_EQ(ini.ReadString("Debug", "LastOperation"),
            "[BEGIN SOURCE] Convert File : " + dir / "proj/FireMonkey/Main.fmx");
  // No one at the window: the command line's pair was converted.
  EXPECT_TRUE(std::filesystem::exists(dir / "proj/FireMonkey/Main.fmx")) << ReadFile(dir / "output.txt");
  EXPECT_NE(ReadFile(dir / "proj/FireMonkey/VEXA_log.txt").find("Operation Complete"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Environments, VexaWithoutDisplay,
                         ::testing::Values("",                                        // nothing set
                                           "QT_QPA_PLATFORM=offscreen DISPLAY=:97"),  // the test scripts' way
                         [](const auto& info) { return info.index == 0 ? "NothingSet" : "OffscreenWithDisplay"; });

TEST_F(ViewTest, TheWindowHostRunsTheWindowUntilExit) {
  int argc = 1;
  char name[] = "Vexa";
  char* argv[] = {name, nullptr};
  QtWindowHost host(argc, argv);
  TfrmVexaMain w(WindowEnvironment{.messages = host.Messages(),
                                   .pump = host.Pump(),
                                   .desktop = host.Desktop(),
                                   .programFolder = dir / "prog",
                                   .commandLine = {dir / "proj"}});
  w.hooks.showWindow = [&host] { host.Show(); };
  host.Attach(w);
  w.FormCreate();
  ASSERT_NE(host.View(), nullptr);
  EXPECT_TRUE(host.View()->isVisible());
  EXPECT_EQ(host.View()->ControlWidget("ediDir_Partenza")->property("text").toString().toStdString(), dir / "proj/");

  // Once the loop runs, the user picks Exit; a box nobody expects is closed
  // (and fails the test) instead of waiting for ever.
  std::vector<std::string> unexpected;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      unexpected.push_back(box->windowTitle().toStdString());
      box->close();
    }
  });
  guard.start(50);
  QTimer::singleShot(0, [&] {
    QListWidget* list = host.View()->PageList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
  });
  EXPECT_EQ(host.Run(w), kExitOk);
  EXPECT_TRUE(unexpected.empty());
  EXPECT_EQ(w.State(), WindowState::Closed);
  EXPECT_FALSE(host.View()->isVisible());
  EXPECT_EQ(rtl::IniFile(dir / "cfg/VexaConverter/Vexa.Ini").ReadString("Main", "LastSourceDir"), dir / "proj/");
}

}  // namespace
}  // namespace vexa::app::gui
