// LiveBindings for the data-aware controls of a form.
#include "vexa/engine/live_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "generated_test_support.h"

namespace vexa::engine {
namespace {

using gensupport::ExpectGolden;
using gensupport::ExpectWellFormed;
using gensupport::FormAndUnit;
using gensupport::GenServices;
using gensupport::Holds;

// A form with every kind of data-aware control, a navigator, two lookups, a
// grid bound to a data module and an unbound edit, through each layout, with
// its Delphi unit and its C++ header. XE5 and DX103 share the XE3 layout.
TEST(LiveBindings, GoldenPerLayoutAndLanguage) {
  struct Case {
    const char* target;
    const char* layout;
  };
  const Case cases[] = {{"DX103", "xe3"}, {"XE5", "xe3"}, {"XE2", "xe2"}, {"", "other"}};
  struct Unit {
    const char* language;
    const char* fixture;
    const char* name;
    const char* ext;
  };
  const Unit units[] = {{"D", "data.pas", "Orders.pas", ".pas"}, {"C", "data.h", "Orders.h", ".h"}};
  for (const Case& c : cases) {
    for (const Unit& u : units) {
      SCOPED_TRACE(std::string(c.target) + " " + u.name);
      GenServices s(c.target);
      FormAndUnit f("data.dfm", u.fixture, u.name);
      CreateLiveBindings(s.services, f.form, f.unit, u.language, false);
      ExpectGolden(f.Form(), std::string("data.") + c.layout + ".fmx");
      ExpectGolden(f.Unit(), std::string("data.") + c.layout + u.ext);
      ExpectWellFormed(f.Form(), c.target);
      EXPECT_TRUE(s.log.lines().empty()) << "the step writes no log line";
    }
  }
}

TEST(LiveBindings, BindSourceNames) {
  struct Case {
    const char* reference;
    const char* objectName;
    const char* referenceForm;
  };
  // clang-format off
  const Case cases[] = {
      {"DataSource1", "BindSourceDB_DataSource1", "BindSourceDB_DataSource1"},
      {"DM1.DataSource1", "DM1_BindSourceDB_DataSource1", "DM1.BindSourceDB_DataSource1"},
      {"DM1. DS1 ", "DM1_BindSourceDB_DS1", "DM1.BindSourceDB_DS1"},
      {"A.B.C", "A_BindSourceDB_B.C", "A.BindSourceDB_B.C"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(BindSourceName(c.reference, true), c.objectName) << c.reference;
    EXPECT_EQ(BindSourceName(c.reference, false), c.referenceForm) << c.reference;
  }
}

// One list field is a member name, several an expression.
TEST(LiveBindings, LookupSourceExpression) {
  EXPECT_EQ(LookupSourceExpression({"NAME"}), "FieldByName(\"NAME\").AsString");
  EXPECT_EQ(LookupSourceExpression({"NAME", "CITY"}),
            "FieldByName(\"NAME\").AsString + ' ' + FieldByName(\"CITY\").AsString");
  EXPECT_EQ(LookupSourceExpression({"A", ""}), "FieldByName(\"A\").AsString + ' ' + FieldByName(\"\").AsString");
  EXPECT_EQ(LookupSourceExpression({}), "");
}

// New objects never take a name the form has, never collide with each other
// and are identifiers whatever the field is called; an inherited data source
// gives its plain name; a control bound to nothing gets nothing from the
// control before it.
TEST(LiveBindings, GeneratedNamesAreUniqueIdentifiers) {
  GenServices s("DX103");
  FormAndUnit f("", "");
  vexa::testing::WriteFile(f.form,
                           "inherited frmA: TfrmA\n"
                           "  inherited dsA: TDataSource\n  end\n"
                           "  object BindingsList1: TBindingsList\n  end\n"
                           "  object BindScopeDB_dsA: TPanel\n  end\n"
                           "  object Edit1: TDBEdit\n    DataField = '2X'\n    DataSource = dsA\n  end\n"
                           "  object Edit12: TDBEdit\n    DataField = 'X'\n    DataSource = dsA\n  end\n"
                           "  object Edit3: TDBEdit\n    DataField = 'Preis'#8364'/St'#252'ck'\n"
                           "    DataSource = dsA\n  end\n"
                           "  object Edit4: TDBEdit\n    DataField = 'Unbound'\n  end\n"
                           "  object Edit5: TDBEdit\n    DataField = 'Stra'#223'e'\n    DataSource = dsA\n  end\n"
                           "  object Edit6: TDBEdit\n    DataField = 'O''Brien'\n    DataSource = dsA\n  end\n"
                           "end\n");
  CreateLiveBindings(s.services, f.form, f.unit, "D", false);
  const std::string form = f.Form();
  ExpectWellFormed(form, "names");
  for (const char* line :
       {"object BindingsList1_2: TBindingsList", "object BindScopeDB_dsA_2: TBindScopeDB",
        "object BindSourceDB_dsA: TBindSourceDB", "object LinkControlToFieldEdit12X: TLinkControlToField",
        "object LinkControlToFieldEdit12X_2: TLinkControlToField",
        "object LinkControlToFieldEdit3Preis_8364_St_252ck: TLinkControlToField",
        "  FieldName = 'Preis'#8364'/St'#252'ck'", "object LinkControlToFieldEdit5Stra_e: TLinkControlToField",
        "  FieldName = 'Stra'#223'e'", "  FieldName = 'O''Brien'"})
    EXPECT_TRUE(Holds(form, line)) << line;
  EXPECT_FALSE(Holds(form, "LinkControlToFieldEdit4")) << "an edit without a data source of its own gets no link";
  EXPECT_FALSE(Holds(form, "DB_inherited")) << "a name never holds the object's keyword";
}

TEST(LiveBindings, WithoutDataObjectsNothingChanges) {
  GenServices s("DX103");
  FormAndUnit f("data.dfm", "data.pas", "Orders.pas");
  const std::string plain = "object Form1: TForm1\n  object Edit1: TEdit\n    Text = 'DataSource = X'\n  end\nend\n";
  vexa::testing::WriteFile(f.form, plain);
  CreateLiveBindings(s.services, f.form, f.unit, "D", false);
  EXPECT_EQ(f.Form(), plain) << "the form keeps its bytes";
  EXPECT_EQ(f.Unit(), gensupport::ReadGenFixture("data.pas"));
}

// A data source alone still gets its scope, its bind source and the empty
// bindings list, declared once in the form's class.
TEST(LiveBindings, ADataSourceAloneGetsItsScope) {
  GenServices s("XE7");
  FormAndUnit f("", "");
  vexa::testing::WriteFile(f.form, "object frmA: TfrmA\n  object dsA: TDataSource\n  end\nend\n");
  vexa::testing::WriteFile(f.unit, "type\n  TfrmA = class(TForm)\n    dsA: TDataSource;\n  end;\n");
  CreateLiveBindings(s.services, f.form, f.unit, "D", false);
  EXPECT_EQ(f.Form(), gensupport::Crlf("object frmA: TfrmA\n  object dsA: TDataSource\n  end\n"
                                       "object BindingsList1: TBindingsList\nMethods = <>\nOutputConverters = <>\n"
                                       "UseAppManager = True\nLeft = 100\nTop = 40\nend\n\n"
                                       "object BindScopeDB_dsA: TBindScopeDB\nDataSource = dsA\nTop = 10\nLeft = 30\n"
                                       "end\nobject BindSourceDB_dsA: TBindSourceDB\nDataSource = dsA\nTop = 10\n"
                                       "Left = 70\nend\n\nend\n"));
  EXPECT_EQ(f.Unit(), gensupport::Crlf("type\n  TfrmA = class(TForm)\n    BindingsList1: TBindingsList;\n"
                                       "    BindScopeDB_dsA: TBindScopeDB;\n    BindSourceDB_dsA: TBindSourceDB;\n"
                                       "\n    dsA: TDataSource;\n  end;\n"));
}

// The form's class is found as code wherever its header's line breaks fall;
// a declaration in a string or a comment takes nothing, and without a class
// in code the unit stays as it is and a warning names the form, the unit and
// the objects left undeclared. A C++ header without the form's class takes
// the members after the first IDE-managed section of its code.
TEST(LiveBindings, TheFormClassIsFoundInCode) {
  const std::string added =
      "    BindingsList1: TBindingsList;\n    BindScopeDB_dsA: TBindScopeDB;\n    BindSourceDB_dsA: TBindSourceDB;\n\n";
  const std::string members =
      "TBindingsList *BindingsList1;\nTBindScopeDB *BindScopeDB_dsA;\nTBindSourceDB *BindSourceDB_dsA;\n\n";
  const std::string section = "__published:\t// IDE-managed Components\n";
  struct Case {
    const char* name;
    const char* unitName;
    std::string before;
    std::string after;  // empty: unchanged, with the warning
  };
  const Case cases[] = {
      {"on the type line", "Card.pas", "type TCard = class(TForm)\n    dsA: TDataSource;\n  end;\n",
       "type TCard = class(TForm)\n" + added + "    dsA: TDataSource;\n  end;\n"},
      {"split header", "Card.pas", "type\n  TCard =\n    class(TForm)\n    dsA: TDataSource;\n  end;\n",
       "type\n  TCard =\n    class(TForm)\n" + added + "    dsA: TDataSource;\n  end;\n"},
      {"a string above it", "Card.pas",
       "const\n  Old = 'TOld = class(TForm)';\ntype\n  TCard = class(TForm)\n  end;\n",
       "const\n  Old = 'TOld = class(TForm)';\ntype\n  TCard = class(TForm)\n" + added + "  end;\n"},
      {"only in a string and a comment", "Card.pas",
       "const\n  Old = 'TCard = class(TForm)';\n{\n  TCard = class(TForm)\n  end;\n}\n", ""},
      {"C++ another class", "Card.h", "class TOther : public TForm\n{\n" + section + "};\n",
       "class TOther : public TForm\n{\n" + section + members + "};\n"},
      {"C++ only in a comment", "Card.h", "/*\nclass TCard : public TForm\n{\n" + section + "};\n*/\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GenServices s("XE7");
    FormAndUnit f("", "", c.unitName);
    vexa::testing::WriteFile(f.form, "object Card: TCard\n  object dsA: TDataSource\n  end\nend\n");
    vexa::testing::WriteFile(f.unit, c.before);
    CreateLiveBindings(s.services, f.form, f.unit, std::string_view(c.unitName).ends_with(".h") ? "C" : "D", false);
    if (!c.after.empty()) {
      EXPECT_EQ(f.Unit(), gensupport::Crlf(c.after));
      EXPECT_TRUE(s.messages.shown.empty());
      continue;
    }
    EXPECT_EQ(f.Unit(), c.before);
    ASSERT_EQ(s.messages.shown.size(), 1u);
    const ui::ShownMessage& shown = s.messages.shown.front();
    EXPECT_EQ(shown.icon, ui::MessageIcon::Warning);
    for (const std::string& part : {f.form, f.unit, std::string("TCard"),
                                    std::string("BindingsList1, BindScopeDB_dsA, BindSourceDB_dsA")})
      EXPECT_NE(shown.text.find(part), std::string::npos) << part << "\n" << shown.text;
  }
}

// With native D.P.F output the marker that closes the native wrapper stands
// right before the root's end (blank lines after it do not move it), with the
// bindings after it; a data module gets no marker.
TEST(LiveBindings, NativeTargetMarker) {
  for (bool dataModule : {false, true}) {
    SCOPED_TRACE(dataModule ? "data module" : "form");
    GenServices s("DX103");
    s.context.K_VEXA_IDE_OUTPUT_DPF_IOS = true;
    FormAndUnit f("", "");
    vexa::testing::WriteFile(f.form, "object frmA: TfrmA\n  object dsA: TDataSource\n  end\nend\n\n\n");
    CreateLiveBindings(s.services, f.form, f.unit, "D", dataModule);
    const rtl::StringList lines = rtl::SplitLines(f.Form());
    const auto marker = std::find(lines.begin(), lines.end(), "[_VEXA_MARKER_BEGIN_POINT_]");
    EXPECT_EQ(marker != lines.end(), !dataModule);
    if (marker != lines.end()) {
      EXPECT_EQ(*(marker + 1), "object BindingsList1: TBindingsList");
    }
    EXPECT_EQ(lines[lines.size() - 3], "end") << "the root's end keeps the blank lines after it";
  }
}

// "IP TwwDataGrid" as the grid choice points the grid at the bind source too.
TEST(LiveBindings, IpGridChoicePointsTheGridAtTheBindSource) {
  GenServices s("DX103");
  s.options.SetChecked("rbConv_Grid_IP_WWWDATAGRID", true);
  FormAndUnit f("data.dfm", "data.pas", "Orders.pas");
  CreateLiveBindings(s.services, f.form, f.unit, "D", false);
  const std::string form = f.Form();
  EXPECT_TRUE(Holds(form, "\r\n    DataSource = DM1.BindSourceDB_dsLines\r\n    TabOrder = 5\r\n"));
  EXPECT_TRUE(Holds(form, "object LinkGridToDataSourcegrdLinesDM1_BindSourceDB_dsLines: TLinkGridToDataSource"));
  ExpectWellFormed(form, "IP grid");
}

// A unit that is not there, or no language, makes no file.
TEST(LiveBindings, NoUnitNoFile) {
  for (const char* language : {"D", "C", ""}) {
    SCOPED_TRACE(language);
    GenServices s("DX103");
    FormAndUnit f("data.dfm", "");
    CreateLiveBindings(s.services, f.form, f.unit, language, false);
    CreateLiveBindings(s.services, f.form, "", language, false);
    EXPECT_FALSE(vexa::testing::Exists(f.unit));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), {}), 1);
  }
}

}  // namespace
}  // namespace vexa::engine
