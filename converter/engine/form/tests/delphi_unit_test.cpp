// A Delphi unit read as tokens: the component fields of its classes in any layout, and edits that put lines
// after a token, retype, drop or comment out a field, never inside a comment or a string.
#include "vexa/engine/delphi_unit.h"

#include <gtest/gtest.h>

#include <functional>

#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

rtl::StringList LinesOf(std::string_view lf) { return rtl::Split(std::string(lf), '\n'); }

// The component fields of class TForm1, "names" each, "|" between them.
std::string Components(std::string_view unit) {
  const DelphiUnitText text(LinesOf(unit));
  const pascal::ClassHeader* header = text.FindClass("TFORM1");
  if (header == nullptr) return "no class";
  std::string out;
  for (const pascal::FieldDeclaration& field : text.ComponentFields(*header)) {
    if (!out.empty()) out += " | ";
    for (std::size_t k = 0; k < field.names.size(); ++k)
      out += (k ? "," : "") + std::string(text.tokens().Text(field.names[k]));
  }
  return out;
}

TEST(DelphiUnitText, ComponentFieldsInAnyLayout) {
  struct Case {
    const char* unit;
    const char* fields;
  };
  // clang-format off
  const Case cases[] = {
      {"  TForm1 = class(TForm)\n    Label1: TLabel;\n    A, B: TEdit;\n"
       "    procedure P(E: TEdit; N: Integer); virtual;\n    function F: TEdit;\n"
       "  private\n    X: TEdit;\n  end;",                                               "Label1 | A,B"},
      {"type TForm1 = class(TForm) Label1: TLabel; end;",                                "Label1"},
      {"  TForm1 =\n    class(TForm)\n    LabeledEdit1 : TLabeledEdit ;\n    { X: TEdit; }\n"
       "    LabeledEdit2:Vcl.ExtCtrls.TLabeledEdit;\n  end;",                             "LabeledEdit1 | LabeledEdit2"},
      {"TForm1 = class(TForm) A: TEdit; class var B: TEdit; end;",                       "A"},
      {"TForm1 = class(TForm) A: TEdit; strict private B: TEdit; end;",                  "A"},
      // Left open, it ends where another class begins.
      {"TForm1 = class(TForm) A: TEdit; TInner = class(TObject) B: TEdit; end;",         "A"},
      // An old class in a string or a comment is none.
      {"const S = 'TForm1 = class(TForm) A: TEdit; end;'; { TForm1 = class(TForm) }",    "no class"},
      {"(* TForm1 = class(TForm)\n  Old: TEdit;\nend; *)\nTForm1 = class(TForm)\n  A: TEdit;\nend;", "A"},
      // A section keyword or an end in a comment ends nothing.
      {"TForm1 = class(TForm)\n  A: TEdit; {\n  private\n  F: TEdit; }\n  B: TEdit;\nprivate\n  C: TEdit;\nend;",
       "A | B"},
      {"TForm1 = class(TForm)\n  A: TEdit; (* in tab order,\n  end with B *)\n  B: TEdit;\nend;",        "A | B"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(Components(c.unit), c.fields);
  }
}

// The first field of class TForm1 and what is done with it.
using Step = std::function<void(DelphiUnitText&, const pascal::ClassHeader&, const pascal::FieldDeclaration&)>;

TEST(DelphiUnitText, EditsAtTokens) {
  const Step afterHeader = [](DelphiUnitText& t, const pascal::ClassHeader& h, const pascal::FieldDeclaration&) {
    t.InsertLinesAfter(h.last, {"    New1: TNew;", ""});
  };
  const Step labelAfter = [](DelphiUnitText& t, const pascal::ClassHeader&, const pascal::FieldDeclaration& f) {
    t.ReplaceType(f.type, "TEdit");
    t.InsertLinesAfter(f.semicolon, {"    E_LBL: TLabel;"});
  };
  const Step remove = [](DelphiUnitText& t, const pascal::ClassHeader&, const pascal::FieldDeclaration& f) {
    t.Remove(f);
  };
  const Step comment = [](DelphiUnitText& t, const pascal::ClassHeader&, const pascal::FieldDeclaration& f) {
    t.CommentOut(f);
  };
  const Step splitOff = [](DelphiUnitText& t, const pascal::ClassHeader&, const pascal::FieldDeclaration& f) {
    t.RemoveName(f, f.names.size() - 1);
    t.RemoveName(f, 0);
  };
  const Step twice = [](DelphiUnitText& t, const pascal::ClassHeader&, const pascal::FieldDeclaration& f) {
    t.ReplaceType(f.type, "TFirst");
    t.ReplaceType(f.type, "TSecond");
  };
  struct Case {
    const char* name;
    const char* before;
    const Step* step;
    const char* after;
  };
  // clang-format off
  const Case cases[] = {
      {"after the class line", "  TForm1 = class(TForm) // main\n    E: TEdit;\n  end;", &afterHeader,
       "  TForm1 = class(TForm) // main\n    New1: TNew;\n\n    E: TEdit;\n  end;"},
      {"after a split header", "  TForm1 =\n  class(TForm)\n    E: TEdit;\n  end;", &afterHeader,
       "  TForm1 =\n  class(TForm)\n    New1: TNew;\n\n    E: TEdit;\n  end;"},
      {"a comment open past the line", "  TForm1 = class(TForm) { the main\n  window } E: TEdit;\n  end;", &afterHeader,
       "  TForm1 = class(TForm)\n    New1: TNew;\n\n { the main\n  window } E: TEdit;\n  end;"},
      {"after a comment closed on the next line", "TForm1 = class(TForm) { a\n}\nE: TEdit; end;", &afterHeader,
       "TForm1 = class(TForm) { a\n}\n    New1: TNew;\n\nE: TEdit; end;"},
      {"a one-line class", "type TForm1 = class(TForm) end;", &afterHeader,
       "type TForm1 = class(TForm)\n    New1: TNew;\n\n end;"},
      {"retyped and a line after", "TForm1 = class(TForm)\n  E : Vcl.ExtCtrls.TLabeledEdit ; // e\nend;", &labelAfter,
       "TForm1 = class(TForm)\n  E : TEdit ; // e\n    E_LBL: TLabel;\nend;"},
      {"a line after, code following", "TForm1 = class(TForm)\n  E: TLabeledEdit; F: TEdit;\nend;", &labelAfter,
       "TForm1 = class(TForm)\n  E: TEdit;\n    E_LBL: TLabel;\n F: TEdit;\nend;"},
      {"removed, its lines alone", "TForm1 = class(TForm)\n  E:\n    TX; // x\n  F: TEdit;\nend;", &remove,
       "TForm1 = class(TForm)\n  F: TEdit;\nend;"},
      {"removed, code on its line", "TForm1 = class(TForm)\n  E: TX; F: TEdit;\nend;", &remove,
       "TForm1 = class(TForm)\n   F: TEdit;\nend;"},
      {"removed, the last line", "TForm1 = class(TForm)\n  E: TX;", &remove, "TForm1 = class(TForm)"},
      {"commented, its lines alone", "TForm1 = class(TForm)\n  E:\n    TX;\nend;", &comment,
       "TForm1 = class(TForm)\n  // E:\n    // TX;\nend;"},
      {"commented, code on its line", "TForm1 = class(TForm)\n  E: TX; F: TEdit;\nend;", &comment,
       "TForm1 = class(TForm)\n  { E: TX; } F: TEdit;\nend;"},
      {"commented, a brace inside", "TForm1 = class(TForm) E: {x} TX; end;", &comment,
       "TForm1 = class(TForm) (* E: {x} TX; *) end;"},
      {"an edit over another left out", "TForm1 = class(TForm)\n  E: Vcl.StdCtrls.TEdit;\nend;", &twice,
       "TForm1 = class(TForm)\n  E: TFirst;\nend;"},
      {"names out of a list", "TForm1 = class(TForm)\n  A, B, C: TX;\nend;", &splitOff,
       "TForm1 = class(TForm)\n  B: TX;\nend;"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DelphiUnitText text(LinesOf(c.before));
    const pascal::ClassHeader* header = text.FindClass("TForm1");
    ASSERT_NE(header, nullptr);
    const auto fields = text.ComponentFields(*header);
    const pascal::FieldDeclaration none;
    (*c.step)(text, *header, fields.empty() ? none : fields.front());
    EXPECT_EQ(rtl::Join(text.Lines(), "\n"), c.after);
  }
}

}  // namespace
}  // namespace vexa::engine
