// The window as a view of the model: every control placed where the control
// table says, start states shown, real clicks running each handler once with
// the interlocks showing in the other widgets, and model changes reaching
// the widgets.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <map>

#include "vexa/app/convert_command.h"
#include "vexa/app/folder_size.h"
#include "vexa/app/ui/qt_services.h"
#include "vexa/app/ui/size_chart.h"
#include "vexa/app/window_controls.h"
#include "vexa/rtl/ini.h"
#include "view_fixture.h"

namespace vexa::app::gui {
namespace {

using testing::WriteFile;

// Every click handler of the model, so a test can count the runs.
struct HandlerRow {
  const char* control;
  void (TfrmVexaMain::*handler)();
};
// clang-format off
const HandlerRow kHandlers[] = {
    {"cbConvert_FireMonkey", &TfrmVexaMain::cbConvert_FireMonkeyClick},
    {"cbConvert_VCL2VCL", &TfrmVexaMain::cbConvert_VCL2VCLClick},
    {"cbOnlyCustomConv", &TfrmVexaMain::cbOnlyCustomConvClick},
    {"cbAbilReport_QR_To_FR", &TfrmVexaMain::cbAbilReport_QR_To_FRClick},
    {"cbStyle_IPAD", &TfrmVexaMain::cbStyle_IPADClick},
    {"cbConvert_DPF_IOS", &TfrmVexaMain::cbConvert_DPF_IOSClick},
    {"cbConvert_DPF_ANDROID", &TfrmVexaMain::cbConvert_DPF_ANDROIDClick},
    {"cbConvert_TMS_iCL_IOS", &TfrmVexaMain::cbConvert_TMS_iCL_IOSClick},
    {"cbConvert_TMS_mCL_MAC", &TfrmVexaMain::cbConvert_TMS_mCL_MACClick},
    {"cbDatabaseConv", &TfrmVexaMain::cbDatabaseConvClick},
};
// clang-format on

// Wraps each handler in a counter; the real handler still runs.
std::map<std::string, int> CountHandlerRuns(TfrmVexaMain& w, std::map<std::string, int>& runs) {
  auto wrap = [&](const std::string& name, void (TfrmVexaMain::*handler)()) {
    w.Controls().OnClick(name, [&w, &runs, name, handler] {
      ++runs[name];
      (w.*handler)();
    });
  };
  for (const HandlerRow& r : kHandlers) wrap(r.control, r.handler);
  for (const TargetRadio& r : TargetRadios()) wrap(std::string(r.name), &TfrmVexaMain::rb_Convert_To_XE3Click);
  return runs;
}

// What the boxes and radios of a model say: checked, enabled, visible.
std::map<std::string, std::tuple<bool, bool, bool>> ButtonStates(const ui::OptionControls& c) {
  std::map<std::string, std::tuple<bool, bool, bool>> states;
  for (const auto& name : c.Names()) {
    const ui::ControlState& s = c.State(name);
    if (s.kind == ui::ControlKind::CheckBox || s.kind == ui::ControlKind::RadioButton)
      states[name] = {s.checked, s.enabled, s.visible};
  }
  return states;
}

class ViewBinding : public ViewTest {
 protected:
  // Each box and radio widget shows what its control says.
  void ExpectWidgetsMatchModel() {
    for (const auto& [name, state] : ButtonStates(Controls())) {
      auto* button = qobject_cast<QAbstractButton*>(view->ControlWidget(name));
      ASSERT_NE(button, nullptr) << name;
      const auto& [checked, enabled, visible] = state;
      EXPECT_EQ(button->isChecked(), checked) << name;
      EXPECT_EQ(button->isEnabled(), enabled) << name;
      EXPECT_EQ(!button->isHidden(), visible) << name;
    }
  }
};

// ------------------------------------------------------------ structure

// The page (or tab) widget that a control's place names.
QWidget* PlaceOf(const MainWindowView& v, const std::string& where) {
  const std::string page = where.substr(0, where.find('/'));
  if (page == "Top") return v.findChild<QWidget*>("pnlTop");
  if (page == "Options" && where != "Options") {
    const std::string rest = where.substr(8);
    const std::string tab = rest.substr(0, rest.find('/'));
    const auto& tabs = OptionTabs();
    auto it = std::find(tabs.begin(), tabs.end(), tab);
    return it == tabs.end() ? nullptr : v.OptionTabs()->widget(static_cast<int>(it - tabs.begin()));
  }
  if (where == "Custom Conversion/Project Options") return v.CustomTabs()->widget(4);
  return v.Page(page);
}

TEST_F(ViewBinding, EveryControlIsShownWhereTheControlTablePlacesIt) {
  Open(false);
  for (const ControlEntry& s : MainWindowControls()) {
    SCOPED_TRACE(s.name + " in " + s.where);
    ASSERT_TRUE(view->Shows(s.name));
    QWidget* w = view->ControlWidget(s.name);
    if (!w) continue;  // a chart bar, a popup item
    EXPECT_EQ(w->objectName().toStdString(), s.name);
    if (s.name == "AdvPolyPager") {  // below the top panel, beside the pages
      EXPECT_EQ(w, view->PageList());
      continue;
    }
    QWidget* place = PlaceOf(*view, s.where);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place == w || place->isAncestorOf(w));
  }
}

TEST_F(ViewBinding, WindowPagesAndTabsAreTheListedOnes) {
  Open(false);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Vexa 6.5"));
  EXPECT_EQ(view->minimumSize(), QSize(1083, 725));
  EXPECT_EQ(view->maximumSize(), QSize(1083, 725));

  QStringList items;
  for (int i = 0; i < view->PageList()->count(); ++i) items << view->PageList()->item(i)->text();
  EXPECT_EQ(items, (QStringList{"Convert", "Custom Conversion", "Options", "Last Log", "Exit"}));
  EXPECT_EQ(view->PageStack()->currentWidget(), view->Page("Convert"));

  QStringList options, custom;
  for (int i = 0; i < view->OptionTabs()->count(); ++i) options << view->OptionTabs()->tabText(i);
  for (int i = 0; i < view->CustomTabs()->count(); ++i) custom << view->CustomTabs()->tabText(i);
  EXPECT_EQ(options, (QStringList{"General", "Options", "Class Conversion", "Custom StyleBook", "History"}));
  EXPECT_EQ(custom, (QStringList{"Table Conversion of Components", "Table Conversion of Property",
                                 "unit names obsolete", "Update user code", "Project Options"}));
}

TEST_F(ViewBinding, WidgetsShowTheStartStates) {
  Open(false);
  ExpectWidgetsMatchModel();
  for (const ControlEntry& s : MainWindowControls()) {
    SCOPED_TRACE(s.name);
    QWidget* w = view->ControlWidget(s.name);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(button->text().toStdString(), s.caption);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->text().toStdString(), s.caption);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      EXPECT_EQ(combo->currentText().toStdString(), s.text);
    }
    if (s.kind == ui::ControlKind::Edit || s.kind == ui::ControlKind::Memo) {
      QLabel* caption = view->findChild<QLabel*>(QString::fromStdString(s.name + "_caption"));
      if (s.caption.empty()) {
        EXPECT_EQ(caption, nullptr);
      } else {
        EXPECT_EQ(caption ? caption->text().toStdString() : "", s.caption);
      }
    }
  }
  EXPECT_TRUE(Widget<QWidget>("Chart1")->isHidden());
  EXPECT_TRUE(Widget<QWidget>("ProgressBar1")->isHidden());
  EXPECT_FALSE(Widget<QCheckBox>("cbMetroStyle")->isEnabled());
  EXPECT_EQ(Widget<QComboBox>("cbMobile_Designer_Orientation")->currentText(), QStringLiteral("Landscape "));
  EXPECT_EQ(Widget<QWidget>("cbUseVexaPackComponents")->toolTip(),
            QStringLiteral("you must install the \"Vexa Pack\" package to use this option"));
}

// ------------------------------------------------------------ clicks

TEST_F(ViewBinding, ClickingABoxRunsItsHandlerOnceAndTheInterlocksShowEverywhere) {
  const char* boxes[] = {"cbConvert_VCL2VCL",      "cbConvert_FireMonkey",  "cbOnlyCustomConv",
                         "cbAbilReport_QR_To_FR",  "cbStyle_IPAD",          "cbConvert_DPF_IOS",
                         "cbConvert_DPF_ANDROID",  "cbConvert_TMS_iCL_IOS", "cbConvert_TMS_mCL_MAC",
                         "cbUseVexaPackComponents"};
  for (const char* box : boxes) {
    SCOPED_TRACE(box);
    Open(false);
    std::map<std::string, int> runs;
    CountHandlerRuns(*window, runs);
    ShowControl(box);
    auto* widget = Widget<QCheckBox>(box);
    const bool before = widget->isChecked();

    ClickButton(widget);

    EXPECT_EQ(widget->isChecked(), !before);
    if (runs.count(box)) {
      EXPECT_EQ(runs[box], 1);
    }
    // The same click on a model without a view ends in the same states.
    ui::RecordingMessageService m;
    ui::NullEventPump p;
    RecordingDesktopServices d;
    TfrmVexaMain reference(WindowEnvironment{.messages = m, .pump = p, .desktop = d, .programFolder = "/opt/v/"});
    reference.Controls().Click(box);
    EXPECT_EQ(ButtonStates(Controls()), ButtonStates(reference.Controls()));
    ExpectWidgetsMatchModel();
    TearDown();
  }
}

TEST_F(ViewBinding, CustomOnlyChecksActiveOnTheCustomPageAndUnchecksSourceUpdate) {
  Open(false);
  ShowPage("Options", "General");
  ClickButton(Widget<QCheckBox>("cbOnlyCustomConv"));
  EXPECT_TRUE(Widget<QCheckBox>("cbCustomConversion_Attiva")->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>("cbUpdateSourceCode")->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>("cbConvert_FireMonkey")->isChecked());
  // Unchecking it again restores neither.
  ClickButton(Widget<QCheckBox>("cbOnlyCustomConv"));
  EXPECT_TRUE(Widget<QCheckBox>("cbCustomConversion_Attiva")->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>("cbUpdateSourceCode")->isChecked());
}

TEST_F(ViewBinding, DpfBoxesExcludeEachOtherThroughRealClicks) {
  Open(false);
  ShowPage("Options", "General");
  ClickButton(Widget<QCheckBox>("cbConvert_DPF_IOS"));
  EXPECT_TRUE(Widget<QCheckBox>("cbStyle_IPAD")->isChecked());
  ClickButton(Widget<QCheckBox>("cbConvert_DPF_ANDROID"));
  EXPECT_FALSE(Widget<QCheckBox>("cbConvert_DPF_IOS")->isChecked());
  EXPECT_TRUE(Widget<QCheckBox>("cbStyle_IPAD")->isChecked());
  ClickButton(Widget<QCheckBox>("cbStyle_IPAD"));
  EXPECT_FALSE(Widget<QCheckBox>("cbConvert_DPF_ANDROID")->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>("cbConvert_DPF_IOS")->isChecked());
  ExpectWidgetsMatchModel();
}

TEST_F(ViewBinding, TargetRadiosRunTheirHandlerAndSwitchTheWindows8Box) {
  Open(false);
  std::map<std::string, int> runs;
  CountHandlerRuns(*window, runs);
  ShowPage("Options", "General");
  ClickButton(Widget<QCheckBox>("cbAbilReport_QR_To_FR"));  // leaves the FireMonkey mode

  ClickButton(Widget<QRadioButton>("rb_Convert_To_XE11"));
  EXPECT_EQ(runs["rb_Convert_To_XE11"], 1);
  EXPECT_TRUE(Widget<QRadioButton>("rb_Convert_To_XE11")->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>("rb_Convert_To_XE103_RIO")->isChecked());
  EXPECT_TRUE(Widget<QCheckBox>("cbConvert_FireMonkey")->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>("cbAbilReport_QR_To_FR")->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>("cbMetroStyle")->isEnabled());

  // A click on the checked radio runs its handler again and keeps it checked.
  ClickButton(Widget<QRadioButton>("rb_Convert_To_XE11"));
  EXPECT_EQ(runs["rb_Convert_To_XE11"], 2);
  EXPECT_TRUE(Widget<QRadioButton>("rb_Convert_To_XE11")->isChecked());

  // A hidden target chosen from code (as the batch does) enables the box.
  Controls().SetChecked("rb_Convert_To_XE5", true);
  EXPECT_TRUE(Widget<QCheckBox>("cbMetroStyle")->isEnabled());
  EXPECT_FALSE(Widget<QCheckBox>("cbMetroStyle")->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>("rb_Convert_To_XE11")->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>("rb_Convert_To_XE5")->isHidden());

  Controls().SetChecked("rb_Convert_To_XE2", true);
  EXPECT_TRUE(Widget<QRadioButton>("rbConv_Grid_TGrid")->font().strikeOut());
  ClickButton(Widget<QRadioButton>("rb_Convert_To_XE103_RIO"));
  EXPECT_FALSE(Widget<QRadioButton>("rbConv_Grid_TGrid")->font().strikeOut());
  ExpectWidgetsMatchModel();
}

// ------------------------------------------------------------ edits, chart, pages

TEST_F(ViewBinding, TypingTheSourceFolderFillsTheSizeChart) {
  const std::string source = dir / "src";
  WriteFile(source + "/Main.pas", std::string(3072, 'p'));
  WriteFile(source + "/Main.DFM", std::string(2048, 'd'));
  WriteFile(source + "/notes.txt", std::string(9000, 't'));
  Open(false);
  auto* edit = Widget<QLineEdit>("ediDir_Partenza");
  edit->setFocus();
  QTest::keyClicks(edit, QString::fromStdString(source));

  EXPECT_EQ(Controls().Text("ediDir_Partenza"), source);
  EXPECT_FALSE(view->Chart()->isHidden());
  EXPECT_EQ(Controls().State(kChartVclBar).position, 5);
  view->Chart()->repaint();
  ASSERT_EQ(view->Chart()->BarRects().size(), 2u);
  EXPECT_GT(view->Chart()->BarRects()[0].height(), 0);
  EXPECT_EQ(view->Chart()->BarRects()[1].height(), 0);

  // The end of a pass sets the other bar, and the chart follows.
  window->SetChartBar(kChartFireMonkeyBar, 10);
  view->Chart()->repaint();
  EXPECT_GT(view->Chart()->BarRects()[1].height(), view->Chart()->BarRects()[0].height());

  // Text set from code reaches the edit.
  Controls().SetText("ediDestDir", "/out/FireMonkey");
  EXPECT_EQ(Widget<QLineEdit>("ediDestDir")->text(), QStringLiteral("/out/FireMonkey"));
}

// The Convert page shows the project at hand only: a pass that fails says
// so and leaves neither the file name nor the destination's bar of the pass
// before it, and a source picked anew is compared with nothing yet.
TEST_F(ViewBinding, TheConvertPageShowsNoEarlierPassAfterAFailureOrANewSource) {
  const std::string first = dir / "first/";
  const std::string second = dir / "second/";
  WriteFile(first + "Main.dfm", "object frmMain: TfrmMain\r\n  Caption = 'Main'\r\nend\r\n");
  WriteFile(first + "Main.pas", "unit Main;\r\ninterface\r\nimplementation\r\n// " + std::string(8192, 'm') +
                                    "\r\nend.\r\n");
  WriteFile(second + "Lone.pas", std::string(4096, 'l'));
  OpenToConvert();
  ShowPage("Convert");
  Controls().SetText("ediDestDir", dir / "out");
  auto heading = [&] { return Widget<QLabel>("lblInfoImage")->text().toStdString(); };
  auto file = [&] { return Widget<QLabel>("lblFile")->text().toStdString(); };
  auto bars = [&] {
    view->Chart()->repaint();
    return std::pair{view->Chart()->BarRects().at(0).height(), view->Chart()->BarRects().at(1).height()};
  };

  desktop.ScriptFolder(first);
  QTest::mouseClick(Widget<QPushButton>("SpeedButton1"), Qt::LeftButton);
  QTest::mouseClick(Widget<QPushButton>("btnConvertFM"), Qt::LeftButton);
  EXPECT_EQ(heading(), "FireMonkey migration completed");
  EXPECT_EQ(file(), first + "Main.dfm");
  EXPECT_GT(bars().second, 0);

  desktop.ScriptFolder(second);
  QTest::mouseClick(Widget<QPushButton>("SpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(heading(), "Select directory and press Convert");
  EXPECT_EQ(file(), "");
  EXPECT_GT(bars().first, 0);
  EXPECT_EQ(bars().second, 0) << "the old destination is not compared with the new source";

  messages.shown.clear();
  QTest::mouseClick(Widget<QPushButton>("btnConvertFM"), Qt::LeftButton);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(messages.shown[0].text.starts_with(std::string(kNoFormFileMessage))) << messages.shown[0].text;
  EXPECT_EQ(heading(), std::string(kStatusNoFormFile));
  EXPECT_EQ(file(), "");
  EXPECT_EQ(bars().second, 0);
}

TEST_F(ViewBinding, ThePageListGoesThroughTheModelAndExitCloses) {
  Open();
  QListWidget* list = view->PageList();
  auto clickItem = [&](int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  };
  Controls().SetChecked("cbConvert_FireMonkey", false);
  clickItem(2);
  EXPECT_EQ(Controls().Text("AdvPolyPager"), "Options");
  EXPECT_EQ(view->PageStack()->currentWidget(), view->Page("Options"));
  EXPECT_EQ(Widget<QLabel>("lblDest_Info")->text(), QStringLiteral("Destination directory"));

  // Tabs of the options page are the model's too.
  QTabBar* bar = view->OptionTabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  EXPECT_EQ(Controls().Text("pcOpzioni"), "Class Conversion");

  clickItem(0);
  EXPECT_EQ(view->PageStack()->currentWidget(), view->Page("Convert"));

  Controls().SetText("ediDir_Partenza", "/p/src/");
  clickItem(4);
  EXPECT_EQ(window->State(), WindowState::Closed);
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(rtl::IniFile(dir / "cfg/VexaConverter/Vexa.Ini").ReadString("Main", "LastSourceDir"), "/p/src/");
}

TEST_F(ViewBinding, ClosingIsRefusedWhileTheWindowIsBusy) {
  Open();
  {
    auto busy = window->Busy({"btnConvertFM", "AdvPolyPager"});
    EXPECT_FALSE(Widget<QPushButton>("btnConvertFM")->isEnabled());
    EXPECT_FALSE(view->PageList()->isEnabled());
    EXPECT_FALSE(view->close());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(window->State(), WindowState::Running);
  }
  EXPECT_TRUE(Widget<QPushButton>("btnConvertFM")->isEnabled());
  EXPECT_TRUE(view->close());
  EXPECT_EQ(window->State(), WindowState::Closed);
}

TEST_F(ViewBinding, ButtonsLinksAndDoubleClicksReachTheDesktopThroughTheModel) {
  Open(false);
  desktop.ScriptFolder(std::string("/chosen/src"));
  QTest::mouseClick(Widget<QPushButton>("SpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(Widget<QLineEdit>("ediDir_Partenza")->text(), QStringLiteral("/chosen/src"));

  Controls().SetText("ediDestDir", "  /out/dir ");
  QTest::mouseDClick(Widget<QLineEdit>("ediDestDir"), Qt::LeftButton);
  QTest::mouseClick(Widget<QLabel>("Label15"), Qt::LeftButton);
  ShowPage("Last Log");
  QTest::mouseClick(Widget<QPushButton>("AdvGlowButton2"), Qt::LeftButton);

  using Call = RecordingDesktopServices::Call;
  std::vector<Call> opens;
  for (const Call& c : desktop.calls)
    if (c.what.starts_with("Open")) opens.push_back(c);
  EXPECT_EQ(opens, (std::vector<Call>{{"OpenFolder", "/out/dir"},
                                      {"OpenUrl", window->links.webSite},
                                      {"OpenDocument", "  /out/dir /VEXA_log.txt"}}));
}

TEST_F(ViewBinding, MemosListsAndLabelsFollowTheModelBothWays) {
  Open(false);
  Controls().SetText("MemoFinalLog", "first line\r\nsecond line");
  auto* log = Widget<QPlainTextEdit>("MemoFinalLog");
  EXPECT_EQ(log->toPlainText(), QStringLiteral("first line\nsecond line"));
  EXPECT_TRUE(log->isReadOnly());

  // The style memos open with their default texts; typed lines reach the model.
  auto* style = Widget<QPlainTextEdit>("mmStyleTButton");
  EXPECT_TRUE(style->toPlainText().startsWith(QStringLiteral("      '  object TLayout'\n")));
  EXPECT_FALSE(Controls().Text("mmStyle_Metro").empty());
  Controls().SetText("mmStyleTButton", "");
  style->setFocus();
  QTest::keyClicks(style, QStringLiteral("a"));
  QTest::keyClick(style, Qt::Key_Return);
  QTest::keyClicks(style, QStringLiteral("b"));
  EXPECT_EQ(Controls().Text("mmStyleTButton"), "a\r\nb");

  ShowPage("Options", "General");
  auto* orientation = Widget<QComboBox>("cbMobile_Designer_Orientation");
  orientation->setFocus();
  QTest::keyClick(orientation, Qt::Key_Down);
  EXPECT_EQ(Controls().Text("cbMobile_Designer_Orientation"), "Portrait");

  // Texts from the service are shown as they are, never as markup.
  Controls().SetCaption("lblTwitter1", "<b>news</b>");
  auto* news = Widget<QLabel>("lblTwitter1");
  EXPECT_EQ(news->text(), QStringLiteral("<b>news</b>"));
  EXPECT_EQ(news->textFormat(), Qt::PlainText);
}

TEST_F(ViewBinding, AModelThatGoesFirstLeavesTheViewHarmless) {
  Open(false);
  window.reset();  // the view outlives its model: no listener is removed twice
  view.reset();
  SUCCEED();
}

}  // namespace
}  // namespace vexa::app::gui
