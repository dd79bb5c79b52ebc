// Whole-file goldens: a realistic Delphi form unit and C++ form header
// rebuilt for several outputs, targets and rule sets. Set
// VEXA_UPDATE_GOLDENS=1 to rewrite the expected files after a reviewed change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "uses_test_support.h"
#include "vexa/engine/uses_rebuild.h"
#include "vexa/testing/golden.h"

namespace vexa::engine {
namespace {

using testing::Setting;
using vexa::testing::ReadFile;
using vexa::testing::WriteFile;

const std::string kFixtures = std::string(VEXA_SOURCE_DIR) + "/converter/engine/uses/tests/fixtures/";

enum class Rules { None, Active, Inactive };

struct GoldenCase {
  const char* name;
  const char* target;
  bool vcl;
  Rules rules;
  bool tmsGrid = false;
  bool vexaPack = false;
};

// clang-format off
const GoldenCase kCases[] = {
    {"fmx_dx103", "DX103", false, Rules::None, false, true},
    {"fmx_xe2", "XE2", false, Rules::None},
    {"fmx_xe7_rules", "XE7", false, Rules::Active, true},
    {"fmx_xe7_rules_off", "XE7", false, Rules::Inactive, true},
    {"vcl_dx103", "DX103", true, Rules::None},
};
// clang-format on

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

void Configure(Setting& s, const GoldenCase& c) {
  s.context.K_VEXA_IDE_OUTPUT = c.target;
  s.context.K_VEXA_IDE_OUTPUT_VCL = c.vcl;
  s.options.SetChecked("cbUseVexaPackComponents", c.vexaPack);
  if (c.tmsGrid) s.options.SetChecked("rbConv_Grid_TTMSFMXGrid", true);
  if (c.rules == Rules::None) return;
  const bool active = c.rules == Rules::Active;
  s.options.SetChecked("cbCustomConversion_Attiva", true);
  s.rules.obsoleteUnits = {{active, "fmx.grid"}, {active, "FMX.Menus"}, {active, "Data.Bind.DBLinks"}};
  s.rules.components = {
      {.active = active,
       .vclComponent = "TRatingBar",
       .fmxComponent = "TVexaRating",
       .fmxComponentUnit = "Vexa.Rating, FMX.Forms Vexa.RatingStyles"},
      {.active = active, .vclComponent = "TNotUsedHere", .fmxComponent = "TX", .fmxComponentUnit = "NotNamed"},
  };
}

using vexa::testing::ExpectGolden;

class UsesGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(UsesGolden, DelphiFormUnit) {
  const auto& c = GetParam();
  Setting s;
  Configure(s, c);
  s.options.SetText("ediDir_Partenza", kFixtures + "delphi/src");
  const auto path = s.Unit("CustomerForm.pas", ReadFile(kFixtures + "delphi/src/CustomerForm.pas"));
  UpdateUses_Delphi(s.services, path, false, false);
  ExpectGolden(ReadFile(path), kFixtures + "delphi/CustomerForm." + c.name + ".expected.pas");
}

TEST_P(UsesGolden, CppFormHeader) {
  const auto& c = GetParam();
  Setting s;
  Configure(s, c);
  const auto path = s.Unit("CustomerForm.h", ReadFile(kFixtures + "cpp/CustomerForm.h"));
  UpdateIncludes_Cpp(s.services, path, false, false);
  ExpectGolden(ReadFile(path), kFixtures + "cpp/CustomerForm." + c.name + ".expected.h");
}

INSTANTIATE_TEST_SUITE_P(Outputs, UsesGolden, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vexa::engine
