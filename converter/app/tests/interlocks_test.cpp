// The option controls of the main window: start states, the interlocks
// between the mode boxes and the target radios, and a walk over every state
// the interlocks can reach.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "vexa/app/main_window.h"
#include "vexa/app/window_controls.h"

namespace vexa::app {
namespace {

using ui::ControlKind;
using Set = std::set<std::string>;

// A window in its start states; nothing of start-up runs.
struct Window {
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  RecordingDesktopServices desktop;
  TfrmVexaMain w{
      WindowEnvironment{.messages = messages, .pump = pump, .desktop = desktop, .programFolder = "/opt/vexa/"}};
  ui::OptionControls& c = w.Controls();
};

// Checked state of every check box and radio button.
std::map<std::string, bool> CheckedStates(const ui::OptionControls& c) {
  std::map<std::string, bool> states;
  for (const auto& name : c.Names()) {
    auto kind = c.State(name).kind;
    if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton) states[name] = c.Checked(name);
  }
  return states;
}

void Diff(const std::map<std::string, bool>& before, const std::map<std::string, bool>& after, Set& checked,
          Set& unchecked) {
  for (const auto& [name, was] : before) {
    bool now = after.at(name);
    if (!was && now) checked.insert(name);
    if (was && !now) unchecked.insert(name);
  }
}

// ------------------------------------------------------------ start states

TEST(StartStates, ControlsAsTheUserMeetsThem) {
  Window win;
  struct Row {
    const char* name;
    const char* caption;
    bool checked, enabled, visible;
  };
  // clang-format off
  const Row rows[] = {
      {"cbConvert_FireMonkey", "VCL to FireMonkey ( more of 200 components )", true, true, true},
      {"cbConvert_VCL2VCL", "VCL To Native VCL", false, true, true},
      {"cbOnlyCustomConv_3Party_anche", "Add support for third-party components ( like \"VCL To Native VCL\" )", true,
       true, true},
      {"cbStyle_IPAD", "Convert Dephi VCL application to XE5>Berlin Tablet iPad/Android (FMX) ", false, true, true},
      {"cbConvert_TMS_iCL_IOS", "Use TMS iCL iOS V. 1.6.0 Native Components ( Mix FMX-iCL support ) ", false, true,
       true},
      {"cbMetroStyle", "Windows 8 Style", false, false, true},
      {"cbUpdateSourceCode", "Update source code not compatible with FireMonkey  - Delphi and C++", true, true, true},
      {"cbUseVexaPackComponents", "Active Vexa Pack components ( TImageButton, TImageSpeedButton ...)", false, true,
       true},
      {"cbCreateClassBeforeAfter", "Create a Class Analizer files for every files (Before and After conversion)",
       true, true, true},
      {"cbAdd_PNG_Button", "PNG Button / ImageList", true, true, true},
      {"cbCustomConversion_Attiva", "Active", false, true, true},
      {"cbDatabaseConv", "BDE To FireDac ( AnyDac )", false, false, false},
      {"rbConv_Grid_TStringGrid", "Embarcadero TStringGrid", true, true, true},
      {"rbConv_Grid_IP_WWWDATAGRID", "IP TwwDataGrid", false, true, true},
      {"rb_Convert_To_XE2", "XE2", false, true, false},
      {"rb_Convert_To_XE9", "DX10", false, true, false},
      {"rb_Convert_To_XE11", "TOKYO", false, true, true},
      {"rb_Convert_To_XE103_RIO", "RIO / 12.x", true, true, true},
      {"lblInfoImage", "Vexa", false, true, true},
      {"Label1", "Blog and Info", false, true, true},
      {"btnConvertFM", "&Convert project", false, true, true},
      {"ProgressBar1", "", false, true, false},
      {"Chart1", "", false, true, false},
      {"BitBtn2", "Elabora File", false, false, false},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(win.c.Caption(r.name), r.caption);
    EXPECT_EQ(win.c.Checked(r.name), r.checked);
    EXPECT_EQ(win.c.Enabled(r.name), r.enabled);
    EXPECT_EQ(win.c.Visible(r.name), r.visible);
  }
  EXPECT_EQ(win.c.Tag("lblInfoImage"), 0);
  EXPECT_EQ(win.c.Text("cbMobile_Style_Tbutton"), "toolbutton");
  EXPECT_EQ(win.c.State("cbMobile_Style_Tbutton").items,
            (std::vector<std::string>{"", "speedbuttonstyle", "toolbutton", "donetoolbutton"}));
  EXPECT_EQ(win.c.Text("cbMobile_Designer_Orientation"), "Landscape ");
  EXPECT_EQ(win.c.Text("AdvPolyPager"), "Convert");
  EXPECT_EQ(CheckedTargetCode(win.c), "DX103");
  EXPECT_EQ(Hint("cbActiveTImageDentroButton"), "Use TImage inside Button/SpeedButton... components");
  EXPECT_EQ(Hint("cbUseVexaPackComponents"), "you must install the \"Vexa Pack\" package to use this option");
  EXPECT_EQ(Hint("cbConvert_FireMonkey"), "");
}

TEST(StartStates, EveryOptionBoxIsEnabledButTheWindows8AndDatabaseBoxes) {
  Window win;
  for (const ControlEntry& s : MainWindowControls()) {
    if (s.kind != ControlKind::CheckBox && s.kind != ControlKind::RadioButton) continue;
    bool expected = s.name != "cbMetroStyle" && s.name != "cbDatabaseConv";
    EXPECT_EQ(win.c.Enabled(s.name), expected) << s.name;
  }
  int targets = 0;
  for (const TargetRadio& r : TargetRadios()) targets += win.c.Checked(r.name);
  EXPECT_EQ(targets, 1);
}

TEST(StartStates, TheTableHoldsEveryControlTheEngineReads) {
  ui::OptionControls fromTable;
  AddMainWindowControls(fromTable);
  ui::OptionControls engine;
  ui::AddEngineControls(engine);
  for (const auto& name : engine.Names()) {
    ASSERT_TRUE(fromTable.Has(name)) << name;
    EXPECT_EQ(fromTable.State(name).kind, engine.State(name).kind) << name;
    EXPECT_EQ(fromTable.State(name).group, engine.State(name).group) << name;
  }
}

// ------------------------------------------------------------ one click

struct ClickCase {
  const char* name;
  std::vector<std::pair<std::string, bool>> clicks;  // control, state set
  Set checked;                                       // boxes checked afterwards (that were not)
  Set unchecked;                                     // boxes unchecked by it
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class OneClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(OneClick, FromTheStartStates) {
  const ClickCase& tc = GetParam();
  Window win;
  auto before = CheckedStates(win.c);
  for (const auto& [control, state] : tc.clicks) win.c.SetChecked(control, state);
  Set checked, unchecked;
  Diff(before, CheckedStates(win.c), checked, unchecked);
  EXPECT_EQ(checked, tc.checked);
  EXPECT_EQ(unchecked, tc.unchecked);
  EXPECT_EQ(win.c.Tag("cbConvert_FireMonkey"), 0);
  EXPECT_EQ(win.c.Tag("cbConvert_VCL2VCL"), 0);
}

// The net effect of one click from the start states, and the edge cases
// that need more than one.
// clang-format off
const ClickCase kClickCases[] = {
    {"CheckVclToVcl", {{"cbConvert_VCL2VCL", true}}, {"cbConvert_VCL2VCL"}, {"cbConvert_FireMonkey"}},
    {"VclToVclAndBack", {{"cbConvert_VCL2VCL", true}, {"cbConvert_FireMonkey", true}}, {}, {}},
    {"UncheckFireMonkey", {{"cbConvert_FireMonkey", false}}, {}, {"cbConvert_FireMonkey"}},
    {"CheckCustomOnly",
     {{"cbOnlyCustomConv", true}},
     {"cbOnlyCustomConv", "cbCustomConversion_Attiva"},
     {"cbConvert_FireMonkey", "cbUpdateSourceCode"}},
    {"CustomOnlyOffRestoresNothing",
     {{"cbOnlyCustomConv", true}, {"cbOnlyCustomConv", false}},
     {"cbCustomConversion_Attiva"},
     {"cbConvert_FireMonkey", "cbUpdateSourceCode"}},
    {"CheckReport", {{"cbAbilReport_QR_To_FR", true}}, {"cbAbilReport_QR_To_FR"}, {"cbConvert_FireMonkey"}},
    {"ReportThenTarget",
     {{"cbAbilReport_QR_To_FR", true}, {"rb_Convert_To_XE10", true}},
     {"rb_Convert_To_XE10"},
     {"rb_Convert_To_XE103_RIO"}},
    {"CheckTablet", {{"cbStyle_IPAD", true}}, {"cbStyle_IPAD"}, {}},
    {"CheckDpfIos", {{"cbConvert_DPF_IOS", true}}, {"cbConvert_DPF_IOS", "cbStyle_IPAD"}, {}},
    {"CheckDpfAndroid", {{"cbConvert_DPF_ANDROID", true}}, {"cbConvert_DPF_ANDROID", "cbStyle_IPAD"}, {}},
    {"DpfIosThenAndroid",
     {{"cbConvert_DPF_IOS", true}, {"cbConvert_DPF_ANDROID", true}},
     {"cbConvert_DPF_ANDROID", "cbStyle_IPAD"},
     {}},
    {"DpfBothThenTabletOff",
     {{"cbConvert_DPF_IOS", true}, {"cbConvert_DPF_ANDROID", true}, {"cbStyle_IPAD", false}},
     {},
     {}},
    {"CheckIclIos", {{"cbConvert_TMS_iCL_IOS", true}}, {"cbConvert_TMS_iCL_IOS", "cbStyle_IPAD"}, {}},
    {"CheckMclMac", {{"cbConvert_TMS_mCL_MAC", true}}, {"cbConvert_TMS_mCL_MAC"}, {}},
    {"TabletOffDropsIcl",
     {{"cbConvert_TMS_iCL_IOS", true}, {"cbStyle_IPAD", false}},
     {},
     {}},
    {"MclAfterTabletDropsTablet",
     {{"cbConvert_DPF_IOS", true}, {"cbConvert_TMS_mCL_MAC", true}},
     {"cbConvert_TMS_mCL_MAC"},
     {}},
    // Choosing the tablet mode with VCL output on turns the tablet box off
    // again through the VCL box: no mode box stays.
    {"VclToVclWithTabletOn",
     {{"cbStyle_IPAD", true}, {"cbConvert_VCL2VCL", true}},
     {},
     {"cbConvert_FireMonkey"}},
    {"TabletDropsPackAndWindows8",
     {{"rb_Convert_To_XE5", true}, {"cbMetroStyle", true}, {"cbUseVexaPackComponents", true}, {"cbStyle_IPAD", true}},
     {"rb_Convert_To_XE5", "cbStyle_IPAD"},
     {"rb_Convert_To_XE103_RIO"}},
    {"ReportThenFireMonkey", {{"cbAbilReport_QR_To_FR", true}, {"cbConvert_FireMonkey", true}}, {}, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Interlocks, OneClick, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Interlocks, EachHandlerRunsOncePerRealChange) {
  Window win;
  std::map<std::string, int> runs, changes;
  // Every handler of a box is wrapped to count its runs.
  auto spy = [&](const char* box, void (TfrmVexaMain::*handler)()) {
    win.c.OnClick(box, [&, box, handler] {
      ++runs[box];
      (win.w.*handler)();
    });
  };
  spy("cbConvert_FireMonkey", &TfrmVexaMain::cbConvert_FireMonkeyClick);
  spy("cbConvert_VCL2VCL", &TfrmVexaMain::cbConvert_VCL2VCLClick);
  spy("cbStyle_IPAD", &TfrmVexaMain::cbStyle_IPADClick);
  spy("cbConvert_DPF_IOS", &TfrmVexaMain::cbConvert_DPF_IOSClick);
  spy("cbConvert_DPF_ANDROID", &TfrmVexaMain::cbConvert_DPF_ANDROIDClick);
  spy("rb_Convert_To_XE10", &TfrmVexaMain::rb_Convert_To_XE3Click);
  win.c.AddListener([&](const std::string& n, ui::ControlChange ch) {
    if (ch == ui::ControlChange::Checked && (win.c.State(n).kind == ControlKind::CheckBox || win.c.Checked(n)))
      ++changes[n];
  });
  win.c.SetChecked("cbConvert_DPF_IOS", true);
  win.c.SetChecked("cbConvert_DPF_ANDROID", true);
  win.c.SetChecked("cbConvert_VCL2VCL", true);  // cascades through tablet, D.P.F and FireMonkey
  win.c.SetChecked("rb_Convert_To_XE10", true);
  win.c.SetChecked("cbConvert_FireMonkey", true);  // already checked: nothing runs
  for (const char* box : {"cbConvert_FireMonkey", "cbConvert_VCL2VCL", "cbStyle_IPAD", "cbConvert_DPF_IOS",
                          "cbConvert_DPF_ANDROID", "rb_Convert_To_XE10"})
    EXPECT_EQ(runs[box], changes[box]) << box;
  EXPECT_EQ(runs["cbConvert_VCL2VCL"], 2);  // checked, then unchecked again by the tablet box
  EXPECT_TRUE(win.c.Checked("cbConvert_FireMonkey"));
}

// ------------------------------------------------------------ targets

TEST(Targets, Windows8BoxFollowsTheTargetAndTGridIsStruckForXe2) {
  Window win;
  struct Row {
    const char* radio;
    bool metroEnabled;
    const char* gridFont;
  };
  // clang-format off
  const Row rows[] = {
      {"rb_Convert_To_XE2", false, "StrikeOut"}, {"rb_Convert_To_XE3", true, ""},  {"rb_Convert_To_XE5", true, ""},
      {"rb_Convert_To_XE8", true, ""},           {"rb_Convert_To_XE9", false, ""}, {"rb_Convert_To_XE10", false, ""},
      {"rb_Convert_To_XE11", false, ""},         {"rb_Convert_To_XE4", true, ""},  {"rb_Convert_To_XE103_RIO", false, ""},
  };
  // clang-format on
  bool metroChecked = false;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.radio);
    win.c.SetChecked(r.radio, true);
    EXPECT_EQ(win.c.Enabled("cbMetroStyle"), r.metroEnabled);
    // Enabling does not check it; disabling unchecks it.
    metroChecked = metroChecked && r.metroEnabled;
    EXPECT_EQ(win.c.Checked("cbMetroStyle"), metroChecked);
    EXPECT_EQ(win.c.Text("rbConv_Grid_TGrid"), r.gridFont);
    if (r.metroEnabled) win.c.SetChecked("cbMetroStyle", metroChecked = true);
  }
}

TEST(Targets, EveryRadioGivesItsTargetCode) {
  Window win;
  // clang-format off
  const std::pair<const char*, const char*> codes[] = {
      {"rb_Convert_To_XE2", "XE2"},   {"rb_Convert_To_XE7", "XE7"},   {"rb_Convert_To_XE9", "DX10"},
      {"rb_Convert_To_XE10", "DX11"}, {"rb_Convert_To_XE11", "DX11"}, {"rb_Convert_To_XE103_RIO", "DX103"}};
  for (const auto& [radio, code] : codes) {
    win.c.SetChecked(radio, true);
    EXPECT_EQ(CheckedTargetCode(win.c), code) << radio;
  }
  // clang-format on
}

// ------------------------------------------------------------ every state

// The boxes whose state the handlers read, and the radios; the other boxes
// the handlers only set, so they cannot change what a click does.
const char* const kModeBoxes[] = {
    "cbConvert_FireMonkey", "cbConvert_VCL2VCL",     "cbOnlyCustomConv",      "cbAbilReport_QR_To_FR", "cbStyle_IPAD",
    "cbConvert_DPF_IOS",    "cbConvert_DPF_ANDROID", "cbConvert_TMS_iCL_IOS", "cbConvert_TMS_mCL_MAC", "cbMetroStyle"};

std::string StateKey(const ui::OptionControls& c) {
  std::string key;
  for (const char* box : kModeBoxes) key += c.Checked(box) ? '1' : '0';
  key += c.Enabled("cbMetroStyle") ? 'E' : 'D';
  key += CheckedTargetCode(c).value_or("none");
  for (const char* r : {"rb_Convert_To_XE10", "rb_Convert_To_XE11"}) key += c.Checked(r) ? r : "";
  return key;
}

TEST(Interlocks, EveryReachableStateKeepsTheInvariants) {
  // Breadth-first from the start state; a state is reached again by
  // replaying the clicks that led to it in a fresh window.
  struct Action {
    std::string control;
    bool radio;
  };
  std::vector<Action> actions;
  for (const char* box : kModeBoxes) actions.push_back({box, false});
  for (const TargetRadio& r : TargetRadios()) actions.push_back({std::string(r.name), true});

  std::set<std::string> seen;
  std::deque<std::vector<std::size_t>> queue{{}};
  {
    Window start;
    seen.insert(StateKey(start.c));
  }
  while (!queue.empty()) {
    std::vector<std::size_t> path = queue.front();
    queue.pop_front();
    for (std::size_t a = 0; a < actions.size(); ++a) {
      Window win;
      for (std::size_t step : path) win.c.Click(actions[step].control);
      if (!win.c.Enabled(actions[a].control)) continue;  // a user cannot click it
      win.c.Click(actions[a].control);
      const ui::OptionControls& c = win.c;
      SCOPED_TRACE(StateKey(c));

      int targets = 0;
      for (const TargetRadio& r : TargetRadios()) targets += c.Checked(r.name);
      ASSERT_EQ(targets, 1);
      ASSERT_FALSE(c.Checked("cbConvert_DPF_IOS") && c.Checked("cbConvert_DPF_ANDROID"));
      const std::string code = CheckedTargetCode(c).value();
      const bool xe3ToXe8 =
          code == "XE3" || code == "XE4" || code == "XE5" || code == "XE6" || code == "XE7" || code == "XE8";
      ASSERT_EQ(c.Enabled("cbMetroStyle"), xe3ToXe8);
      ASSERT_TRUE(c.Enabled("cbMetroStyle") || !c.Checked("cbMetroStyle"));
      ASSERT_EQ(c.Tag("cbConvert_FireMonkey"), 0);
      ASSERT_EQ(c.Tag("cbConvert_VCL2VCL"), 0);
      ASSERT_FALSE(c.Checked("cbConvert_FireMonkey") && c.Checked("cbConvert_VCL2VCL"));
      // A native component set means tablet output in FireMonkey mode.
      const bool native =
          c.Checked("cbConvert_DPF_IOS") || c.Checked("cbConvert_DPF_ANDROID") || c.Checked("cbConvert_TMS_iCL_IOS");
      ASSERT_TRUE(!native || c.Checked("cbStyle_IPAD"));
      ASSERT_TRUE(!c.Checked("cbStyle_IPAD") || c.Checked("cbConvert_FireMonkey"));
      ASSERT_FALSE(c.Checked("cbDatabaseConv"));
      if (actions[a].radio) {
        ASSERT_TRUE(c.Checked("cbConvert_FireMonkey"));
        ASSERT_FALSE(c.Checked("cbOnlyCustomConv") || c.Checked("cbConvert_VCL2VCL") ||
                     c.Checked("cbAbilReport_QR_To_FR"));
      }
      if (seen.insert(StateKey(c)).second) {
        auto next = path;
        next.push_back(a);
        queue.push_back(std::move(next));
      }
    }
  }
  // The walk is not trivially small: modes times targets times the Windows 8 box.
  RecordProperty("states", static_cast<int>(seen.size()));
  EXPECT_GT(seen.size(), 50u);
}

}  // namespace
}  // namespace vexa::app
