// Date-time pickers become date or time edits, in the form and the unit.
#include "vexa/engine/date_time_picker.h"

#include <gtest/gtest.h>

#include "generated_test_support.h"

namespace vexa::engine {
namespace {

using gensupport::Crlf;
using gensupport::FormAndUnit;

void ConvertPickers(const FormAndUnit& f) {
  FM_ConvertDateTimePicker(f.form, "TDateTimePicker", "TDateEdit", "TTimeEdit", "Kind", f.unit);
}

// The kind decides the class; the unit's field follows, in a Delphi unit and
// in a C++ header; a longer class, a picker the file ends in and the kind
// line itself stay.
TEST(DateTimePicker, KindDecidesTheClass) {
  struct Case {
    const char* name;
    const char* form;
    const char* unitName;
    const char* unit;
    const char* formAfter;  // nullptr: the form keeps its bytes
    const char* unitAfter;  // nullptr: the unit keeps its bytes
  };
  // clang-format off
  const Case cases[] = {
      {"no kind", "object P1: TDateTimePicker\n  Date = 1\nend\n", "U.pas", "    P1: TDateTimePicker;\n",
       "object P1: TDateEdit\n  Date = 1\nend\n", "    P1: TDateEdit;\n"},
      {"time", "object P1: TDateTimePicker\n  Kind = dtkTime\nend\n", "U.pas", "    P1: TDateTimePicker;\n",
       "object P1: TTimeEdit\n  Kind = dtkTime\nend\n", "    P1: TTimeEdit;\n"},
      {"time in a header", "object P1: TDateTimePicker\n  Kind = dtkTime\nend\n", "U.h", "\tTDateTimePicker *P1;\n",
       "object P1: TTimeEdit\n  Kind = dtkTime\nend\n", "\tTTimeEdit *P1;\n"},
      {"kind set back", "object P1: TDateTimePicker\n  Kind = dtkTime\n  Kind = dtkDate\nend\n", "U.pas",
       "    P1: TDateTimePicker;\n", "object P1: TDateEdit\n  Kind = dtkTime\n  Kind = dtkDate\nend\n",
       "    P1: TDateEdit;\n"},
      {"inherited, any case", "inherited P1: TDATETIMEPICKER\n  Kind = dtkTime\nend\n", "U.pas",
       "    P1: TDateTimePicker;\n", "inherited P1: TTimeEdit\n  Kind = dtkTime\nend\n", "    P1: TTimeEdit;\n"},
      {"ended by a child", "object P1: TDateTimePicker\n  object X: TLabel\n  end\nend\n", "U.pas",
       "    P1: TDateTimePicker;\n    MyP1: TDateTimePicker;\n",
       "object P1: TDateEdit\n  object X: TLabel\n  end\nend\n", "    P1: TDateEdit;\n    MyP1: TDateTimePicker;\n"},
      {"a longer class", "object P1: TJvDBTDateTimePicker\n  Kind = dtkTime\nend\n", "U.pas",
       "    P1: TJvDBTDateTimePicker;\n", nullptr, nullptr},
      {"the file ends in it", "object P1: TDateTimePicker\n  Kind = dtkTime\n", "U.pas",
       "    P1: TDateTimePicker;\n", nullptr, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormAndUnit f("", "", c.unitName);
    vexa::testing::WriteFile(f.form, c.form);
    vexa::testing::WriteFile(f.unit, c.unit);
    ConvertPickers(f);
    EXPECT_EQ(f.Form(), c.formAfter ? Crlf(c.formAfter) : c.form);
    EXPECT_EQ(f.Unit(), c.unitAfter ? Crlf(c.unitAfter) : c.unit);
  }
}

TEST(DateTimePicker, AMissingFormIsLeftAlone) {
  FormAndUnit f("", "");
  ConvertPickers(f);
  EXPECT_FALSE(vexa::testing::Exists(f.form));
  EXPECT_FALSE(vexa::testing::Exists(f.unit));
}

}  // namespace
}  // namespace vexa::engine
