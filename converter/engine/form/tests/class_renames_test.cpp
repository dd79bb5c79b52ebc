// Class renames of declarations in Delphi units and C++ headers.
#include "vexa/engine/class_renames.h"

#include <gtest/gtest.h>

#include "form_test_support.h"

namespace vexa::engine {
namespace {

using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

TEST(ClassRenames, DeclarationsInUnitsAndHeaders) {
  struct Case {
    const char* file;
    const char* oldClass;
    const char* newClass;
    const char* before;
    const char* after;  // nullptr: the file keeps its bytes
  };
  // clang-format off
  const Case cases[] = {
      {"Unit1.pas", "TBitBtn", "TButton", "    BitBtn1: TBitBtn;\n", "    BitBtn1: TButton;\r\n"},
      {"Unit1.pas", "TBitBtn", "TButton", "    List: TBitBtn; // spare\n", "    List: TButton; // spare\r\n"},
      {"Unit1.pas", "TBitBtn", "TButton", "    BitBtn1 : TBitBtn;\n", "    BitBtn1 : TButton;\r\n"},
      // Read as code: any layout, the class qualified by its unit or not.
      {"Unit1.pas", "TBitBtn", "TButton", "    BitBtn1:TBitBtn;\n", "    BitBtn1:TButton;\r\n"},
      {"Unit1.pas", "TBitBtn", "TButton", "    B1 : Vcl.Buttons.TBitBtn ;\n", "    B1 : TButton ;\r\n"},
      {"Unit1.pas", "TBitBtn", "TButton", "    A,\n    B: { old }\n    TBitBtn;\n",
       "    A,\r\n    B: { old }\r\n    TButton;\r\n"},
      // Never text in a comment or a string.
      {"Unit1.pas", "TBitBtn", "TButton", "  // B: TBitBtn;\n  S = 'B: TBitBtn;';\n  { B: TBitBtn; }\n", nullptr},
      {"Unit1.pas", "TBitBtn", "TButton", "    B: TBITBTN;\n", "    B: TButton;\r\n"},  // a-z ignored
      {"Unit1.pas", "TBitBtn", "TButton", "    B: TBitBtnEx;\n", nullptr},
      {"Unit1.Pas", "TTrayIcon", "VEXA_DELETE_ROW", "  A: TTrayIcon;\n  B: TButton;\n", "  B: TButton;\r\n"},
      {"Unit1.pas", "TTrayIcon", "VEXA_DELETE_ROW", "  A :\n    TTrayIcon; B: TButton;\n",
       "   B: TButton;\r\n"},
      {"Unit1.h", "TBitBtn", "TButton", "\tTBitBtn *BitBtn1;\n", "\tTButton *BitBtn1;\r\n"},
      {"Unit1.h", "TBitBtn", "TButton", "\tTBitBtn* BitBtn1;\n", nullptr},
      {"Unit1.h", "TBitBtn", "TButton", "TBitBtn *A; TBitBtn *B;\n", "TButton *A; TButton *B;\r\n"},
      // The class must start a word: a longer class ending in it stays.
      {"Unit1.h", "TBitBtn", "TButton", "\tTMyTBitBtn *X;\n", nullptr},
      {"Unit1.h", "TEdit", "TDPFTextView", "\tTcxTextEdit *E;\n\tTEdit *F;\n",
       "\tTcxTextEdit *E;\r\n\tTDPFTextView *F;\r\n"},
      {"Unit1.h", "TBitBtn", "TButton", "\tVcl::Buttons::TBitBtn *B;\n", "\tVcl::Buttons::TButton *B;\r\n"},
      {"Unit1.h", "TTrayIcon", "VEXA_DELETE_ROW", "\tTTrayIcon *T;\n\tint x;\n", "\tint x;\r\n"},
      {"Unit1.cpp", "TBitBtn", "TButton", "\tTBitBtn *BitBtn1;\n", nullptr},
      {"Unit1.hpp", "TBitBtn", "TButton", "\tTBitBtn *BitBtn1;\n", nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.before);
    TempDir dir;
    std::string path = dir / c.file;
    WriteFile(path, c.before);
    Src_RenameClass(path, c.oldClass, c.newClass);
    EXPECT_EQ(ReadFile(path), c.after ? c.after : c.before);
  }
  TempDir dir;
  Src_RenameClass(dir / "Missing.pas", "TBitBtn", "TButton");
  EXPECT_FALSE(vexa::testing::Exists(dir / "Missing.pas"));
}

// One component's declaration follows its object; other components of the
// class, and names that merely end with the name, keep theirs.
TEST(ClassRenames, OneDeclaration) {
  struct Case {
    const char* file;
    const char* newClass;
    const char* before;
    const char* after;  // nullptr: the file keeps its bytes
  };
  // clang-format off
  const Case cases[] = {
      {"Unit1.pas", "TDateEdit", "    Picker1: TDateTimePicker;\n    Picker2: TDateTimePicker;\n",
       "    Picker1: TDateEdit;\r\n    Picker2: TDateTimePicker;\r\n"},
      {"Unit1.pas", "TDateEdit", "    PICKER1: TDATETIMEPICKER;\n", "    Picker1: TDateEdit;\r\n"},
      {"Unit1.pas", "TDateEdit", "    MyPicker1: TDateTimePicker;\n", nullptr},
      {"Unit1.pas", "TDateEdit", "    Picker1 : Vcl.ComCtrls.TDateTimePicker ;\n", "    Picker1 : TDateEdit ;\r\n"},
      // One of a list gets a declaration of its own; the others keep theirs.
      {"Unit1.pas", "TDateEdit", "    Picker0, Picker1: TDateTimePicker; // pickers\n",
       "    Picker0: TDateTimePicker; // pickers\r\n    Picker1: TDateEdit;\r\n"},
      {"Unit1.pas", "TDateEdit", "    // Picker1: TDateTimePicker;\n", nullptr},
      {"Unit1.pas", "VEXA_DELETE_ROW", "    Picker1: TDateTimePicker;\n    X: Integer;\n", "    X: Integer;\r\n"},
      {"Unit1.h", "TTimeEdit", "\tTDateTimePicker *Picker1;\n\tTDateTimePicker *Picker2;\n",
       "\tTTimeEdit *Picker1;\r\n\tTDateTimePicker *Picker2;\r\n"},
      {"Unit1.h", "TTimeEdit", "\tTDateTimePicker *Picker10;\n", nullptr},
      {"Unit1.cpp", "TTimeEdit", "\tTDateTimePicker *Picker1;\n", nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.before);
    TempDir dir;
    std::string path = dir / c.file;
    WriteFile(path, c.before);
    Src_RenameDeclaration(path, "Picker1", "TDateTimePicker", c.newClass);
    EXPECT_EQ(ReadFile(path), c.after ? c.after : c.before);
  }
}

// A form class rule for TForm gives the form classes their new parent, read
// as code wherever the header's line breaks fall.
TEST(ClassRenames, ParentClasses) {
  struct Case {
    const char* file;
    const char* before;
    const char* after;  // nullptr: the file keeps its bytes
  };
  // clang-format off
  const Case cases[] = {
      {"Unit1.pas", "  TForm1 = class(TForm)\n", "  TForm1 = class(TMyForm)\r\n"},
      {"Unit1.pas", "type TForm1 =\n  class( Vcl.Forms.TFORM , IFoo )\n  end;\n",
       "type TForm1 =\r\n  class( TMyForm , IFoo )\r\n  end;\r\n"},
      {"Unit1.pas", "const S = 'T = class(TForm)'; { TForm2 = class(TForm) }\n  TForm1 = class(TFormEx)\n", nullptr},
      {"Unit1.h", "class TForm1 : public TForm\n", "class TForm1 : public TMyForm\r\n"},
      {"Unit1.cpp", "class TForm1 : public TForm\n", nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.before);
    TempDir dir;
    std::string path = dir / c.file;
    WriteFile(path, c.before);
    Src_RenameParentClass(path, "TForm", "TMyForm");
    EXPECT_EQ(ReadFile(path), c.after ? c.after : c.before);
  }
}

}  // namespace
}  // namespace vexa::engine
