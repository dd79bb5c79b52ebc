// Where a form's class stands in its C++ header: the class line and the
// component section found in code, never in a comment or a string.
#include "vexa/engine/unit_classes.h"

#include <gtest/gtest.h>

#include "vexa/rtl/textfile.h"

namespace vexa::engine {
namespace {

// One mark a line of the unit: A the anchor, C a component line, - any other.
std::string Places(std::string_view unit, std::string_view className) {
  FormClassWalk walk(className);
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
    const char* unit;
    const char* places;
  };
  // clang-format off
  const Case cases[] = {
      {"ordinary",
       "class TForm1 : public TForm\n"
       "{\n"
       "__published:\t// IDE-managed Components\n"
       "\tTLabeledEdit *Edit1;\n"
       "private:\t// User declarations\n"
       "public:\t\t// User declarations\n"
       "};\n",
       "--AC---"},
      {"old declaration in a block comment before it",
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
      {"a section in a comment in the class",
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
    EXPECT_EQ(Places(c.unit, "TForm1"), c.places);
  }
}

}  // namespace
}  // namespace vexa::engine
