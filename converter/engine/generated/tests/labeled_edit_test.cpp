// Labeled edits split into an edit and a label, in the form and the unit.
#include "vexa/engine/labeled_edit.h"

#include <gtest/gtest.h>

#include "generated_test_support.h"
#include "vexa/engine/date_time_picker.h"
#include "vexa/engine/form_value_editors.h"

namespace vexa::engine {
namespace {

using gensupport::Crlf;
using gensupport::ExpectGolden;
using gensupport::ExpectWellFormed;
using gensupport::FormAndUnit;
using gensupport::GenServices;

// Pickers and labeled edits as the pipeline meets them: positions converted
// first, then the class map's picker rewrite, then the labeled-edit split of
// form and unit. The label sits 14 above its edit with the bound label's
// size and caption.
TEST(LabeledEdit, EditsGoldenOnBothPositionLayouts) {
  struct Case {
    const char* target;
    const char* language;
    const char* unitFixture;
    const char* unitName;
    const char* unitGolden;
  };
  // clang-format off
  const Case cases[] = {
      {"XE7", "D", "edits.pas", "Edits.pas", "edits.out.pas"},
      {"XE8", "D", "edits.pas", "Edits.pas", "edits.out.pas"},
      {"XE8", "C", "edits.h", "Edits.h", "edits.out.h"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.unitName);
    GenServices s(c.target);
    FormAndUnit f("edits.dfm", c.unitFixture, c.unitName);
    FM_ConvertPosition(s.services, f.form, "TDateTimePicker");
    FM_ConvertPosition(s.services, f.form, "TLabeledEdit");
    FM_ConvertDateTimePicker(f.form, "TDateTimePicker", "TDateEdit", "TTimeEdit", "Kind", f.unit);
    FM_ConvertLabeledEdit(s.services, f.form);
    if (std::string(c.language) == "D")
      ConvertLabeledEdit_Delphi(f.unit);
    else
      ConvertLabeledEdit_Cpp(f.unit);
    ExpectGolden(f.Form(), std::string("edits.") + c.target + ".fmx");
    ExpectGolden(f.Unit(), c.unitGolden);
    ExpectWellFormed(f.Form(), c.target);
    EXPECT_TRUE(s.log.lines().empty());
  }
}

// A position that cannot be read puts the label at x 0 or y 10 and is
// logged with the file and the line; the form stays readable.
TEST(LabeledEdit, PositionsThatCannotBeRead) {
  struct Case {
    const char* target;
    const char* position;  // the edit's position lines
    const char* label;     // the label's position lines
    const char* logged;    // after the file name; nullptr: nothing logged
  };
  // clang-format off
  const Case cases[] = {
      {"XE7", "  Position.Point = '(8,40)'\n", "Position.Point = '(8,26)'\n", nullptr},
      {"XE7", "  Position.Point = '(-4, 10)'\n", "Position.Point = '(-4,-4)'\n", nullptr},
      {"XE7", "", "Position.Point = '(0,10)'\n", ": no position"},
      {"XE7", "  Position.Point = '(8,x)'\n", "Position.Point = '(8,10)'\n", " line 3: Position.Point = '(8,x)'"},
      {"XE8", "  Position.X = 8.000000000000000000\n  Position.Y = 40.000000000000000000\n",
       "Position.X = 8.000000000000000000\nPosition.Y = 26.000000000000000000\n", nullptr},
      {"XE8", "  Position.X = 8.500000000000000000\n  Position.Y = 40.000000000000000000\n",
       "Position.X = 0.000000000000000000\nPosition.Y = 26.000000000000000000\n",
       " line 3: Position.X = 8.500000000000000000"},
      {"XE8", "  Position.X = 8.000000000000000000\n",
       "Position.X = 8.000000000000000000\nPosition.Y = 10.000000000000000000\n", ": no position"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + c.position);
    GenServices s(c.target);
    FormAndUnit f("", "");
    vexa::testing::WriteFile(f.form, std::string("object F: TF\nobject E1: TLabeledEdit\n") + c.position +
                                         "  EditLabel.Caption = 'Name'\nend\nend\n");
    FM_ConvertLabeledEdit(s.services, f.form);
    EXPECT_EQ(f.Form(), Crlf(std::string("object F: TF\nobject E1: TEdit\n") + c.position +
                             "end\nobject E1_LBL: TLabel\n" + c.label + "Text = 'Name'\nWordWrap = False\nend\nend\n"));
    ExpectWellFormed(f.Form(), c.position);
    const std::vector<std::string> logged =
        c.logged ? std::vector<std::string>{"     Error converting position for : E1 : TLabeledEdit (" + f.form +
                                            c.logged + ")"}
                 : std::vector<std::string>{};
    EXPECT_EQ(s.log.lines(), logged);
  }
}

// A label's name is free in the form: one the form holds already, in any
// case, gets a number, and the unit declares the label by that name.
TEST(LabeledEdit, ALabelNameTheFormHoldsIsNotTakenAgain) {
  GenServices s("XE8");
  for (const char* language : {"D", "C"}) {
    SCOPED_TRACE(language);
    const bool delphi = std::string(language) == "D";
    FormAndUnit f("", "", delphi ? "U.pas" : "U.h");
    vexa::testing::WriteFile(f.form, "object F: TF\n  object edit1_lbl: TLabel\n  end\n"
                                     "  object Edit1_LBL_2: TButton\n  end\n"
                                     "  object Edit1: TLabeledEdit\n    EditLabel.Caption = 'A'\n  end\n"
                                     "  object Edit2: TLabeledEdit\n    EditLabel.Caption = 'B'\n  end\nend\n");
    vexa::testing::WriteFile(f.unit, delphi ? "  TF = class(TForm)\n    Edit1, Edit2: TLabeledEdit;\n  end;\n"
                                            : "class TF : public TForm\n{\n__published:\n\tTLabeledEdit *Edit1, *Edit2;\n"
                                              "};\n");
    const LabelNames labels = FM_ConvertLabeledEdit(s.services, f.form);
    EXPECT_EQ(labels.For("EDIT1"), "Edit1_LBL_3");
    EXPECT_EQ(labels.For("Edit2"), "Edit2_LBL");
    EXPECT_TRUE(gensupport::Holds(f.Form(), "\r\nobject Edit1_LBL_3: TLabel\r\n")) << f.Form();
    EXPECT_TRUE(gensupport::Holds(f.Form(), "\r\nobject Edit2_LBL: TLabel\r\n"));
    ExpectWellFormed(f.Form(), "names");
    if (delphi) {
      ConvertLabeledEdit_Delphi(f.unit, labels);
      EXPECT_EQ(f.Unit(), Crlf("  TF = class(TForm)\n    Edit1, Edit2: TEdit;\n    Edit1_LBL_3: TLabel;\n"
                               "    Edit2_LBL: TLabel;\n  end;\n"));
    } else {
      ConvertLabeledEdit_Cpp(f.unit, labels);
      EXPECT_EQ(f.Unit(), Crlf("class TF : public TForm\n{\n__published:\n\tTEdit *Edit1, *Edit2;\n"
                               "    TLabel *Edit1_LBL_3;\n    TLabel *Edit2_LBL;\n};\n"));
    }
  }
}

// Only the fields of a class's component section change; a list of fields
// gives one label per name; parameters, private fields and another section
// stay.
TEST(LabeledEdit, UnitDeclarations) {
  struct Case {
    const char* unitName;
    const char* before;
    const char* after;  // nullptr: the unit keeps its bytes
  };
  // clang-format off
  const Case cases[] = {
      {"U.pas", "  TForm1 = class(TForm)\n    E1: TLabeledEdit;\n  end;\n",
       "  TForm1 = class(TForm)\n    E1: TEdit;\n    E1_LBL: TLabel;\n  end;\n"},
      {"U.pas", "  TForm1 = class(TForm)\n    A, B: TLabeledEdit; // pair\n  end;\n",
       "  TForm1 = class(TForm)\n    A, B: TEdit; // pair\n    A_LBL: TLabel;\n    B_LBL: TLabel;\n  end;\n"},
      {"U.pas",
       "  TForm1 = class(TForm)\n    procedure P(E: TLabeledEdit; N: Integer);\n  private\n"
       "    FEdit: TLabeledEdit;\n  end;\nprocedure Q(E: TLabeledEdit);\nvar X: TLabeledEdit;\n",
       nullptr},
      {"U.pas", "  EBad = class(Exception);\n  TRec = record\n    E: TLabeledEdit;\n  end;\n", nullptr},
      // A formatter's layouts, read as code.
      {"U.pas", "  TForm1 = class(TForm)\n    LabeledEdit1 : TLabeledEdit ;\n    LabeledEdit2:TLabeledEdit;\n"
                "    LabeledEdit3: Vcl.ExtCtrls.TLabeledEdit;\n  end;\n",
       "  TForm1 = class(TForm)\n    LabeledEdit1 : TEdit ;\n    LabeledEdit1_LBL: TLabel;\n    LabeledEdit2:TEdit;\n"
       "    LabeledEdit2_LBL: TLabel;\n    LabeledEdit3: TEdit;\n    LabeledEdit3_LBL: TLabel;\n  end;\n"},
      {"U.pas", "type TForm1 =\n  class(TForm)\n    E1: { the street }\n      TLabeledEdit; { E0: TLabeledEdit; }\n"
                "    S: string; // E2: TLabeledEdit;\n  end;\n",
       "type TForm1 =\n  class(TForm)\n    E1: { the street }\n      TEdit; { E0: TLabeledEdit; }\n    E1_LBL: TLabel;\n"
       "    S: string; // E2: TLabeledEdit;\n  end;\n"},
      {"U.h", "class TForm1 : public TForm\n{\n__published:\t// IDE-managed Components\n\tTLabeledEdit *E1;\n"
              "private:\n\tTLabeledEdit *F;\n};\n",
       "class TForm1 : public TForm\n{\n__published:\t// IDE-managed Components\n\tTEdit *E1;\n"
       "    TLabel *E1_LBL;\nprivate:\n\tTLabeledEdit *F;\n};\n"},
      {"U.h", "class TForm1 : public TForm\n{\n  __published:\n\tTLabeledEdit *A, *B;\n\tTLabeledEdit* C;\n"
              "\tvoid __fastcall P(TLabeledEdit *E);\n};\n",
       "class TForm1 : public TForm\n{\n  __published:\n\tTEdit *A, *B;\n    TLabel *A_LBL;\n    TLabel *B_LBL;\n"
       "\tTEdit* C;\n    TLabel *C_LBL;\n\tvoid __fastcall P(TLabeledEdit *E);\n};\n"},
      {"U.h", "\tTLabeledEdit *E1;\n", nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    FormAndUnit f("", "", c.unitName);
    vexa::testing::WriteFile(f.unit, c.before);
    if (std::string(c.unitName) == "U.pas")
      ConvertLabeledEdit_Delphi(f.unit);
    else
      ConvertLabeledEdit_Cpp(f.unit);
    EXPECT_EQ(f.Unit(), c.after ? Crlf(c.after) : c.before);
  }
  FormAndUnit none("", "");
  ConvertLabeledEdit_Delphi(none.unit);
  ConvertLabeledEdit_Cpp(none.unit);
  GenServices s("XE8");
  FM_ConvertLabeledEdit(s.services, none.form);
  EXPECT_FALSE(vexa::testing::Exists(none.unit));
  EXPECT_FALSE(vexa::testing::Exists(none.form));
}

}  // namespace
}  // namespace vexa::engine
