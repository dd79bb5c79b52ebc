// The class analyser files of a form.
#include "vexa/engine/class_analysis.h"

#include <gtest/gtest.h>

#include "generated_test_support.h"

namespace vexa::engine {
namespace {

using gensupport::FormAndUnit;
using gensupport::GenServices;

// One line per class in the order first met, spelled as first met, counted
// ignoring case; nested objects count, the order index does not belong to
// the class, inherited objects, nameless objects and text in values do not
// count. The form path is written as given.
TEST(ClassAnalysis, CsvBytesOfARealisticForm) {
  GenServices s("DX103", {"cbCreateClassBeforeAfter"});
  FormAndUnit f("analyser.dfm", "");
  const std::string csv = f.form + "_Vexa_Class_Analizer_Before.csv";
  EXPECT_EQ(FM_WriteClassAnalysis(s.services, f.form, csv), 6);
  EXPECT_EQ(vexa::testing::ReadFile(csv), "TfrmMain;" + f.form + ";1\r\nTPanel;" + f.form + ";1\r\nTButton;" + f.form +
                                              ";4\r\nTLabel;" + f.form + ";1\r\nTMemo;" + f.form + ";1\r\nTMainMenu;" +
                                              f.form + ";1\r\n");
}

// A file of the same name from an earlier run goes; a form without objects
// leaves none. With the box unchecked nothing is touched.
TEST(ClassAnalysis, StaleFilesAndTheOption) {
  struct Case {
    bool checked;
    const char* form;
    int classes;
    bool csvAfter;
  };
  // clang-format off
  const Case cases[] = {
      {true, "object F: TForm1\nend\n", 1, true},
      {true, "inherited F: TForm1\nend\n", 0, false},
      {true, "", 0, false},
      {false, "object F: TForm1\nend\n", 0, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.checked ? "on: " : "off: ") + c.form);
    GenServices s("DX103", c.checked ? std::initializer_list<const char*>{"cbCreateClassBeforeAfter"}
                                     : std::initializer_list<const char*>{});
    FormAndUnit f("", "");
    vexa::testing::WriteFile(f.form, c.form);
    const std::string csv = f.form + "_Vexa_Class_Analizer_After.csv";
    vexa::testing::WriteFile(csv, "stale");
    EXPECT_EQ(FM_WriteClassAnalysis(s.services, f.form, csv), c.classes);
    EXPECT_EQ(vexa::testing::Exists(csv), c.csvAfter);
    if (!c.checked) {
      EXPECT_EQ(vexa::testing::ReadFile(csv), "stale");
    }
  }
}

}  // namespace
}  // namespace vexa::engine
