// Declarations read as Pascal tokens: class headers wherever their line breaks fall, field declarations in any
// layout, and where lines may follow a token.
#include <gtest/gtest.h>

#include "vexa/engine/pascal_text.h"

namespace vexa::engine::pascal {
namespace {

std::string Span(const Tokens& tokens, const TypeName& name) {
  return std::string(tokens.text().substr(tokens[name.first].begin, tokens[name.last].end - tokens[name.first].begin));
}

// Each class as "name last-token [parents]", " open" when its body is never closed; "|" between classes.
std::string Headers(std::string_view text) {
  const Tokens tokens(text);
  std::string out;
  for (const ClassHeader& h : ClassHeaders(tokens, MatchBlocks(tokens))) {
    if (!out.empty()) out += " | ";
    out += std::string(tokens.Text(h.name)) + " " + std::string(tokens.Text(h.last)) + " [";
    for (std::size_t k = 0; k < h.parents.size(); ++k) out += (k ? "," : "") + Span(tokens, h.parents[k]);
    out += "]";
    if (h.close == std::string_view::npos) out += " open";
  }
  return out;
}

TEST(PascalDeclarations, ClassHeadersAreFoundWhereverTheLinesBreak) {
  struct Case {
    const char* text;
    const char* headers;
  };
  // clang-format off
  const Case cases[] = {
      {"type TCard = class(TForm)\r\n    Label1: TLabel;\r\n  end;",      "TCard ) [TForm]"},
      {"  TCard =\r\n    class(TForm)\r\n  end;",                         "TCard ) [TForm]"},
      {"  TCard\r\n  =\r\n  class\r\n  (\r\n  TForm\r\n  )\r\n  end;",   "TCard ) [TForm]"},
      {"TCard {a} = (*b*) class // c\r\n( Vcl.Forms.TForm , IFoo ) end;", "TCard ) [Vcl.Forms.TForm,IFoo]"},
      {"TA = class sealed(TB) end; TP = packed class(TObject) end;",    "TA ) [TB] | TP ) [TObject]"},
      {"TX = class private F: Integer; end;",                          "TX class []"},
      {"TX = class abstract end;",                                     "TX abstract []"},
      {"TX = class(TForm)",                                            "TX ) [TForm] open"},
      // A forward declaration, a class of classes, a record: no class body.
      {"TA = class; TB = class(TBase); TC = class of TA; TR = record end;", ""},
      // A declaration in a string or a comment is none.
      {"const S = 'TOld = class(TForm)'; { TOlder = class(TForm) end; }\r\ntype TNew = class(TForm) end;",
       "TNew ) [TForm]"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Headers(c.text), c.headers);
  }
}

// Each declaration as "names:type", "|" between them.
std::string Fields(std::string_view text) {
  const Tokens tokens(text);
  std::string out;
  for (const FieldDeclaration& f : FieldDeclarations(tokens)) {
    if (!out.empty()) out += " | ";
    for (std::size_t k = 0; k < f.names.size(); ++k) out += (k ? "," : "") + std::string(tokens.Text(f.names[k]));
    out += ":" + Span(tokens, f.type);
    EXPECT_TRUE(tokens.IsSymbol(f.semicolon, ";"));
  }
  return out;
}

TEST(PascalDeclarations, FieldDeclarationsInAnyLayout) {
  struct Case {
    const char* text;
    const char* fields;
  };
  // clang-format off
  const Case cases[] = {
      {"LabeledEdit1 : TLabeledEdit ;",                        "LabeledEdit1:TLabeledEdit"},
      {"LabeledEdit1:TLabeledEdit;",                           "LabeledEdit1:TLabeledEdit"},
      {"LabeledEdit2: Vcl.ExtCtrls.TLabeledEdit;",             "LabeledEdit2:Vcl.ExtCtrls.TLabeledEdit"},
      {"A, B {two}: (*x*) TEdit // y\r\n  ;",                  "A,B:TEdit"},
      {"A\r\n  ,\r\n  B\r\n  :\r\n  TEdit\r\n  ;",             "A,B:TEdit"},
      {"&Type: TEdit; X: string;",                             "&Type:TEdit | X:string"},
      // A parameter followed by ";" is one; the last one is not.
      {"procedure P(E: TLabeledEdit; N: Integer);",            "E:TLabeledEdit"},
      {"function F: TEdit;",                                   "F:TEdit"},
      // Strings and comments hold none.
      {"S = 'X: TEdit;'; // Y: TEdit;\r\n{ Z: TEdit; }",        ""},
      // Neither a type of more than a name nor a property.
      {"X: array of TEdit; Y: TList<TEdit>; Z: TEdit absolute W; property P: TEdit read F; A.B: TEdit;", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Fields(c.text), c.fields);
  }
}

TEST(PascalDeclarations, LinesMayFollowATokenOnlyPastBlanksAndClosedComments) {
  struct Case {
    const char* text;
    const char* rest;  // the text from the place found; nullptr: none
  };
  // clang-format off
  const Case cases[] = {
      {"a; // c\r\nb",           "\r\nb"},
      {"a; { c }\nb",            "\nb"},
      {"a; { c\r\n}\r\nb",       "\r\nb"},
      {"a;",                     ""},
      {"a; { c\r\n} b\r\nc",     nullptr},
      {"a; b\r\n",               nullptr},
      {"a; { open\r\n",          nullptr},
      {"a; 'x\r\n",              nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Tokens tokens(c.text);
    const std::size_t at = LineEndAfter(tokens, 1);
    if (c.rest == nullptr) {
      EXPECT_EQ(at, std::string_view::npos);
    } else {
      ASSERT_NE(at, std::string_view::npos);
      EXPECT_EQ(tokens.text().substr(at), c.rest);
    }
  }
}

}  // namespace
}  // namespace vexa::engine::pascal
