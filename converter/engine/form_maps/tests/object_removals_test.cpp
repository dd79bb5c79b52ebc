// The built-in object removals and the unit-only renames.
#include "vexa/engine/object_removals.h"

#include <gtest/gtest.h>

#include "form_maps_test_support.h"

namespace vexa::engine {
namespace {

using mapsupport::ExpectMapGolden;
using mapsupport::ExpectWellFormed;
using mapsupport::FormAndUnit;
using mapsupport::Holds;
using mapsupport::MapServices;
using mapsupport::ReadMapFixture;

// The non-visual objects go from the form whole: a grid column whose
// collection items end before the column does, a style repository with its
// styles. Their fields leave the form class of the Delphi unit or C++ header
// (the XP manifest's stays behind "// "); the form's other declarations, a
// private field, a parameter list and another class's field of the same
// classes stay.
TEST(ObjectRemovals, DelphiAndCppUnitsGolden) {
  struct Case {
    const char* unitFixture;
    const char* unitName;
    const char* unitGolden;
  };
  // clang-format off
  const Case cases[] = {
      {"removals.pas", "Removals.pas", "removals.DX103.pas"},
      {"removals.h", "Removals.h", "removals.DX103.h"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unitName);
    MapServices s("DX103", {"cbAdd_TMS"});
    FormAndUnit f("removals.dfm", c.unitFixture, c.unitName);
    ObjectRemovals(s.services, f.form, f.unit);
    ExpectMapGolden(f.Form(), "removals.DX103.fmx");
    ExpectMapGolden(f.Unit(), c.unitGolden);
    ExpectWellFormed(f.Form(), c.unitName);
  }
}

// The TMS stylers need the TMS box; the other rows need only FireMonkey
// output, so they run for "VCL To Native VCL" too.
TEST(ObjectRemovals, Gates) {
  {
    MapServices s("DX103");
    s.VclOutput();
    FormAndUnit f("removals.dfm", "removals.pas", "Removals.pas");
    ObjectRemovals(s.services, f.form, f.unit);
    EXPECT_FALSE(Holds(f.Form(), "TTrayIcon"));
    EXPECT_TRUE(Holds(f.Form(), "object AdvPanelStyler1: TAdvPanelStyler"));
    EXPECT_TRUE(Holds(f.Unit(), "    AdvPanelStyler1: TAdvPanelStyler;"));
    ExpectWellFormed(f.Form(), "without TMS");
  }
  {
    MapServices s("DX103", {"cbAdd_TMS"});
    s.context.K_VEXA_IDE_OUTPUT_FMX = false;
    FormAndUnit f("removals.dfm", "removals.pas", "Removals.pas");
    ObjectRemovals(s.services, f.form, f.unit);
    EXPECT_EQ(f.Form(), ReadMapFixture("removals.dfm"));
    EXPECT_EQ(f.Unit(), ReadMapFixture("removals.pas"));
  }
}

// Without a declaration of the form's class the unit keeps every line; a
// unit of another kind is never touched.
TEST(ObjectRemovals, UnitWithoutTheFormClass) {
  MapServices s("DX103", {"cbAdd_TMS"});
  for (const char* unitName : {"Other.pas", "Removals.cpp"}) {
    SCOPED_TRACE(unitName);
    const std::string text = std::string(unitName) == "Other.pas"
                                 ? "type\n  TForm2 = class(TForm)\n    TrayIcon1: TTrayIcon;\n  end;\n"
                                 : "TTrayIcon *TrayIcon1;\n";
    FormAndUnit f("removals.dfm", "", unitName);
    vexa::testing::WriteFile(f.unit, text);
    ObjectRemovals(s.services, f.form, f.unit);
    EXPECT_EQ(f.Unit(), text);
  }
}

TEST(ObjectRemovals, FieldEditsInTheComponentSection) {
  struct Case {
    const char* name;
    const char* before;
    FieldEdit edit;
    const char* after;  // nullptr: unchanged
  };
  // clang-format off
  const Case cases[] = {
      {"list of names", "  TForm1 = class(TForm)\n    A, B: TTrayIcon;\n  end;\n", FieldEdit::Drop,
       "  TForm1 = class(TForm)\r\n  end;\r\n"},
      {"class header in other case", "  tform1=CLASS (TForm)\n    T: ttrayicon;\n  end;\n", FieldEdit::Comment,
       "  tform1=CLASS (TForm)\r\n    // T: ttrayicon;\r\n  end;\r\n"},
      {"forward declaration first", "  TForm1 = class;\n  X: TTrayIcon;\n  TForm1 = class(TForm)\n  end;\n",
       FieldEdit::Drop, nullptr},
      {"strict private", "  TForm1 = class(TForm)\n  strict private\n    T: TTrayIcon;\n  end;\n",
       FieldEdit::Drop, nullptr},
      {"longer class", "  TForm1 = class(TForm)\n    T: TTrayIconEx;\n  end;\n", FieldEdit::Drop, nullptr},
      {"a field named like a keyword",
       "  TForm1 = class(TForm)\n    Publisher: TButton;\n    T: TTrayIcon;\n  end;\n", FieldEdit::Drop,
       "  TForm1 = class(TForm)\r\n    Publisher: TButton;\r\n  end;\r\n"},
      {"a formatter's layouts",
       "  TForm1 =\n  class(TForm)\n    T1 : Vcl.ExtCtrls.TTrayIcon ;\n    T2:TTrayIcon; // tray\n    { T3: TTrayIcon; }\n"
       "  end;\n", FieldEdit::Drop,
       "  TForm1 =\r\n  class(TForm)\r\n    { T3: TTrayIcon; }\r\n  end;\r\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::testing::TempDir dir;
    const std::string unit = dir / "Unit1.pas";
    vexa::testing::WriteFile(unit, c.before);
    Src_EditFormFields(unit, "TForm1", "TTrayIcon", c.edit);
    EXPECT_EQ(vexa::testing::ReadFile(unit), c.after ? c.after : c.before);
  }
}

// The unit-only renames change declarations while the form keeps its objects.
TEST(UnitOnlyRenames, TargetAndPackGates) {
  struct Case {
    const char* target;
    bool tms;
    const char* webBrowser;
    const char* glowButton;
  };
  // clang-format off
  const Case cases[] = {
      {"XE7", false, "    WebBrowser1: TPanel;", "    AdvGlowButton1: TAdvGlowButton;"},
      {"XE8", true, "    WebBrowser1: TWebBrowser;", "    AdvGlowButton1: TButton;"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    MapServices s(c.target);
    s.options.SetChecked("cbAdd_TMS", c.tms);
    FormAndUnit f("removals.dfm", "", "Unit1.pas");
    const std::string form = f.Form();
    vexa::testing::WriteFile(f.unit,
                             "  TForm1 = class(TForm)\n    WebBrowser1: TWebBrowser;\n"
                             "    AdvGlowButton1: TAdvGlowButton;\n    Shader1: TShader;\n"
                             "    Tb: TToolbarButton97;\n  end;\n");
    UnitOnlyRenames(s.services, f.form, f.unit);
    const std::string unit = f.Unit();
    EXPECT_TRUE(Holds(unit, c.webBrowser)) << unit;
    EXPECT_TRUE(Holds(unit, c.glowButton)) << unit;
    EXPECT_TRUE(Holds(unit, "    Shader1: TPanel;"));
    EXPECT_TRUE(Holds(unit, "    Tb: TButton;"));
    EXPECT_EQ(f.Form(), form);
  }
}

}  // namespace
}  // namespace vexa::engine
