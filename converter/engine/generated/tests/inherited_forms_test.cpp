// The generating steps on an inherited form: they add only what the form's
// own objects need, never a name an ancestor holds, and point at what the
// ancestor's conversion made.
#include <gtest/gtest.h>

#include <memory>

#include "generated_test_support.h"
#include "vexa/engine/form_family.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/labeled_edit.h"
#include "vexa/engine/live_bindings.h"
#include "vexa/engine/style_book.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

using gensupport::Crlf;
using gensupport::ExpectWellFormed;
using gensupport::FormAndUnit;
using gensupport::GenServices;
using gensupport::Holds;

// The converted ancestor: what its own conversion added (a label, bindings,
// a scope and source of its data source, a StyleBook) besides its objects.
constexpr const char* kAncestor =
    "object frmBase: TfrmBase\n"
    "  object ledCode: TEdit\n  end\n"
    "object ledCode_LBL: TLabel\nText = 'Code'\nend\n"
    "  object ledZip_LBL: TLabel\n  end\n"
    "  object edtName: TEdit\n  end\n"
    "  object dsMain: TDataSource\n  end\n"
    "object BindingsList1: TBindingsList\n"
    "object LinkControlToFieldedtNameNAME: TLinkControlToField\n"
    "  DataSource = BindSourceDB_dsMain\n  FieldName = 'NAME'\n  Control = edtName\nend\nend\n"
    "object BindScopeDB_dsMain: TBindScopeDB\nDataSource = dsMain\nend\n"
    "object BindSourceDB_dsMain: TBindSourceDB\nDataSource = dsMain\nend\n"
    "  object StyleBook1: TStyleBook\n"
    "    Resource.Strings = (\n"
    "      'object _1: TLayout'\n"
    "      '    StyleName = '#39'pnlTopStyle1'#39\n"
    "'end')\n"
    "  end\n"
    "end\n";

// The form's family for as long as it lives.
struct Family {
  std::shared_ptr<FormFamily> family = std::make_shared<FormFamily>();
  std::unique_ptr<FormFamilyScope> scope;
  Family(const std::string& form, std::string_view ancestor) {
    AncestorForm a{"Base.fmx", rtl::SplitLines(ancestor)};
    const FormScan scan(a.lines);
    for (const std::string& name : ObjectNamesOf(a.lines, scan)) family->names.insert(rtl::UpperAscii(name));
    family->ancestors.push_back(std::move(a));
    scope = std::make_unique<FormFamilyScope>(form, family);
  }
};

// A form inheriting from the ancestor, with its unit, in a fresh folder:
// `objects` and `fields` are what the form and its class add.
struct Child {
  FormAndUnit f{"", ""};
  Family family;
  Child(std::string_view objects, std::string_view fields, std::string_view ancestor = kAncestor)
      : family(f.form, ancestor) {
    vexa::testing::WriteFile(f.form, "inherited frmChild: TfrmChild\n" + std::string(objects) + "end\n");
    vexa::testing::WriteFile(f.unit, "type\n  TfrmChild = class(TfrmBase)\n" + std::string(fields) + "  end;\n");
  }
};

// Object names the form adds with "object" (inherited ones are the
// ancestor's), upper-cased.
std::vector<std::string> NewNames(const std::string& form) {
  std::vector<std::string> names;
  for (const std::string& line : rtl::SplitLines(form))
    if (IsObjectLineText(line) && !IsInheritedLineText(line) && !ObjectNameOf(line).empty())
      names.push_back(rtl::UpperAscii(ObjectNameOf(line)));
  return names;
}

void ExpectNoAncestorName(const std::string& form) {
  Family names("", kAncestor);
  for (const std::string& name : NewNames(form)) EXPECT_FALSE(names.family->names.count(name)) << name;
}

// The ancestor's list gets the links of the form's own controls, pointing at
// the ancestor's bind source; its data source gets no second scope or
// source; a control the ancestor linked gets no second link, but the field
// the form gives it goes to the ancestor's link, inherited; a data source
// of the form's own gets its scope and source, declared with the new links.
TEST(InheritedForms, LiveBindingsUseTheAncestorsObjects) {
  GenServices s("DX103");
  Child c("  inherited edtName: TDBEdit\n    DataField = 'FULLNAME'\n    DataSource = dsMain\n  end\n"
          "  inherited dsMain: TDataSource\n  end\n"
          "  object edtCity: TDBEdit\n    DataField = 'CITY'\n    DataSource = dsMain\n  end\n"
          "  object dsLocal: TDataSource\n  end\n"
          "  object edtLocal: TDBEdit\n    DataField = 'X'\n    DataSource = dsLocal\n  end\n",
          "    edtCity: TDBEdit;\n");
  FormAndUnit& f = c.f;
  CreateLiveBindings(s.services, f.form, f.unit, "D", false);
  const std::string form = f.Form();
  ExpectWellFormed(form, "inherited");
  EXPECT_TRUE(Holds(form, Crlf("inherited BindingsList1: TBindingsList\n"
                               "inherited LinkControlToFieldedtNameNAME: TLinkControlToField\n"
                               "  DataSource = BindSourceDB_dsMain\n  FieldName = 'FULLNAME'\nend\n"
                               "object LinkControlToFieldedtCityCITY: TLinkControlToField\n"
                               "  Category = 'Quick Bindings'\n  DataSource = BindSourceDB_dsMain\n")))
      << form;
  EXPECT_TRUE(Holds(form, "  DataSource = BindSourceDB_dsLocal\r\n"));
  for (const char* absent : {"object BindingsList", "BindScopeDB_dsMain", "object BindSourceDB_dsMain",
                             "object LinkControlToFieldedtName"})
    EXPECT_FALSE(Holds(form, absent)) << absent;
  ExpectNoAncestorName(form);
  EXPECT_EQ(f.Unit(), Crlf("type\n  TfrmChild = class(TfrmBase)\n"
                           "    BindScopeDB_dsLocal: TBindScopeDB;\n    BindSourceDB_dsLocal: TBindSourceDB;\n"
                           "    LinkControlToFieldedtCityCITY: TLinkControlToField;\n"
                           "    LinkControlToFieldedtLocalX: TLinkControlToField;\n\n    edtCity: TDBEdit;\n  end;\n"));

  // A form that holds the ancestor's list already gets the links inside it.
  Child again("  object edtCity: TDBEdit\n    DataField = 'CITY'\n    DataSource = dsMain\n  end\n"
              "  inherited BindingsList1: TBindingsList\n  end\n",
              "");
  FormAndUnit& g = again.f;
  CreateLiveBindings(s.services, g.form, g.unit, "D", false);
  EXPECT_TRUE(Holds(g.Form(), Crlf("  inherited BindingsList1: TBindingsList\n"
                                   "object LinkControlToFieldedtCityCITY: TLinkControlToField\n")))
      << g.Form();
  EXPECT_EQ(g.Form().find("BindingsList1"), g.Form().rfind("BindingsList1")) << "one block of the list";
}

// An inherited labeled edit gets no second label: what it changes of its
// bound label goes to the ancestor's label. A new labeled edit's label takes
// a name no object of the form or its ancestor holds, in the form and unit.
TEST(InheritedForms, LabeledEditsKeepClearOfTheAncestorsNames) {
  GenServices s("DX103");
  Child c("  inherited ledCode: TLabeledEdit\n    EditLabel.Caption = 'Child code'\n  end\n"
          "  object ledZip: TLabeledEdit\n    Position.X = 8.000000000000000000\n"
          "    Position.Y = 40.000000000000000000\n    EditLabel.Width = 18\n    EditLabel.Caption = 'Zip'\n  end\n",
          "    ledZip: TLabeledEdit;\n");
  FormAndUnit& f = c.f;
  const LabelNames labels = FM_ConvertLabeledEdit(s.services, f.form);
  ConvertLabeledEdit_Delphi(f.unit, labels);
  EXPECT_EQ(f.Form(), Crlf("inherited frmChild: TfrmChild\n"
                           "  inherited ledCode: TEdit\n  end\n"
                           "inherited ledCode_LBL: TLabel\nText = 'Child code'\nend\n"
                           "  object ledZip: TEdit\n    Position.X = 8.000000000000000000\n"
                           "    Position.Y = 40.000000000000000000\n  end\n"
                           "object ledZip_LBL_2: TLabel\nPosition.X = 8.000000000000000000\n"
                           "Position.Y = 26.000000000000000000\nWidth = 18\nText = 'Zip'\nWordWrap = False\nend\n"
                           "end\n"));
  ExpectWellFormed(f.Form(), "labels");
  EXPECT_EQ(f.Unit(), Crlf("type\n  TfrmChild = class(TfrmBase)\n    ledZip: TEdit;\n    ledZip_LBL_2: TLabel;\n"
                           "  end;\n"));
}

// The styles of the form's own objects join the ancestor's StyleBook, whose
// list the form repeats with them; no StyleBook of its own, no form-level
// link and no declaration. A list this step did not write is not extended.
TEST(InheritedForms, StylesJoinTheAncestorsStyleBook) {
  GenServices s("DX103");
  Child c("  object pnlBottom: TPanel\n    Color = clInfoBk\n  end\n", "    pnlBottom: TPanel;\n");
  FormAndUnit& f = c.f;
  const std::string unit = f.Unit();
  CreateStyleBook(s.services, f.form, f.unit, "D");
  const std::string form = f.Form();
  ExpectWellFormed(form, "styles");
  EXPECT_TRUE(Holds(form, Crlf("  inherited StyleBook1: TStyleBook\n    Resource.Strings = (\n"
                               "      'object _1: TLayout'\n"
                               "      '    StyleName = '#39'pnlTopStyle1'#39\n"
                               "      '    object TRectangle'\n"
                               "      '    StyleName = '#39'pnlBottomStyle1'#39\n")))
      << form;
  EXPECT_TRUE(Holds(form, Crlf("'end')\nend\n")));
  EXPECT_FALSE(Holds(form, "StyleBook = "));
  EXPECT_FALSE(Holds(form, "object StyleBook"));
  EXPECT_EQ(f.Unit(), unit);

  std::string foreign = kAncestor;
  foreign.replace(foreign.find("'end')"), 6, "'end'\n  )");
  Child other("  object pnlBottom: TPanel\n    Color = clRed\n  end\n", "", foreign);
  FormAndUnit& g = other.f;
  CreateStyleBook(s.services, g.form, g.unit, "D");
  EXPECT_FALSE(Holds(g.Form(), "StyleBook"));
  EXPECT_TRUE(Holds(s.Log(), "Styles not added : the StyleBook StyleBook1 of an ancestor of " + g.form)) << s.Log();
}

}  // namespace
}  // namespace vexa::engine
