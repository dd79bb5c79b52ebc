// The steps driven by the in-memory rule tables, the property removal they
// share with the class map, and the root-form editors.
#include "vexa/engine/rule_form_steps.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "form_maps_test_support.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {
namespace {

using mapsupport::Crlf;
using mapsupport::ExpectMapGolden;
using mapsupport::ExpectWellFormed;
using mapsupport::MapServices;
using mapsupport::ReadMapFixture;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

bool HasLine(const std::string& text, std::string_view line) {
  for (const auto& l : rtl::SplitLines(text))
    if (l == line) return true;
  return false;
}

// The rows in an order the index must sort: class, then property, ignoring case.
void AddClearRows(MapServices& s) {
  auto row = [](const char* cls, const char* prop, bool xe2, bool xe3, bool xe4) {
    return ClearPropertyRow{0, true, cls, prop, xe2, xe3, xe4};
  };
  s.rules.clearProperties = {
      row("TEdit", "MaxLength", false, false, true), row("TButton", "ShowHint", true, true, true),
      row("TImage", "Images", true, true, true),     row("TButton", "Images", true, true, true),
      row("TEdit", "Font*", true, true, true),       row("TButton", "Hint", true, true, true)};
}

// The target decides which rows serve: the XE4 column serves XE4 and later,
// image-list rows stop serving other classes from XE8, hint rows every class
// from DX10. Each class is cleaned of all its serving rows, nested objects
// included, and the sum goes to the counter and the log.
TEST(ClearOldProperties, TargetFilters) {
  struct Case {
    const char* target;
    int removed;
    std::vector<std::string_view> kept;  // own lines that must stay
    std::vector<std::string_view> gone;  // own lines that must go
  };
  // clang-format off
  const Case cases[] = {
      {"XE3", 7,
       {"    MaxLength = 10"},
       {"    Hint = 'Press'", "    ShowHint = True", "    Images = ImageList1", "      Hint = 'Inner'",
        "    Font.Color = clRed", "    Font.Height = -11"}},
      {"XE5", 8, {}, {"    MaxLength = 10", "    Images = ImageList1", "      Hint = 'Inner'"}},
      {"XE8", 7,
       {"    Images = ImageList1"},  // Button1's stays, Image1's goes
       {"    Hint = 'Press'", "    ShowHint = True", "      Hint = 'Inner'", "    MaxLength = 10"}},
      {"DX10", 4,
       {"    Hint = 'Press'", "    ShowHint = True", "      Hint = 'Inner'"},
       {"    MaxLength = 10", "    Font.Color = clRed"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    MapServices s(c.target);
    AddClearRows(s);
    s.context.K_GLOBAL_iOldPro = 5;
    TempDir dir;
    const std::string form = dir / "Form.fmx";
    WriteFile(form, ReadMapFixture("clear.dfm"));
    FM_ClearOldProperties(s.services, form, false);
    const std::string after = ReadFile(form);
    EXPECT_EQ(s.context.K_GLOBAL_iOldPro, 5 + c.removed);
    EXPECT_EQ(s.log.lines(),
              std::vector<std::string>{"     Removed : " + std::to_string(c.removed) + " old VCL properties"});
    for (auto line : c.kept) EXPECT_TRUE(HasLine(after, line)) << line;
    for (auto line : c.gone) EXPECT_FALSE(HasLine(after, line)) << line;
    ExpectWellFormed(after, c.target);
    if (std::string_view(c.target) == "XE5") ExpectMapGolden(after, "clear.XE5.fmx");
  }
}

// With an empty table only the root is cleaned: nothing is counted or logged.
TEST(ClearOldProperties, EmptyTableCleansOnlyTheRoot) {
  MapServices s("DX103");
  TempDir dir;
  const std::string form = dir / "Form.fmx";
  WriteFile(form, ReadMapFixture("clear.dfm"));
  FM_ClearOldProperties(s.services, form, false);
  const std::string after = ReadFile(form);
  EXPECT_EQ(s.context.K_GLOBAL_iOldPro, 0);
  EXPECT_TRUE(s.log.lines().empty());
  EXPECT_FALSE(HasLine(after, "  PopupMenu = PopupMenu1"));  // "Menu" takes it
  EXPECT_FALSE(HasLine(after, "  Font.Color = clWindowText"));
  EXPECT_TRUE(HasLine(after, "  Position = poScreenCenter"));
  EXPECT_TRUE(HasLine(after, "    Hint = 'Press'"));
}

// The removal's special rules for values over several lines, the list's two
// entry forms, and the object-line rule (exact class, inherited objects too).
TEST(RemoveProperties, RulesAndListEntries) {
  struct Case {
    const char* name;
    const char* cls;
    std::vector<std::string> list;
    bool fmx;
    bool customOnly;
    int removed;
    const char* golden;  // nullptr: the lines stay as they were
  };
  // clang-format off
  const Case cases[] = {
      {"list-view widths", "TListView", {}, true, false, 2, "properties.listview.dfm"},
      {"list-view in VCL output", "TListView", {}, false, false, 0, nullptr},
      {"string-grid columns", "TStringGrid", {}, true, false, 0, "properties.stringgrid.dfm"},
      {"panel design size", "TPanel", {}, true, false, 1, "properties.panel.dfm"},
      {"image data listed", "TImage", {"Picture.Data", "Stretch"}, true, false, 2, "properties.image.dfm"},
      {"image data unlisted", "TImage", {"Stretch"}, true, false, 1, "properties.image.dfm"},
      {"db-grid columns, custom only", "TDBGrid", {}, true, true, 0, "properties.dbgrid.dfm"},
      {"db-grid columns otherwise", "TDBGrid", {}, true, false, 0, nullptr},
      {"prefix entry", "tedit", {"Font*"}, true, false, 3, "properties.font_prefix.dfm"},
      {"exact entry", "TEdit", {"Font"}, true, false, 1, "properties.font_exact.dfm"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapServices s("DX103");
    s.context.K_VEXA_IDE_OUTPUT_FMX = c.fmx;
    s.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = c.customOnly;
    TempDir dir;
    const std::string form = dir / "Form.fmx";
    const std::string input = ReadMapFixture("properties.dfm");
    WriteFile(form, input);
    EXPECT_EQ(FM_RemoveProperties(s.services, form, c.cls, c.list), c.removed);
    const std::string after = ReadFile(form);
    if (c.golden)
      ExpectMapGolden(after, c.golden);
    else
      EXPECT_EQ(after, input);  // nothing to remove: the file is not rewritten
    ExpectWellFormed(after, c.name);
  }
}

TEST(RemoveProperties, AbsentClassLeavesTheFileAlone) {
  MapServices s("DX103");
  TempDir dir;
  const std::string form = dir / "Form.fmx";
  const std::string input = ReadMapFixture("properties.dfm");
  WriteFile(form, input);
  EXPECT_EQ(FM_RemoveProperties(s.services, form, "TEdi", {"Font*"}), 0);
  EXPECT_EQ(FM_RemoveProperties(s.services, form, "TMemo", {"Text"}), 0);
  EXPECT_EQ(ReadFile(form), input);
  EXPECT_THROW(FM_RemoveProperties(s.services, dir / "Missing.fmx", "TEdit", {"Text"}), rtl::FileError);
}

// A write that fails removes nothing, so it counts nothing.
// A write that fails (here: the file-size limit of a full disk, in a child
// process) removes nothing, so nothing is counted; the failure is logged.
TEST(RemoveProperties, FailedWriteCountsNothing) {
  MapServices s("DX103");
  TempDir dir;
  const std::string form = dir / "Form.fmx";
  const std::string input = ReadMapFixture("properties.dfm");
  WriteFile(form, input);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = FM_RemoveProperties(s.services, form, "TPanel", {}) == 0 && s.messages.beeps == 1 &&
                    s.log.lines().size() == 1 && s.log.lines()[0].find("File too large") != std::string::npos;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(form), input);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// The root editor: listed names end a property's name (exact case), the
// tablet lines go before the first child, the Windows 8 lines before the
// first child or the end of a root without children; a data module gets
// neither.
TEST(UpdateFormProperties, TabletAndWindows8Lines) {
  struct Case {
    const char* name;
    const char* target;
    const char* input;
    bool tablet;
    bool metro;
    bool dataModule;
    const char* orientation;
    const char* golden;
  };
  // clang-format off
  const Case cases[] = {
      {"tablet XE5 landscape", "XE5", "root_children.dfm", true, false, false, "Landscape ", "root.tablet_xe5.fmx"},
      {"tablet XE6 portrait", "XE6", "root_children.dfm", true, false, false, "Portrait", "root.tablet_xe6.fmx"},
      {"tablet and Windows 8 DX10", "DX10", "root_children.dfm", true, true, false, "Landscape ",
       "root.tablet_metro_dx10.fmx"},
      {"data module with children", "DX10", "root_children.dfm", true, true, true, "Landscape ",
       "root.datamodule.fmx"},
      {"Windows 8 without children", "XE7", "root_alone.dfm", true, true, false, "Landscape ", "root.alone_metro.fmx"},
      {"data module alone", "XE7", "root_alone.dfm", false, true, true, "Landscape ", "root.alone_datamodule.fmx"},
  };
  // clang-format on
  const std::vector<std::string> list = {"Color", "Menu", "WindowState", "BorderStyle", "Font.Name", "Height"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapServices s(c.target);
    s.options.Add("cbMobile_Designer_Orientation",
                  {.kind = ui::ControlKind::ComboBox, .items = {"Landscape ", "Portrait"}});
    s.options.SetText("cbMobile_Designer_Orientation", c.orientation);
    s.context.K_VEXA_IDE_OUTPUT_IOS_IPAD = c.tablet;
    s.context.K_VEXA_IDE_OUTPUT_METRO = c.metro;
    TempDir dir;
    const std::string form = dir / "Form.fmx";
    WriteFile(form, ReadMapFixture(c.input));
    FM_UpdateFormProperties(s.services, form, list, c.dataModule);
    const std::string after = ReadFile(form);
    ExpectMapGolden(after, c.golden);
    ExpectWellFormed(after, c.name);
  }
}

TEST(UpdateFormProperties, RootListOfTheClearingStep) {
  MapServices s("DX103");
  auto plain = ClearOldPropertiesRootList(s.services, false);
  EXPECT_EQ(plain.size(), 33u);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "HorzScrollBar.Visible"), 2);
  EXPECT_EQ(plain.back(), "Font.Quality");
  s.context.K_VEXA_IDE_OUTPUT_METRO = true;
  auto metro = ClearOldPropertiesRootList(s.services, false);
  EXPECT_EQ(metro[26], "WindowState");
  EXPECT_EQ(metro[27], "BorderStyle");
  EXPECT_EQ(ClearOldPropertiesRootList(s.services, true), plain);
}

TEST(RemoveFormProperty, RootOnlyIgnoringCase) {
  TempDir dir;
  const std::string form = dir / "Form.fmx";
  WriteFile(form, ReadMapFixture("root_children.dfm"));
  FM_RemoveFormProperty(form, "color", false);
  const std::string after = ReadFile(form);
  EXPECT_FALSE(HasLine(after, "  Color = clBtnFace"));
  EXPECT_FALSE(HasLine(after, "  ParentColor = False"));
  EXPECT_TRUE(HasLine(after, "    Color = clRed"));  // the child keeps its own
  EXPECT_TRUE(HasLine(after, "  Caption = 'Root'"));
  EXPECT_THROW(FM_RemoveFormProperty(dir / "Missing.fmx", "Color", false), rtl::FileError);
}

// Positions follow the rows that serve the target, in ID order.
TEST(UpdatePositions, RowsServingTheTarget) {
  struct Case {
    const char* target;
    const char* buttonLine;  // Button1's position after the step
    const char* labelLine;   // Label1's
  };
  // clang-format off
  const Case cases[] = {
      {"XE2", "Position.Point = '(8,8)'", "    Left = 16"},
      {"XE3", "    Left = 8", "    Left = 16"},
      {"DX103", "    Left = 8", "Position.X = 16.000000000000000000"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    MapServices s(c.target);
    s.rules.positions = {{2, true, "TLabel", false, false, true}, {1, true, "TButton", true, false, false}};
    TempDir dir;
    const std::string form = dir / "Form.fmx";
    WriteFile(form,
              "object Form1: TForm1\n  object Button1: TButton\n    Left = 8\n    Top = 8\n  end\n"
              "  object Label1: TLabel\n    Left = 16\n    Top = 4\n  end\nend\n");
    FM_UpdatePositions(s.services, form);
    const std::string after = ReadFile(form);
    EXPECT_TRUE(HasLine(after, c.buttonLine)) << after;
    EXPECT_TRUE(HasLine(after, c.labelLine)) << after;
  }
}

// The in-memory table walks in its index orders, ties in table order.
TEST(MemoryRuleTables, IndexOrders) {
  MemoryRuleTables t;
  t.clearProperties = {{1, true, "tedit", "Text", true, true, true},
                       {2, true, "TButton", "Hint", true, true, true},
                       {3, true, "TEDIT", "Align", true, true, true},
                       {4, true, "TEdit", "text", true, true, true}};
  std::vector<std::int64_t> ids;
  t.WalkClearProperties([&](const ClearPropertyRow& r) { ids.push_back(r.id); });
  EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3, 1, 4}));
  t.positions = {{3, true, "C"}, {1, true, "A"}, {3, true, "D"}, {2, true, "B"}};
  std::string order;
  t.WalkPositions([&](const PositionRow& r) { order += r.className; });
  EXPECT_EQ(order, "ABCD");
}

}  // namespace
}  // namespace vexa::engine
