// The rule data: parsing, sets, the numbered reply, every kind of bad data, caps and the file load.
#include "vexa/service/rule_data.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa::service {
namespace {

constexpr const char* kSmall =
    "# comment\n"
    "[Update]\n"
    "Value = A\n"
    "[Twitter]\n"
    "RowTitle = News\n"
    "Row1 = caf\xC3\xA9 = open\n"
    "[Sets]\n"
    "@bevel: BevelInner BevelOuter\n"
    "@bevel: Ctl3D\n"
    "@all: @bevel ImeMode\n"
    "[Conversion-Clear]\n"
    "TEdit: @all Font.*   # trailing comment\n"
    "TButton 100: Action\n"
    "[Conversion-Position]\n"
    "TButton\n"
    "TLabel 011\n";

TEST(ParseRuleData, ExpandsSetsInOrderAndKeepsFlags) {
  RuleData d = ParseRuleData(kSmall);
  EXPECT_EQ(d.status, "A");
  EXPECT_EQ(d.newsTitle, "News");
  EXPECT_EQ(d.news1, "caf\xC3\xA9 = open");
  EXPECT_EQ(d.news2, "");
  ASSERT_EQ(d.clear.size(), 6u);
  const char* expected[] = {"BevelInner", "BevelOuter", "Ctl3D", "ImeMode", "Font.*", "Action"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(d.clear[i].propertyName, expected[i]) << i;
  EXPECT_EQ(d.clear[0].className, "TEdit");
  EXPECT_EQ(d.clear[0].line, 12);
  EXPECT_EQ(d.clear[5].className, "TButton");
  EXPECT_EQ(d.clear[5].flags, (TargetFlags{true, false, false}));
  EXPECT_EQ(d.clear[0].flags, (TargetFlags{true, true, true}));
  ASSERT_EQ(d.positions.size(), 2u);
  EXPECT_EQ(d.positions[1].className, "TLabel");
  EXPECT_EQ(d.positions[1].flags, (TargetFlags{false, true, true}));
}

TEST(RenderReply, NumbersTheRowsFromOneInTheReplyLayout) {
  RuleData d =
      ParseRuleData("[Conversion-Clear]\nTEdit: Ctl3D\nTButton 101: Action\n[Conversion-Position]\nTMemo 010\n");
  EXPECT_EQ(RenderReply(d),
            "<HTML><BODY>\r\n"
            "[Update]\r\nValue=A\r\nLink=\r\nMsg=\r\n"
            "[Twitter]\r\nRowTitle=\r\nRow1=\r\nRow2=\r\n"
            "[Conversion-Clear]\r\n"
            "Class_1=TEdit\r\nProperty_1=Ctl3D\r\nIdeXE2Out_1=1\r\nIdeXE3Out_1=1\r\nIdeXE4Out_1=1\r\n"
            "Class_2=TButton\r\nProperty_2=Action\r\nIdeXE2Out_2=1\r\nIdeXE3Out_2=0\r\nIdeXE4Out_2=1\r\n"
            "[Conversion-Position]\r\n"
            "Class_1=TMemo\r\nIdeXE2Out_1=0\r\nIdeXE3Out_1=1\r\nIdeXE4Out_1=0\r\n"
            "</BODY></HTML>\r\n");

  ReplyOverrides o;
  o.status = "U";
  o.message = "Service closed";
  o.link = "http://example.com/";
  const std::string ini = RenderReplyIni(d, o);
  EXPECT_NE(ini.find("Value=U\r\nLink=http://example.com/\r\nMsg=Service closed\r\n"), std::string::npos);

  o.message = "</BODY>";
  EXPECT_THROW(RenderReply(d, o), std::invalid_argument);
}

struct BadCase {
  const char* name;
  std::string text;
  const char* problem;  // part of the reported problem
};

const std::string kTables = "[Conversion-Clear]\nTEdit: Ctl3D\n[Conversion-Position]\nTEdit\n";

TEST(ParseRuleData, ReportsEveryKindOfBadData) {
  const std::string longName(51, 'A');
  // clang-format off
  const BadCase cases[] = {
      {"no clear rows", "[Conversion-Position]\nTEdit\n", "[Conversion-Clear] has no rows"},
      {"no position rows", "[Conversion-Clear]\nTEdit: Ctl3D\n", "[Conversion-Position] has no rows"},
      {"same pair ignoring case", "[Conversion-Clear]\nTEdit: Ctl3D\ntedit: CTL3D\n[Conversion-Position]\nTEdit\n",
       "line 3: tedit CTL3D is listed twice"},
      {"pair from a set and by hand",
       "[Sets]\n@s: Ctl3D\n[Conversion-Clear]\nTEdit: @s Ctl3D\n[Conversion-Position]\nTEdit\n", "listed twice"},
      {"duplicate position", "[Conversion-Clear]\nTEdit: Ctl3D\n[Conversion-Position]\nTEdit\nTEDIT 111\n",
       "line 5: TEDIT is listed twice"},
      {"timer in positions", "[Conversion-Clear]\nTEdit: Ctl3D\n[Conversion-Position]\nTTimer\n",
       "TTimer is not a visual control"},
      {"dialog in positions", "[Conversion-Clear]\nTEdit: Ctl3D\n[Conversion-Position]\nTOpenDialog\n",
       "not a visual control"},
      {"menu in positions", "[Conversion-Clear]\nTEdit: Ctl3D\n[Conversion-Position]\nTPopupMenu\n",
       "not a visual control"},
      {"class too long", "[Conversion-Clear]\n" + longName + ": Ctl3D\n[Conversion-Position]\nTEdit\n",
       "is not a class name of at most 50"},
      {"property too long", "[Conversion-Clear]\nTEdit: " + longName + "\n[Conversion-Position]\nTEdit\n",
       "is not a property name"},
      {"lone star", "[Conversion-Clear]\nTEdit: *\n[Conversion-Position]\nTEdit\n", "\"*\" is not a property"},
      {"empty segment", "[Conversion-Clear]\nTEdit: Font..Color\n[Conversion-Position]\nTEdit\n",
       "is not a property"},
      {"digit first", "[Conversion-Clear]\nTEdit: 3D\n[Conversion-Position]\nTEdit\n", "is not a property"},
      {"flags of two digits", "[Conversion-Clear]\nTEdit 11: Ctl3D\n[Conversion-Position]\nTEdit\n",
       "flags must be three digits"},
      {"flags not binary", "[Conversion-Clear]\nTEdit 121: Ctl3D\n[Conversion-Position]\nTEdit\n",
       "flags must be three digits"},
      {"flags never apply", "[Conversion-Clear]\nTEdit: Ctl3D\n[Conversion-Position]\nTEdit 000\n",
       "never applies"},
      {"class without properties", "[Conversion-Clear]\nTEdit: Ctl3D\nTMemo:\n[Conversion-Position]\nTEdit\n",
       "no properties for TMemo"},
      {"clear row without colon", "[Conversion-Clear]\nTEdit Ctl3D\n[Conversion-Position]\nTEdit\n",
       "expected TClass"},
      {"undefined set", "[Conversion-Clear]\nTEdit: @nothing\n[Conversion-Position]\nTEdit\n",
       "set @nothing is not defined above"},
      {"unknown section", "[Extra]\n" + kTables, "unknown section [Extra]"},
      {"section twice", kTables + "[Conversion-Position]\nTMemo\n", "comes twice"},
      {"text before sections", "TEdit: Ctl3D\n" + kTables, "text before the first section"},
      {"unknown key", "[Update]\nVersion = 2\n" + kTables, "unknown key \"Version\""},
      {"empty status", "[Update]\nValue =\n" + kTables, "Value must not be empty"},
      {"markup in news", "[Twitter]\nRow1 = <b>x</b>\n" + kTables, "without control characters"},
      {"body tag in message", "[Update]\nMsg = </BODY>\n" + kTables, "without control characters"},
      {"control character", "[Twitter]\nRow1 = a\x01" "b\n" + kTables, "without control characters"},
      {"broken UTF-8", "[Twitter]\nRow1 = caf\xE9\n" + kTables, "UTF-8"},
      {"text too long", "[Twitter]\nRow1 = " + std::string(kMaxTextLength + 1, 'x') + "\n" + kTables, "UTF-8"},
  };
  // clang-format on
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseRuleData(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const RuleDataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(ParseRuleData, ListsAllProblemsWithTheirLines) {
  try {
    ParseRuleData("[Conversion-Clear]\nTEdit: Ctl3D\nTEdit: Ctl3D\n[Conversion-Position]\nTTimer\n");
    FAIL() << "accepted";
  } catch (const RuleDataError& e) {
    ASSERT_EQ(e.problems().size(), 3u);
    EXPECT_EQ(e.problems()[0], "line 3: TEdit Ctl3D is listed twice");
    EXPECT_EQ(e.problems()[1].rfind("line 5: TTimer", 0), 0u);
    EXPECT_EQ(e.problems()[2], "[Conversion-Position] has no rows");
  }
}

TEST(ParseRuleData, CapsTheRowsOfATable) {
  std::string text = "[Conversion-Position]\nTEdit\n[Conversion-Clear]\n";
  for (std::size_t i = 0; i <= kMaxRows; ++i) text += "TC" + std::to_string(i) + ": Ctl3D\n";
  try {
    ParseRuleData(text);
    FAIL() << "accepted";
  } catch (const RuleDataError& e) {
    EXPECT_NE(std::string(e.what()).find("more than 20000"), std::string::npos);
  }
}

TEST(ParseRuleData, AcceptsCrLfAndAByteOrderMark) {
  RuleData d = ParseRuleData("\xEF\xBB\xBF[Conversion-Clear]\r\nTEdit: Ctl3D\r\n[Conversion-Position]\r\nTEdit\r\n");
  ASSERT_EQ(d.clear.size(), 1u);
  EXPECT_EQ(d.clear[0].propertyName, "Ctl3D");
}

TEST(LoadRuleDataFile, AMissingFileIsAnError) {
  EXPECT_THROW(LoadRuleDataFile("/nonexistent/vexa_rules.txt"), RuleDataError);
}

TEST(RuleNames, PropertyEntriesAndNonVisualClasses) {
  for (const char* ok : {"Ctl3D", "Font.Color", "Constraints.*", "Font*", "_x.y_2", "Touch.TabletOptions"})
    EXPECT_TRUE(IsValidPropertyEntry(ok)) << ok;
  for (const char* bad :
       {"", "*", ".*", "Font.", ".Color", "Font..Color", "Fo*nt", "Font.Color*x", "A B", "A=B", "A-B", "9Lives"})
    EXPECT_FALSE(IsValidPropertyEntry(bad)) << bad;

  for (const char* nv : {"TTimer",     "TDataSource",    "TMainMenu",          "TPopupMenu",         "TMenuItem",
                         "TImageList", "TPNGImageList",  "TActionList",        "TOpenDialog",        "TcxGridPopupMenu",
                         "TADOQuery",  "TFDTable",       "TAdvPanelStyler",    "TApplicationEvents", "TXPManifest",
                         "TTrayIcon",  "TClientDataSet", "TcxStyleRepository", "TMyConnectDialog",   "TIntegerField"})
    EXPECT_TRUE(IsNonVisualClass(nv)) << nv;
  for (const char* v : {"TButton", "TEdit", "TLabel", "TStringGrid", "TDBGrid", "TPanel", "TListView",
                        "TDBLookupComboBox", "TAdvGlowMenuButton", "TTabControl", "TToolBar", "TStatusBar"})
    EXPECT_FALSE(IsNonVisualClass(v)) << v;
}

}  // namespace
}  // namespace vexa::service
