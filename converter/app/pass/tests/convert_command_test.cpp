// The Convert command: its option checks, the rule-data stop, the context it
// sets, its folder checks (a destination that is the source by another name
// included), the locked window and the way back to idle.
#include "vexa/app/convert_command.h"

#include <gtest/gtest.h>

#include <functional>

#include "pass_test_support.h"
#include "vexa/app/window_controls.h"
#include "vexa/rtl/ini.h"
#include "vexa/rtl/text.h"

namespace vexa::app {
namespace {

using namespace pass_test;

class ConvertCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(S + "Main.dfm", "object frmMain: TfrmMain\r\nend\r\n");
    WriteFile(S + "Main.pas", "unit Main;\r\nend.\r\n");
    c().SetText("ediDir_Partenza", S);
    c().SetText("ediDestDir", D);
  }
  ui::OptionControls& c() { return started.win.c(); }
  TfrmVexaMain& w() { return *started.win.w; }
  void Convert() { btnConvertFMClick(w(), fake.Fn(c())); }
  std::vector<std::string> Texts() const { return started.win.Texts(); }

  StartedWindow started;
  TempDir dir;
  std::string S = dir / "src/";
  std::string D = dir / "out/";
  FakeConverter fake;
};

TEST_F(ConvertCommandTest, OptionChecks) {
  struct Row {
    const char* what;
    std::function<void(ui::OptionControls&)> set;
    const char* message;  // nullptr: the pass runs
  };
  // clang-format off
  const Row rows[] = {
      {"start options", [](ui::OptionControls&) {}, nullptr},
      {"no mode", [](ui::OptionControls& o) { o.SetChecked("cbConvert_FireMonkey", false); },
       kNoConversionType.data()},
      {"report only", [](ui::OptionControls& o) { o.SetChecked("cbAbilReport_QR_To_FR", true); }, nullptr},
      {"custom only", [](ui::OptionControls& o) { o.SetChecked("cbOnlyCustomConv", true); }, nullptr},
      {"iPad with XE3",
       [](ui::OptionControls& o) {
         o.SetChecked("rb_Convert_To_XE3", true);
         o.SetChecked("cbStyle_IPAD", true);
       },
       kIpadTarget.data()},
      {"iPad with XE4",
       [](ui::OptionControls& o) {
         o.SetChecked("rb_Convert_To_XE4", true);
         o.SetChecked("cbStyle_IPAD", true);
       },
       nullptr},
      {"iPad with RIO", [](ui::OptionControls& o) { o.SetChecked("cbStyle_IPAD", true); }, nullptr},
      {"pack with VCL",
       [](ui::OptionControls& o) {
         o.SetChecked("cbConvert_VCL2VCL", true);
         o.SetChecked("cbUseVexaPackComponents", true);
       },
       kPackWithVcl.data()},
      {"iPad with VCL, set past the interlocks",
       [](ui::OptionControls& o) {
         o.SetChecked("cbStyle_IPAD", true);
         o.SetTag("cbConvert_VCL2VCL", -1);  // its handler held off
         o.SetChecked("cbConvert_VCL2VCL", true);
         o.SetTag("cbConvert_VCL2VCL", 0);
         o.SetChecked("cbUseVexaPackComponents", false);
       },
       kMobileWithVcl.data()},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    StartedWindow fresh;
    fresh.win.c().SetText("ediDir_Partenza", S);
    fresh.win.c().SetText("ediDestDir", D);
    r.set(fresh.win.c());
    FakeConverter converter;
    btnConvertFMClick(*fresh.win.w, converter.Fn(fresh.win.c()));
    if (r.message) {
      ASSERT_EQ(fresh.win.Texts(), std::vector<std::string>{r.message});
      EXPECT_EQ(fresh.win.messages.shown[0].caption, "Warning");
      EXPECT_EQ(fresh.win.messages.shown[0].icon, ui::MessageIcon::Warning);
      EXPECT_TRUE(converter.calls.empty());
      EXPECT_EQ(fresh.win.messages.beeps, 0);
    } else {
      EXPECT_EQ(fresh.win.Texts(), std::vector<std::string>{});
      EXPECT_EQ(converter.calls.size(), 1u);
      EXPECT_EQ(fresh.win.messages.beeps, 1);
    }
  }
}

TEST_F(ConvertCommandTest, WithoutRuleDataTheWindowCloses) {
  StartedWindow bare({}, /*ruleData=*/false);
  bare.win.c().SetText("ediDir_Partenza", S);
  bare.win.c().SetText("ediDestDir", D);
  FakeConverter converter;
  btnConvertFMClick(*bare.win.w, converter.Fn(bare.win.c()));
  EXPECT_EQ(bare.win.Texts(), std::vector<std::string>{std::string(kStructureTableMissing)});
  EXPECT_EQ(bare.win.w->State(), WindowState::Closed);
  EXPECT_TRUE(converter.calls.empty());
}

TEST_F(ConvertCommandTest, FolderChecks) {
  std::filesystem::create_directories(dir / "parent/child");
  std::filesystem::create_symlink(dir / "src", dir / "alias");
  struct Row {
    std::string source, destination;
    const char* message;  // nullptr: the pass runs
    std::string sourceAfter, destinationAfter;
  };
  const std::string src = dir / "src";
  // clang-format off
  const Row rows[] = {
      {"   ", D, kNoSourcePath.data(), "", D},
      {S, " ", kNoDestinationPath.data(), S, ""},
      {"  " + S + " ", " " + S, kSameFolders.data(), S, S},
      {S, src, kSameFolders.data(), S, src},                                   // trailing separator
      {S, src + "/.", kSameFolders.data(), S, src + "/."},                     // "."
      {S, dir / "parent/../src/", kSameFolders.data(), S, dir / "parent/../src/"},  // ".."
      {S, dir / "alias/", kSameFolders.data(), S, dir / "alias/"},             // a symbolic link
      {S, "  " + D, nullptr, S, D},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE("[" + r.source + "] -> [" + r.destination + "]");
    StartedWindow fresh;
    fresh.win.c().SetText("ediDir_Partenza", r.source);
    fresh.win.c().SetText("ediDestDir", r.destination);
    const auto before = Snapshot(S);
    FakeConverter converter;
    btnConvertFMClick(*fresh.win.w, converter.Fn(fresh.win.c()));
    EXPECT_EQ(fresh.win.c().Text("ediDir_Partenza"), r.sourceAfter);
    EXPECT_EQ(fresh.win.c().Text("ediDestDir"), r.destinationAfter);
    if (r.message) {
      EXPECT_EQ(fresh.win.Texts(), std::vector<std::string>{r.message});
      EXPECT_TRUE(converter.calls.empty());
      EXPECT_EQ(Snapshot(S), before);
    } else {
      EXPECT_EQ(fresh.win.Texts(), std::vector<std::string>{});
      EXPECT_EQ(converter.calls.size(), 1u);
    }
  }
}

TEST_F(ConvertCommandTest, ContextAndCompletionStatus) {
  struct Row {
    const char* radio;
    std::vector<const char*> boxes;
    const char* code;
    bool fmx, vcl;
    const char* status;
  };
  // clang-format off
  const Row rows[] = {
      {"rb_Convert_To_XE103_RIO", {}, "DX103", true, false, "FireMonkey migration completed"},
      {"rb_Convert_To_XE10", {}, "DX11", true, false, "FireMonkey migration completed"},
      {"rb_Convert_To_XE11", {}, "DX11", true, false, "FireMonkey migration completed"},
      {"rb_Convert_To_XE9", {}, "DX10", true, false, "FireMonkey migration completed"},
      {"rb_Convert_To_XE2", {}, "XE2", true, false, "FireMonkey migration completed"},
      {"rb_Convert_To_XE8", {"cbConvert_VCL2VCL"}, "XE8", true, true, "VCL migration completed"},
      {"rb_Convert_To_XE5", {"cbAbilReport_QR_To_FR"}, "XE5", false, false, "Report conversion completed"},
      {"rb_Convert_To_XE6", {"cbOnlyCustomConv"}, "XE6", false, false, "Conversion completed"},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.radio);
    StartedWindow fresh;
    auto& o = fresh.win.c();
    o.SetText("ediDir_Partenza", S);
    o.SetText("ediDestDir", D);
    o.SetChecked(r.radio, true);
    for (const char* box : r.boxes) o.SetChecked(box, true);
    FakeConverter converter;
    btnConvertFMClick(*fresh.win.w, converter.Fn(o));
    const auto& ctx = fresh.win.w->Context();
    EXPECT_EQ(ctx.K_VEXA_IDE_OUTPUT, r.code);
    EXPECT_EQ(ctx.K_VEXA_IDE_OUTPUT_FMX, r.fmx);
    EXPECT_EQ(ctx.K_VEXA_IDE_OUTPUT_VCL, r.vcl);
    EXPECT_EQ(ctx.K_VEXA_IDE_OUTPUT_IOS_STYLE_TBUTTON, o.Text("cbMobile_Style_Tbutton"));
    EXPECT_EQ(o.Caption("lblInfoImage"), r.status);
  }
}

// With tablet output the Delphi project gets the mobile template of the
// target from XE4 on and the C++ project from XE6 to XE8, which ends with the
// note that the units must be added by hand. Without tablet output, or at a
// target without C++ templates, the copied projects stay.
TEST_F(ConvertCommandTest, MobileTemplatesByTarget) {
  struct Row {
    const char* radio;
    bool tablet;
    bool delphi, cpp;
  };
  // clang-format off
  const Row rows[] = {
      {"rb_Convert_To_XE8", true, true, true},   {"rb_Convert_To_XE6", true, true, true},
      {"rb_Convert_To_XE5", true, true, false},  {"rb_Convert_To_XE103_RIO", true, true, false},
      {"rb_Convert_To_XE8", false, false, false},
  };
  // clang-format on
  const std::string userCbproj =
      "<Project>\r\n    <CppCompile Include=\"Unit1.cpp\">\r\n    </CppCompile>\r\n</Project>\r\n";
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.radio) + (r.tablet ? " tablet" : ""));
    StartedWindow fresh;
    TempDir folders;
    const std::string src = folders / "src/", out = folders / "out/";
    WriteFile(src + "Main.dfm", "object frmMain: TfrmMain\r\nend\r\n");
    WriteFile(src + "Main.pas", "unit Main;\r\nend.\r\n");
    WriteFile(src + "Project1.dpr", kDpr);
    WriteFile(src + "Project1.cbproj", userCbproj);
    WriteFile(src + "Project1.cpp", "#include <vcl.h>\r\n#include <tchar.h>\r\n");
    auto& o = fresh.win.c();
    o.SetText("ediDir_Partenza", src);
    o.SetText("ediDestDir", out);
    o.SetChecked(r.radio, true);
    o.SetChecked("cbStyle_IPAD", r.tablet);
    FakeConverter converter;
    btnConvertFMClick(*fresh.win.w, converter.Fn(o));

    const std::string dproj = out + "Project1.dproj";
    EXPECT_EQ(std::filesystem::exists(dproj), r.delphi);
    if (r.delphi) {
      EXPECT_NE(ReadFile(dproj).find("<MainSource>Project1.dpr</MainSource>"), std::string::npos);
    }
    const std::string cbproj = ReadFile(out + "Project1.cbproj");
    EXPECT_EQ(cbproj.find("<BCC_PCHName_Clang>Project1PCH1.h</BCC_PCHName_Clang>") != std::string::npos, r.cpp);
    EXPECT_EQ(cbproj.find("Unit1.cpp") == std::string::npos, r.cpp);
    EXPECT_EQ(std::filesystem::exists(out + "Project1PCH1.h"), r.cpp);
    EXPECT_EQ(ReadFile(out + "Project1.cpp").find("// VEXA : #include <tchar.h>") != std::string::npos, r.cpp);
    const std::vector<std::string> note = {std::string(kMobileCppNote)};
    EXPECT_EQ(fresh.win.Texts(), r.cpp ? note : std::vector<std::string>{});
    if (r.cpp) {
      EXPECT_EQ(fresh.win.messages.shown[0].caption, "Note");
    }
  }
}

TEST_F(ConvertCommandTest, LocksTheWindowWhileThePassRunsAndWritesTheBreadcrumb) {
  bool lockedDuringPass = false;
  std::string breadcrumb;
  ConvertFileFn inner = fake.Fn(c());
  btnConvertFMClick(w(), [&](const std::string& input, bool sourceOnly) {
    lockedDuringPass =
        !c().Enabled("btnConvertFM") && !c().Enabled("AdvPolyPager") && w().IsBusy() && !w().FormCloseQuery();
    breadcrumb = rtl::IniFile(w().SettingsFile()).ReadString("Debug", "LastOperation");
    inner(input, sourceOnly);
  });
  EXPECT_TRUE(lockedDuringPass);
  EXPECT_EQ(breadcrumb, "StartConvert");
  EXPECT_TRUE(c().Enabled("btnConvertFM"));
  EXPECT_TRUE(c().Enabled("AdvPolyPager"));
  EXPECT_FALSE(w().IsBusy());
  EXPECT_EQ(started.win.messages.beeps, 1);
  EXPECT_EQ(started.win.w->Context().iNumFileElaborati, 0);  // the fake raises nothing
  EXPECT_TRUE(std::filesystem::exists(D + "VEXA_log.txt"));
}

TEST_F(ConvertCommandTest, AfterAnExceptionTheWindowIsIdleAndTheLogSaved) {
  fake.throwAt = "Main.dfm";
  Convert();
  EXPECT_TRUE(c().Enabled("btnConvertFM"));
  EXPECT_TRUE(c().Enabled("AdvPolyPager"));
  EXPECT_TRUE(c().Enabled("ediDestDir"));
  EXPECT_FALSE(w().IsBusy());
  EXPECT_FALSE(c().Visible("ProgressBar1"));
  EXPECT_EQ(Texts(), std::vector<std::string>{"unit steps failed on Main.dfm"});
  EXPECT_TRUE(std::filesystem::exists(D + "VEXA_log.txt"));
  const auto& desktop = started.win.desktop.calls;
  ASSERT_GE(desktop.size(), 2u);
  EXPECT_EQ(desktop.back().what, "NormalCursor");
}

// The window after a real pass of the engine over a project: the heading,
// the last file converted and the destination's size.
struct ShownPass {
  std::string heading;
  std::string file;
  int destinationKB = 0;
  int sourceKB = 0;
};
ShownPass Shown(TfrmVexaMain& w) {
  return {w.Controls().Caption("lblInfoImage"), w.Controls().Caption("lblFile"),
          w.Controls().State(kChartFireMonkeyBar).position, w.Controls().State(kChartVclBar).position};
}

// A pass that does not complete says so, and shows nothing of the pass
// before it: not its file, not its destination's size. The sound still
// ends it.
TEST_F(ConvertCommandTest, APassThatDoesNotCompleteSaysSoAndShowsNothingOfTheLastOne) {
  struct Row {
    const char* what;
    std::function<void(const std::string& source, const std::string& destination, FakeConverter&)> spoil;
    std::string_view heading;
    std::string box;  // how the first box begins
  };
  // clang-format off
  const Row rows[] = {
      {"no form file", [](const std::string& s, const std::string&, FakeConverter&) {
         std::filesystem::remove(s + "Main.dfm"); },
       kStatusNoFormFile, std::string(kNoFormFileMessage)},
      {"a unit fails", [](const std::string&, const std::string&, FakeConverter& f) { f.throwAt = "Main.dfm"; },
       kStatusFailed, "unit steps failed on Main.dfm"},
      {"a project file cannot be copied", [](const std::string& s, const std::string& d, FakeConverter&) {
         WriteFile(s + "Project1.dpr", kDpr);
         std::filesystem::create_directories(d + "Project1.dpr/taken");
       },
       kStatusCopyFailed, "Copy error"},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    StartedWindow fresh;
    TempDir project;
    const std::string source = project / "src/";
    const std::string destination = project / "out/";
    WriteFile(source + "Main.dfm", "object frmMain: TfrmMain\r\n  Caption = 'Main'\r\nend\r\n");
    WriteFile(source + "Main.pas",
              "unit Main;\r\ninterface\r\nimplementation\r\n// " + std::string(8192, 'n') + "\r\nend.\r\n");
    TfrmVexaMain& window = *fresh.win.w;
    window.Controls().SetText("ediDir_Partenza", source);
    window.Controls().SetText("ediDestDir", destination);
    btnConvertFMClick(window, EngineConvertFile(window.Services()));
    const ShownPass done = Shown(window);
    ASSERT_EQ(done.heading, "FireMonkey migration completed") << rtl::Join(fresh.win.Texts(), "\n");
    ASSERT_EQ(done.file, source + "Main.dfm");
    ASSERT_GE(done.destinationKB, 8);

    FakeConverter converter;
    r.spoil(source, destination, converter);
    fresh.win.messages.shown.clear();
    btnConvertFMClick(window, converter.Fn(window.Controls()));
    const ShownPass failed = Shown(window);
    EXPECT_EQ(failed.heading, r.heading);
    EXPECT_EQ(failed.file, "");
    EXPECT_EQ(failed.destinationKB, 0);
    EXPECT_EQ(failed.sourceKB, done.sourceKB) << "the source is the same";
    ASSERT_FALSE(fresh.win.messages.shown.empty());
    EXPECT_TRUE(fresh.win.messages.shown[0].text.starts_with(r.box)) << fresh.win.messages.shown[0].text;
    EXPECT_EQ(fresh.win.messages.beeps, 2);
  }
}

// Choosing another source puts the window back to where it waits for a
// pass: the chart compares the new source with nothing yet.
TEST_F(ConvertCommandTest, ANewSourceShowsNothingOfThePassBefore) {
  btnConvertFMClick(w(), EngineConvertFile(w().Services()));
  ASSERT_EQ(Shown(w()).heading, "FireMonkey migration completed");
  ASSERT_FALSE(Shown(w()).file.empty());

  const std::string other = dir / "other/";
  WriteFile(other + "Big.pas", std::string(5 * 1024, 'b'));
  w().SetChartBar(kChartFireMonkeyBar, 7);
  c().SetText("ediDir_Partenza", other);
  const ShownPass shown = Shown(w());
  EXPECT_EQ(shown.heading, "Select directory and press Convert");
  EXPECT_EQ(shown.file, "");
  EXPECT_EQ(shown.destinationKB, 0);
  EXPECT_EQ(shown.sourceKB, 5);
}

TEST_F(ConvertCommandTest, TheSourceCannotChangeWhileThePassRuns) {
  std::vector<bool> enabled;
  ConvertFileFn inner = fake.Fn(c());
  btnConvertFMClick(w(), [&](const std::string& input, bool sourceOnly) {
    enabled = {c().Enabled("ediDir_Partenza"), c().Enabled("SpeedButton1")};
    inner(input, sourceOnly);
  });
  EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
  EXPECT_TRUE(c().Enabled("ediDir_Partenza"));
  EXPECT_TRUE(c().Enabled("SpeedButton1"));
}

}  // namespace
}  // namespace vexa::app
