// A realistic VCL form through the editors in the order a conversion runs
// them, and the same steps over every form of a real project.
#include <gtest/gtest.h>

#include <filesystem>

#include "form_test_support.h"
#include "vexa/engine/button_panel_rewrites.h"
#include "vexa/engine/form_editors.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/form_value_editors.h"
#include "vexa/rtl/paths.h"
#include "vexa/testing/shared_data.h"

namespace vexa::engine {
namespace {

using testsupport::RunOnCopy;
using testsupport::Services;

void ConvertLikeThePipeline(EngineServices& s, const std::string& form) {
  FM_RemoveListProperty(form, "DesignSize = (");
  if (!Ide_IsDX10OrLater(s.context.K_VEXA_IDE_OUTPUT)) FM_RemoveMultilineHint(form);
  FM_RemoveHintsStrings(form);
  for (const char* cls : {"TLabel", "TEdit", "TCheckBox", "TFlowPanel", "TBitBtn", "TButton"})
    FM_ConvertPosition(s, form, cls);
  for (const char* cls : {"TLabel", "TButton", "TBitBtn", "TCheckBox"})
    FM_RenameProperty(s, form, cls, "Caption", "Text");
  FM_RenameProperty(s, form, "TCheckBox", "Checked", "IsChecked");
  FM_ConvertToPanel(s, form, "TFlowPanel");
  FM_ReplacePropertyLine(form, "TEdit", "PasswordChar", "Password = True");
  FM_ConvertToButton(s, form, "TBitBtn");
  FM_ConvertWordWrapAutoSize(form, "TLabel", "False", "True");
}

TEST(VclForm, ConvertsToItsGoldenOnBothLayouts) {
  for (const char* target : {"XE7", "XE8"}) {
    SCOPED_TRACE(target);
    Services s(target);
    auto r = RunOnCopy(testsupport::ReadFixture("vcl_form.dfm"),
                       [&](const std::string& p) { ConvertLikeThePipeline(s.services, p); });
    testsupport::ExpectGolden(r.after, std::string("vcl_form.") + target + ".fmx");
    testsupport::ExpectWellFormed(r.after, target);
  }
}

// The same steps never unbalance a real form: every object keeps its end
// line and every value stays closed.
TEST(VclForm, RealFormsStayBalanced) {
  const std::string corpus = vexa::testing::SharedPath("corpus/heidisql");
  VEXA_REQUIRE_SHARED(corpus);
  Services s("XE8");
  for (const auto& form : rtl::ListFiles(corpus, "*.dfm")) {
    SCOPED_TRACE(form);
    auto r = RunOnCopy(vexa::testing::ReadFile(form), [&](const std::string& p) {
      ConvertLikeThePipeline(s.services, p);
      FM_RemoveObjectsOfClass(s.services, p, "TPopupMenu");
      FM_ReplaceClass(p, ": TPanel", ": TLayout");
    });
    rtl::StringList lines = rtl::SplitLines(r.after);
    FormScan scan(lines);
    int depth = 0;
    for (std::size_t i = 0; i < scan.size(); ++i) {
      if (scan.IsObject(i)) ++depth;
      if (scan.IsEnd(i)) --depth;
      ASSERT_GE(depth, 0) << "line " << i + 1;
      if (scan.IsProperty(i)) {
        ASSERT_TRUE(scan.ValueClosed(i)) << "line " << i + 1 << ": " << lines[i];
      }
    }
    EXPECT_EQ(depth, 0);
    testsupport::ExpectWellFormed(r.after, form);
  }
}

}  // namespace
}  // namespace vexa::engine
