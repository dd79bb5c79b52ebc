// Where a form's class stands in its unit: the class line and the component
// section found in code, never in a comment or a string.
#include "vexa/engine/unit_classes.h"

#include <gtest/gtest.h>

#include "vexa/rtl/textfile.h"

namespace vexa::engine {
namespace {

// One mark a line of the unit: A the anchor, C a component line, - any other.
std::string Places(std::string_view unit, bool delphi, std::string_view className) {
  FormClassWalk walk(delphi, className);
  std::string marks;
  for (const std::string& line : rtl::SplitLines(unit)) {
    switch (walk.Next(line)) {
      case FormClassWalk::Place::Anchor:
        marks += 'A';
        break;
      case FormClassWalk::Place::Component:
        marks += 'C';
        break;
      case FormClassWalk::Place::Outside:
        marks += '-';
        break;
    }
  }
  return marks;
}

TEST(FormClassWalk, TheClassAndItsSectionAreFoundInCode) {
  struct Case {
    const char* name;
    bool delphi;
    const char* unit;
    const char* places;
  };
  // clang-format off
  const Case cases[] = {
      {"ordinary", true,
       "type\n"
       "  TForm1 = class(TForm) // the main window; shown first\n"
       "    Label1: TLabel;\n"
       "    Edit1: TLabeledEdit;\n"
       "  private\n"
       "    { Private declarations }\n"
       "  public\n"
       "  end;\n",
       "-ACC----"},
      {"an old declaration in a brace comment before it", true,
       "type\n"
       "  {\n"
       "  TForm1 = class(TForm)\n"
       "    Label1: TLabel;\n"
       "  end;\n"
       "  }\n"
       "  TForm1 = class(TForm)\n"
       "    Label1: TLabel;\n"
       "  end;\n",
       "------AC-"},
      {"an old declaration in a paren-star comment before it", true,
       "type\n"
       "(* The first layout:\n"
       "  TForm1 = class(TForm)\n"
       "    Label1: TLabel;\n"
       "  end;\n"
       "*)\n"
       "  TForm1 = class(TForm)\n"
       "    Label1: TLabel;\n"
       "  end;\n",
       "------AC-"},
      {"a line comment before it", true,
       "type\n"
       "  // TForm1 = class(TDataModule)\n"
       "  TForm1 = class(TForm)\n"
       "    Label1: TLabel;\n"
       "  end;\n",
       "--AC-"},
      {"a string over lines that holds a declaration", true,
       "const\n"
       "  Sample = '''\n"
       "    TForm1 = class(TForm)\n"
       "    end;\n"
       "    ''';\n"
       "type\n"
       "  TForm1 = class(TForm)\n"
       "    Label1: TLabel;\n"
       "  end;\n",
       "------AC-"},
      {"a section keyword in a comment in the class", true,
       "  TForm1 = class(TForm)\n"
       "    Edit1: TLabeledEdit;\n"
       "    {\n"
       "    private\n"
       "      FOld: TLabeledEdit;\n"
       "    }\n"
       "    Edit2: TLabeledEdit;\n"
       "  private\n"
       "  end;\n",
       "AC----C--"},
      {"end in a comment in the class", true,
       "  TForm1 = class(TForm)\n"
       "    Edit1: TLabeledEdit; (* the edits in tab order,\n"
       "    end with Edit2 *)\n"
       "    Edit2: TLabeledEdit;\n"
       "  end;\n",
       "AC-C-"},
      {"C++ ordinary", false,
       "class TForm1 : public TForm\n"
       "{\n"
       "__published:\t// IDE-managed Components\n"
       "\tTLabeledEdit *Edit1;\n"
       "private:\t// User declarations\n"
       "public:\t\t// User declarations\n"
       "};\n",
       "--AC---"},
      {"C++ old declaration in a block comment before it", false,
       "static const char* const Opener = \"/*\";\n"
       "/* The first layout:\n"
       "class TForm1 : public TForm\n"
       "{\n"
       "__published:\n"
       "\tTButton *Button1;\n"
       "};\n"
       "*/\n"
       "// class TForm1 : public TForm\n"
       "class TForm1 : public TForm\n"
       "{\n"
       "__published:\t// IDE-managed Components\n"
       "\tTLabeledEdit *Edit1;\n"
       "};\n",
       "-----------AC-"},
      {"C++ a section in a comment in the class", false,
       "class TForm1 : public TForm\n"
       "{\n"
       "__published:\n"
       "\tTLabeledEdit *Edit1; /* the edits in tab order,\n"
       "}  then Edit2 */\n"
       "\tTLabeledEdit *Edit2; // \"\n"
       "private:\n"
       "};\n",
       "--AC-C--"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Places(c.unit, c.delphi, "TForm1"), c.places);
  }
}

}  // namespace
}  // namespace vexa::engine
