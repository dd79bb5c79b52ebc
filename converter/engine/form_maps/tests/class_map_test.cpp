// The built-in class map run as the unit pipeline runs it: the property
// renames (FireMonkey output only), then stages 1 to 3.
#include "vexa/engine/class_map.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "form_maps_test_support.h"
#include "vexa/engine/form_text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {
namespace {

using mapsupport::ExpectMapGolden;
using mapsupport::ExpectWellFormed;
using mapsupport::FormAndUnit;
using mapsupport::MapServices;
using mapsupport::ScriptedRandom;

void RunMap(MapServices& s, const FormAndUnit& f, const std::string& grid = "TStringGrid",
            RandomSource& random = ProcessRandom()) {
  if (!s.context.K_VEXA_IDE_OUTPUT_VCL) ClassMap_PropertyRenames(s.services, f.form, f.unit);
  for (int stage = 1; stage <= 3; ++stage) ClassMap_Stage(s.services, stage, f.form, f.unit, grid, random);
}

std::vector<std::string> ObjectLines(const std::string& text) {
  rtl::StringList lines = rtl::SplitLines(text);
  FormScan scan(lines);
  std::vector<std::string> r;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (scan.IsObject(i)) r.push_back(rtl::Trim(lines[i]));
  return r;
}

// Page controls and their pages: the VCL page control for FireMonkey output
// (TabIndex first, captions to Text, accelerators out before DX11), the TMS
// pagers, and under VCL output a TMS office pager that becomes a VCL page
// control while the toolbar pager still becomes a tab control.
TEST(ClassMap, PageControlsGolden) {
  struct Case {
    const char* target;
    bool vcl;
    const char* formGolden;
    const char* unitGolden;
  };
  // clang-format off
  const Case cases[] = {
      {"DX103", false, "pages.DX103.fmx", "pages.DX103.pas"},
      {"XE7", false, "pages.XE7.fmx", "pages.DX103.pas"},
      {"DX103", true, "pages.vcl.dfm", "pages.vcl.pas"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formGolden);
    MapServices s(c.target, {"cbAdd_TMS"});
    if (c.vcl) s.VclOutput();
    FormAndUnit f("pages.dfm", "pages.pas", "Pages.pas");
    RunMap(s, f);
    ExpectMapGolden(f.Form(), c.formGolden);
    ExpectMapGolden(f.Unit(), c.unitGolden);
    ExpectWellFormed(f.Form(), c.formGolden);
  }
}

// The package and PNG boxes decide what the buttons become: image buttons
// of the package, or plain buttons without their glyphs; a speed button
// without the package stays a speed button and its declaration stays. VCL
// output keeps the VCL buttons; only the PNG button becomes a plain one.
TEST(ClassMap, ButtonsMatrixGolden) {
  struct Case {
    bool pack;
    bool png;
    bool vcl;
    const char* golden;  // <golden>.fmx (.dfm for VCL output) and <golden>.pas
  };
  // clang-format off
  const Case cases[] = {
      {false, false, false, "buttons.plain"},
      {false, true, false, "buttons.png"},
      {true, false, false, "buttons.pack"},
      {true, true, false, "buttons.pack_png"},
      {false, true, true, "buttons.vcl_png"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    MapServices s("DX103");
    if (c.vcl) s.VclOutput();
    s.options.SetChecked("cbUseVexaPackComponents", c.pack);
    s.options.SetChecked("cbAdd_PNG_Button", c.png);
    FormAndUnit f("buttons.dfm", "buttons.pas", "Buttons.pas");
    RunMap(s, f);
    ExpectMapGolden(f.Form(), std::string(c.golden) + (c.vcl ? ".dfm" : ".fmx"));
    ExpectMapGolden(f.Unit(), std::string(c.golden) + ".pas");
    ExpectWellFormed(f.Form(), c.golden);
  }
}

// A TMS dock panel ends as a panel aligned the FireMonkey way, its toolbar a
// panel and its toolbar button a button without the dock position; the C++
// header follows.
TEST(ClassMap, TmsDockPanelGolden) {
  MapServices s("DX103", {"cbAdd_TMS"});
  FormAndUnit f("dock.dfm", "dock.h", "Dock.h");
  RunMap(s, f);
  ExpectMapGolden(f.Form(), "dock.DX103.fmx");
  ExpectMapGolden(f.Unit(), "dock.DX103.h");
  ExpectWellFormed(f.Form(), "dock");
}

// A TDBGrid becomes the chosen grid only with FireMonkey output and no VCL
// output; a TXDBGrid becomes it whatever the output.
TEST(ClassMap, GridChoice) {
  for (const char* grid : {"TGrid", "TStringGrid", "TTMSFMXGrid", "TTMSFMXLiveGrid", "TwwDataGrid"}) {
    for (bool vcl : {false, true}) {
      SCOPED_TRACE(std::string(grid) + (vcl ? " VCL" : " FMX"));
      MapServices s("DX103");
      if (vcl) s.VclOutput();
      FormAndUnit f("grids.dfm", "grids.pas", "Grids.pas");
      RunMap(s, f, grid);
      const std::string dbGrid = vcl ? "TDBGrid" : grid;
      EXPECT_EQ(ObjectLines(f.Form()), (std::vector<std::string>{"object Form1: TForm1", "object DBGrid1: " + dbGrid,
                                                                 "object XDBGrid1: " + std::string(grid)}));
      const std::string unit = f.Unit();
      EXPECT_NE(unit.find("    DBGrid1: " + dbGrid + ";\r\n"), std::string::npos) << unit;
      EXPECT_NE(unit.find("    XDBGrid1: " + std::string(grid) + ";\r\n"), std::string::npos) << unit;
    }
  }
}

// A notebook becomes a panel and each nameless page a panel with a name of
// its own: a drawn number already taken in the form is drawn again. The unit
// declares no pages and keeps its notebook line only as a panel.
TEST(ClassMap, NotebookPagesGetUniqueNames) {
  MapServices s("DX103");
  FormAndUnit f("notebook.dfm", "notebook.pas", "Notebook.pas");
  ScriptedRandom random({3, 5, 5, 8});
  RunMap(s, f, "TStringGrid", random);
  const auto objects = ObjectLines(f.Form());
  EXPECT_EQ(objects, (std::vector<std::string>{"object Form1: TForm1", "object Notebook1: TPanel",
                                               "object NameNotebook5: TPanel", "object Shape1: TShape",
                                               "object NameNotebook8: TPanel", "object NameNotebook3: TMemo"}));
  ExpectMapGolden(f.Form(), "notebook.DX103.fmx");
  const std::string unit = f.Unit();
  EXPECT_NE(unit.find("    Notebook1: TPanel;"), std::string::npos);
  EXPECT_EQ(unit.find("NameNotebook5"), std::string::npos);
  ExpectWellFormed(f.Form(), "notebook");

  // With the process's own draws the names still differ.
  FormAndUnit g("notebook.dfm", "notebook.pas", "Notebook.pas");
  RunMap(s, g);
  std::set<std::string> names;
  const std::regex page(R"(object (NameNotebook\d{1,3}): TPanel)");
  for (const auto& line : ObjectLines(g.Form())) {
    std::smatch m;
    if (std::regex_match(line, m, page)) {
      EXPECT_TRUE(names.insert(m[1]).second) << line;
    }
  }
  EXPECT_EQ(names.size(), 2u);
}

// A form with none of the map's classes is read by every row and written by
// none: its bytes (LF line ends included) and its unit's stay.
TEST(ClassMap, FormWithoutMappedClassesKeepsItsBytes) {
  for (bool vcl : {false, true}) {
    SCOPED_TRACE(vcl ? "VCL" : "FMX");
    MapServices s("XE7", {"cbAdd_TMS", "cbAdd_DevExpress", "cbAdd_JVCL", "cbAdd_Raize", "cbAdd_BusinessSkinForms",
                          "cbAdd_PNG_Button"});
    if (vcl) s.VclOutput();
    FormAndUnit f("none.dfm", "none.pas", "None.pas");
    RunMap(s, f);
    EXPECT_EQ(f.Form(), mapsupport::ReadMapFixture("none.dfm"));
    EXPECT_EQ(f.Unit(), mapsupport::ReadMapFixture("none.pas"));
  }
}

TEST(ClassMap, OtherStageNumbersRunNothing) {
  MapServices s("DX103");
  FormAndUnit f("grids.dfm", "grids.pas", "Grids.pas");
  ClassMap_Stage(s.services, 0, f.form, f.unit, "TGrid");
  ClassMap_Stage(s.services, 4, f.form, f.unit, "TGrid");
  EXPECT_EQ(f.Form(), mapsupport::ReadMapFixture("grids.dfm"));
}

}  // namespace
}  // namespace vexa::engine
