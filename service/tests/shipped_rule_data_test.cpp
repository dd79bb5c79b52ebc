// The rule data shipped with the program: it must load, cover the classes a
// converted form holds, and never clear a property that FireMonkey has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "vexa/service/rule_data.h"
#include "vexa/testing/shared_data.h"

namespace vexa::service {
namespace {

const std::string kDataFile = VEXA_SOURCE_DIR "/service/data/vexa_rules.txt";
const std::string kFmxPropertiesSeen = vexa::testing::SharedPath("data/fmx-properties-seen.tsv");

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

class ShippedRuleData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { data_ = new RuleData(LoadRuleDataFile(kDataFile)); }
  static void TearDownTestSuite() {
    delete data_;
    data_ = nullptr;
  }

  // Properties cleared from a class, ignoring case, rows valid for targets from XE4 on.
  static std::set<std::string> ClearedFromXE4(const std::string& cls) {
    std::set<std::string> out;
    for (const ClearRule& r : data_->clear)
      if (Lower(r.className) == Lower(cls) && r.flags.xe4) out.insert(Lower(r.propertyName));
    return out;
  }
  static bool HasClearRows(const std::string& cls) {
    for (const ClearRule& r : data_->clear)
      if (r.className == cls) return true;
    return false;
  }
  static bool HasPosition(const std::string& cls) {
    for (const PositionRule& r : data_->positions)
      if (r.className == cls) return r.flags.xe2 && r.flags.xe3 && r.flags.xe4;
    return false;
  }

  static RuleData* data_;
};
RuleData* ShippedRuleData::data_ = nullptr;

TEST_F(ShippedRuleData, LoadsAndHoldsSoundRows) {
  // Loading checks names, flags, duplicates and the position list; check the
  // outcome once more here so that a lax checker cannot hide a bad file.
  ASSERT_FALSE(data_->clear.empty());
  ASSERT_FALSE(data_->positions.empty());
  EXPECT_EQ(data_->status, "A");
  EXPECT_TRUE(data_->message.empty()) << "a message would stop every client";
  std::set<std::string> pairs;
  for (const ClearRule& r : data_->clear) {
    EXPECT_LE(r.className.size(), kMaxNameLength);
    EXPECT_LE(r.propertyName.size(), kMaxNameLength);
    EXPECT_TRUE(r.flags.xe2 || r.flags.xe3 || r.flags.xe4);
    EXPECT_TRUE(pairs.insert(Lower(r.className) + "." + Lower(r.propertyName)).second)
        << r.className << " " << r.propertyName;
  }
  std::set<std::string> classes;
  for (const PositionRule& r : data_->positions) {
    EXPECT_FALSE(IsNonVisualClass(r.className)) << r.className;
    EXPECT_TRUE(classes.insert(Lower(r.className)).second) << r.className;
  }
  EXPECT_LE(RenderReply(*data_).size(), 4u * 1024u * 1024u) << "must fit the client's reply cap";
}

TEST_F(ShippedRuleData, TheBuildCopiesItBesideThePrograms) {
  const std::string copy = VEXA_BIN_DIR "/vexa_rules.txt";
  ASSERT_TRUE(std::filesystem::exists(copy));
  std::ifstream a(kDataFile, std::ios::binary), b(copy, std::ios::binary);
  std::stringstream sa, sb;
  sa << a.rdbuf();
  sb << b.rdbuf();
  EXPECT_EQ(sa.str(), sb.str());
}

// The classes a converted form holds after the class map, for each standard
// VCL control: the class that clearing sees, and whether the VCL class is drawn.
struct StandardControl {
  const char* vcl;
  const char* afterMap;
  bool visual;
};
// clang-format off
const StandardControl kStandardControls[] = {
    {"TLabel", "TLabel", true},           {"TEdit", "TEdit", true},
    {"TMemo", "TMemo", true},             {"TButton", "TButton", true},
    {"TCheckBox", "TCheckBox", true},     {"TRadioButton", "TRadioButton", true},
    {"TListBox", "TListBox", true},       {"TComboBox", "TComboBox", true},
    {"TScrollBar", "TScrollBar", true},   {"TGroupBox", "TGroupBox", true},
    {"TRadioGroup", "TPanel", true},      {"TPanel", "TPanel", true},
    {"TBitBtn", "TButton", true},         {"TSpeedButton", "TSpeedButton", true},
    {"TMaskEdit", "TEdit", true},         {"TStringGrid", "TStringGrid", true},
    {"TDrawGrid", "TDrawGrid", true},     {"TImage", "TImage", true},
    {"TShape", "TShape", true},           {"TBevel", "TPanel", true},
    {"TScrollBox", "TScrollBox", true},   {"TCheckListBox", "TCheckListBox", true},
    {"TSplitter", "TSplitter", true},     {"TStaticText", "TLabel", true},
    {"TControlBar", "TControlBar", true}, {"TLabeledEdit", "TEdit", true},
    {"TColorBox", "TColorBox", true},     {"TTabControl", "TTabControl", true},
    {"TPageControl", "TTabControl", true}, {"TTabSheet", "TTabItem", true},
    {"TRichEdit", "TRichEdit", true},     {"TTrackBar", "TTrackBar", true},
    {"TProgressBar", "TProgressBar", true}, {"TUpDown", "TUpDown", true},
    {"THotKey", "THotKey", true},         {"TDateTimePicker", "TDateEdit", true},
    {"TDateTimePicker", "TTimeEdit", true}, {"TMonthCalendar", "TCalendar", true},
    {"TTreeView", "TTreeView", true},     {"TListView", "TListView", true},
    {"TListView", "TStringGrid", true},   {"THeaderControl", "THeaderControl", true},
    {"TStatusBar", "TStatusBar", true},   {"TToolBar", "TToolBar", true},
    {"TToolButton", "TButton", true},     {"TCoolBar", "TPanel", true},
    {"TFlowPanel", "TPanel", true},       {"TGridPanel", "TPanel", true},
    {"TNotebook", "TPanel", true},        {"TPaintBox", "TPaintBox", true},
    {"TSpinEdit", "TSpinBox", true},      {"TButtonedEdit", "TButtonedEdit", true},
    {"TLinkLabel", "TLinkLabel", true},   {"TToggleSwitch", "TToggleSwitch", true},
    {"TActivityIndicator", "TActivityIndicator", true},
    {"TCategoryButtons", "TCategoryButtons", true},
    {"TDBGrid", "TStringGrid", true},     {"TDBNavigator", "TBindNavigator", true},
    {"TDBText", "TEdit", true},           {"TDBEdit", "TEdit", true},
    {"TDBMemo", "TMemo", true},           {"TDBImage", "TImage", true},
    {"TDBListBox", "TDBListBox", true},   {"TDBComboBox", "TComboBox", true},
    {"TDBCheckBox", "TCheckBox", true},   {"TDBRadioGroup", "TPanel", true},
    {"TDBLookupListBox", "TListBox", true}, {"TDBLookupComboBox", "TComboBox", true},
    {"TDBRichEdit", "TDBRichEdit", true}, {"TDBCtrlGrid", "TDBCtrlGrid", true},
    {"TMainMenu", "TMainMenu", false},    {"TPopupMenu", "TPopupMenu", false},
    {"TMenuItem", "TMenuItem", false},    {"TImageList", "TImageList", false},
    {"TOpenDialog", "TOpenDialog", false}, {"TSaveDialog", "TSaveDialog", false},
};
// clang-format on

// Classes whose positions the built-in class map converts itself.
const std::set<std::string> kPositionedByTheMap = {"TListBox", "TRadioButton", "TStaticText", "TBevel", "TLabelEffect"};

TEST_F(ShippedRuleData, CoversEveryStandardControl) {
  for (const StandardControl& c : kStandardControls) {
    SCOPED_TRACE(std::string(c.vcl) + " -> " + c.afterMap);
    EXPECT_TRUE(HasClearRows(c.afterMap));
    if (c.visual) {
      EXPECT_TRUE(HasPosition(c.vcl) || kPositionedByTheMap.count(c.vcl));
    } else {
      EXPECT_FALSE(HasPosition(c.vcl));
    }
  }
}

TEST_F(ShippedRuleData, CoversEveryClassTheClassMapProduces) {
  // TMyConnectDialogFmx is left out on purpose: its VCL counterpart publishes
  // the same properties.
  const char* produced[] = {
      "TTabItem",     "TTabControl",       "TPanel",          "TButton",     "TBindNavigator", "TLabel",
      "TSplitter",    "TPopupMenu",        "TEdit",           "TCheckBox",   "TGroupBox",      "TMemo",
      "TComboBox",    "TTreeView",         "TRadioButton",    "TListBox",    "TProgressBar",   "TImageList",
      "TImage",       "TCalendar",         "TCalendarEdit",   "TDateEdit",   "TTimeEdit",      "TStringGrid",
      "TGrid",        "TTMSFMXGrid",       "TTMSFMXLiveGrid", "TwwDataGrid", "TMainMenu",      "TChart",
      "TSpinBox",     "TOpenDialog",       "TSaveDialog",     "TScrollBox",  "TStatusBar",     "TSpeedButton",
      "TImageButton", "TImageSpeedButton", "TMenuItem"};
  for (const char* cls : produced) EXPECT_TRUE(HasClearRows(cls)) << cls;
}

TEST_F(ShippedRuleData, ClearsTheVclOnlyPropertiesOfEveryControl) {
  const char* core[] = {
      "Ctl3D",       "ParentCtl3D",  "BevelInner",    "BevelOuter",       "BevelKind",     "ImeMode",
      "ImeName",     "DragCursor",   "DragKind",      "ParentFont",       "Font.Color",    "Font.Name",
      "Font.Height", "Font.Charset", "StyleElements", "ParentBackground", "DoubleBuffered"};
  const char* controls[] = {
      "TTabItem",     "TTabControl", "TPanel",        "TButton",      "TLabel",       "TSplitter",         "TEdit",
      "TCheckBox",    "TGroupBox",   "TMemo",         "TComboBox",    "TTreeView",    "TRadioButton",      "TListBox",
      "TProgressBar", "TCalendar",   "TCalendarEdit", "TDateEdit",    "TTimeEdit",    "TStringGrid",       "TGrid",
      "TSpinBox",     "TScrollBox",  "TStatusBar",    "TSpeedButton", "TImageButton", "TImageSpeedButton", "TTrackBar",
      "TScrollBar",   "TListView",   "TToolBar"};
  for (const char* cls : controls) {
    const std::set<std::string> cleared = ClearedFromXE4(cls);
    for (const char* p : core) EXPECT_TRUE(cleared.count(Lower(p))) << cls << " keeps " << p;
  }
  EXPECT_TRUE(ClearedFromXE4("TImage").count("ctl3d"));
  EXPECT_TRUE(ClearedFromXE4("TImage").count("picture.data"));
  EXPECT_TRUE(ClearedFromXE4("TForm").count("oldcreateorder"));
  for (const char* p : {"editlabel.*", "labelposition", "labelspacing"})
    EXPECT_TRUE(ClearedFromXE4("TEdit").count(p)) << "labeled edit leftovers: " << p;
}

// What the converter's own steps write before the clearing step runs must
// survive it: the navigators' and date edits' values, the font, style and
// binding lines of labels, panels, buttons and edits.
TEST_F(ShippedRuleData, KeepsWhatTheConverterWrites) {
  // clang-format off
  const std::pair<const char*, const char*> written[] = {
      {"TBindNavigator", "DataSource"}, {"TBindNavigator", "BindScope"}, {"TDateEdit", "Date"},
      {"TTimeEdit", "Time"},            {"TLabel", "FontColor"},         {"TLabel", "StyledSettings"},
      {"TLabel", "StyleLookup"},        {"TLabel", "Font.Size"},         {"TLabel", "Font.Family"},
      {"TLabel", "Text"},               {"TLabel", "WordWrap"},          {"TButton", "StyleLookup"},
      {"TButton", "StyledSettings"},    {"TButton", "Font.Size"},        {"TButton", "Font.Family"},
      {"TPanel", "StyleLookup"},        {"TEdit", "Text"},               {"TComboBox", "Items.Strings"},
  };
  // clang-format on
  for (const auto& [cls, property] : written) {
    for (const ClearRule& r : data_->clear) {
      if (Lower(r.className) != Lower(cls)) continue;
      std::string p = Lower(r.propertyName);
      const bool prefix = !p.empty() && p.back() == '*';
      if (prefix) p.pop_back();
      const std::string w = Lower(property);
      EXPECT_FALSE(prefix ? w.rfind(p, 0) == 0 : w == p)
          << cls << " " << property << " cleared by data line " << r.line;
    }
  }
}

// Rows the converter itself passes over on the targets where FireMonkey has
// the property: hints from DX10 on, image lists from XE8 on (not for images).
bool SkippedWhereFmxHasIt(const ClearRule& r) {
  const std::string p = Lower(r.propertyName);
  const std::string c = Lower(r.className);
  if (p == "hint" || p == "showhint" || p == "parentshowhint") return true;
  if ((p == "images" || p == "imageindex") && c != "timage" && c != "timagecontrol") return true;
  return false;
}

TEST_F(ShippedRuleData, NeverClearsAPropertyFireMonkeyHas) {
  std::ifstream in(kFmxPropertiesSeen);
  VEXA_REQUIRE_SHARED(kFmxPropertiesSeen);
  std::map<std::string, std::set<std::string>> seen;  // class -> properties, lower case
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string cls, prop;
    std::getline(fields, cls, '\t');
    std::getline(fields, prop, '\t');
    if (!prop.empty()) seen[Lower(cls)].insert(Lower(prop));
  }
  ASSERT_GT(seen.size(), 100u);
  ASSERT_TRUE(seen.count("tbutton"));

  int checked = 0;
  for (const ClearRule& r : data_->clear) {
    if (!r.flags.xe4 || SkippedWhereFmxHasIt(r)) continue;
    auto it = seen.find(Lower(r.className));
    if (it == seen.end()) continue;
    ++checked;
    std::string p = Lower(r.propertyName);
    if (p.back() == '*') {
      p.pop_back();
      for (const std::string& fmx : it->second)
        EXPECT_NE(fmx.rfind(p, 0), 0u) << r.className << " " << r.propertyName << " would clear " << fmx
                                       << " (data line " << r.line << ")";
    } else {
      EXPECT_FALSE(it->second.count(p)) << r.className << " " << r.propertyName << " exists in FireMonkey (data line "
                                        << r.line << ")";
    }
  }
  EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace vexa::service
