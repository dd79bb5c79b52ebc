// The ancestors of inherited forms, found in the project folder, and the one
// rule that names added objects clear of the form and its ancestors.
#include "vexa/engine/form_family.h"

#include <gtest/gtest.h>

#include <memory>

#include "form_test_support.h"
#include "vexa/engine/form_editors.h"
#include "vexa/engine/new_object_names.h"
#include "vexa/rtl/text.h"
#include "vexa/testing/streamed_form_writer.h"

namespace vexa::engine {
namespace {

using testsupport::ScriptedRandom;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// A project: Alpha (C++) inherits Mid, which inherits Base (a streamed form,
// named with its unit); Lone's parent is elsewhere; Ping and Pong inherit
// each other.
struct Project {
  TempDir dir;
  std::string src = dir / "src/";
  std::string dst = dir / "dst/";
  Project() {
    streaming::ParseResult base = streaming::ParseObjectText(
        "object frmBase: TfrmBase\n  object dsMain: TDataSource\n  end\nend\n");
    WriteFile(src + "Base.dfm", vexa::testing::WriteStreamedForm(base.root));
    WriteFile(src + "Base.pas", "type\n  TfrmBase = class(TForm)\n    dsMain: TDataSource;\n  end;\n");
    WriteFile(src + "Mid.DFM", "\xEF\xBB\xBF\ninherited frmMid: TfrmMid\n  object pnlMid: TPanel\n  end\nend\n");
    WriteFile(src + "Mid.pas", "type\n  TfrmMid = class(Base.TfrmBase, IUnknown)\n    pnlMid: TPanel;\n  end;\n");
    WriteFile(src + "Alpha.dfm", "inherited frmAlpha: TfrmAlpha\n  object btnAlpha: TButton\n  end\nend\n");
    WriteFile(src + "Alpha.h", "class PACKAGE TfrmAlpha : public Mid::TfrmMid\n{\n__published:\n};\n");
    WriteFile(src + "Lone.dfm", "inherited frmLone: TfrmLone\nend\n");
    WriteFile(src + "Lone.pas", "type\n  TfrmLone = class(TfrmElsewhere)\n  end;\n");
    WriteFile(src + "Ping.dfm", "inherited frmPing: TfrmPing\nend\n");
    WriteFile(src + "Ping.pas", "type\n  TfrmPing = class(TfrmPong)\n  end;\n");
    WriteFile(src + "Pong.dfm", "inherited frmPong: TfrmPong\nend\n");
    WriteFile(src + "Pong.pas", "type\n  TfrmPong = class(TfrmPing)\n  end;\n");
  }
};

TEST(FormFamily, TheParentsFormIsFoundInTheFolder) {
  Project p;
  EXPECT_EQ(ParentFormFile(p.src + "Alpha.dfm"), p.src + "Mid.DFM");
  EXPECT_EQ(ParentFormFile(p.src + "Mid.DFM"), p.src + "Base.dfm");
  EXPECT_EQ(ParentFormFile(p.src + "Base.dfm"), std::nullopt) << "not inherited";
  EXPECT_EQ(ParentFormFile(p.src + "Lone.dfm"), std::nullopt) << "its parent's form is not in the folder";
  EXPECT_EQ(ParentFormFile(p.src + "Missing.dfm"), std::nullopt);

  // Each form after the form it inherits from; the others keep their order.
  const std::vector<std::string> forms = {p.src + "Alpha.dfm", p.src + "Base.dfm", p.src + "Lone.dfm",
                                          p.src + "Mid.DFM",   p.src + "Ping.dfm", p.src + "Pong.dfm"};
  EXPECT_EQ(ParentFormsFirst(forms),
            (std::vector<std::string>{p.src + "Base.dfm", p.src + "Mid.DFM", p.src + "Alpha.dfm", p.src + "Lone.dfm",
                                      p.src + "Pong.dfm", p.src + "Ping.dfm"}));
}

// The parent is the one the declaration in code names: an old declaration
// kept in a comment or a string, or a name in a comment, is none.
TEST(FormFamily, TheParentIsReadFromTheDeclarationInCode) {
  struct Case {
    const char* name;
    const char* unitFile;
    const char* unit;
  };
  // clang-format off
  const Case cases[] = {
      {"ordinary", "Child.pas",
       "type\n  TfrmChild = class(TfrmBase) // was class(TfrmOld)\n  end;\n"},
      {"an old declaration in a brace comment", "Child.pas",
       "type\n  {\n  TfrmChild = class(TfrmOld)\n  end;\n  }\n  TfrmChild = class(TfrmBase)\n  end;\n"},
      {"an old declaration in a paren-star comment", "Child.pas",
       "type\n(* Before the redesign:\n  TfrmChild = class(TfrmOld)\n*)\n  TfrmChild = class(TfrmBase)\n  end;\n"},
      {"a comment in the parentheses", "Child.pas",
       "type\n  TfrmChild = class(TfrmBase { was TfrmOld })\n  end;\n"},
      {"a string over lines", "Child.pas",
       "const\n  Sample = '''\n    TfrmChild = class(TfrmOld)\n    ''';\n"
       "type\n  TfrmChild = class(TfrmBase)\n  end;\n"},
      {"the header split over lines", "Child.pas",
       "const\n  Old = 'TfrmChild = class(TfrmOld)';\ntype TfrmChild =\n  class(\n    Forms.Base.TfrmBase)\n  end;\n"},
      {"C++ ordinary", "Child.h",
       "// class TfrmChild : public TfrmOld\nclass TfrmChild : public TfrmBase\n{\n};\n"},
      {"C++ an old declaration in a block comment", "Child.h",
       "/*\nclass TfrmChild : public TfrmOld\n{\n};\n*/\nclass TfrmChild : public TfrmBase\n{\n};\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "Child.dfm", "inherited frmChild: TfrmChild\nend\n");
    WriteFile(dir / c.unitFile, c.unit);
    WriteFile(dir / "Base.dfm", "object frmBase: TfrmBase\nend\n");
    WriteFile(dir / "Old.dfm", "object frmOld: TfrmOld\nend\n");
    EXPECT_EQ(DeclaredParentClass(dir / "Child.dfm", "TfrmChild"), "TfrmBase");
    EXPECT_EQ(ParentFormFile(dir / "Child.dfm"), dir / "Base.dfm");
  }
}

// The converted copy of an ancestor counts when the pass has written it (what
// its conversion added is inherited too); a copy of another class does not,
// and a streamed ancestor is read as the text it stands for. A cycle ends.
TEST(FormFamily, AncestorsAreReadConvertedWhenTheyAre) {
  Project p;
  WriteFile(p.dst + "Mid.fmx", "object frmOther: TfrmOther\n  object Stale1: TPanel\n  end\nend\n");
  FormFamily family = ResolveFormFamily(p.src + "Alpha.dfm", p.dst);
  ASSERT_EQ(family.ancestors.size(), 2u);
  EXPECT_EQ(family.ancestors[0].path, p.src + "Mid.DFM");
  EXPECT_EQ(family.ancestors[1].path, p.src + "Base.dfm");
  EXPECT_EQ(family.names, (std::set<std::string>{"FRMMID", "PNLMID", "FRMBASE", "DSMAIN"}));

  WriteFile(p.dst + "Mid.fmx", "inherited frmMid: TfrmMid\n  object pnlMid: TPanel\n  end\n"
                               "object BindingsList1: TBindingsList\nend\nend\n");
  family = ResolveFormFamily(p.src + "Alpha.dfm", p.dst);
  ASSERT_EQ(family.ancestors.size(), 2u);
  EXPECT_EQ(family.ancestors[0].path, p.dst + "Mid.fmx");
  EXPECT_TRUE(family.names.count("BINDINGSLIST1"));

  EXPECT_TRUE(ResolveFormFamily(p.src + "Base.dfm", p.dst).ancestors.empty());
  EXPECT_EQ(ResolveFormFamily(p.src + "Ping.dfm", p.dst).ancestors.size(), 1u) << "the cycle stops at Ping";
}

// Pages, wrappers and any other added object keep clear of the names the
// form's ancestors hold, as of the form's own, ignoring case.
TEST(FormFamily, AddedObjectsKeepClearOfTheAncestorsNames) {
  TempDir dir;
  const std::string form = dir / "Child.fmx";
  auto family = std::make_shared<FormFamily>();
  family->names = {"NAMENOTEBOOK7", "DPFUIVIEW1", "EDIT1_LBL"};
  FormFamilyScope scope(form, family);
  EXPECT_EQ(FamilyOf(form), family.get());
  EXPECT_EQ(FamilyOf(dir / "Other.fmx"), nullptr);

  WriteFile(form, "inherited F: TF\n  object TPage\n  end\n  object NameNotebook12: TPanel\n  end\nend\n");
  ScriptedRandom random({7, 12, 3});
  FM_ReplaceClass(form, "object TPage", "object NameNotebookVEXA_NUMBER_CODE: TPanel", random);
  EXPECT_TRUE(testsupport::Holds(ReadFile(form), "  object NameNotebook3: TPanel\r\n")) << ReadFile(form);

  FM_InsertAfterFormHeader(form, "object DPFUIView1: TDPFUIView\r\n  Align = alClient");
  EXPECT_TRUE(testsupport::Holds(ReadFile(form), "\r\nobject DPFUIView1_2: TDPFUIView\r\n")) << ReadFile(form);
  testsupport::ExpectWellFormed(ReadFile(form), "wrapped");

  const rtl::StringList lines = rtl::SplitLines(ReadFile(form));
  NewObjectNames names(lines, FormScan(lines), form);
  EXPECT_EQ(names.Take("edit1_lbl"), "edit1_lbl_2");
  EXPECT_EQ(names.Take("edit1_lbl"), "edit1_lbl_3");
  EXPECT_EQ(names.Take("2 Names"), "_2_Names");
  EXPECT_FALSE(names.Claim("namenotebook3"));
  EXPECT_TRUE(names.Claim("Fresh"));
  EXPECT_FALSE(names.Claim("FRESH"));
}

}  // namespace
}  // namespace vexa::engine
