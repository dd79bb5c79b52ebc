// Shared pieces of the report tests: fixtures, golden files compared byte for
// byte, engine services with the report option box, and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "vexa/engine/testing/fake_services.h"
#include "vexa/reports/fastreport.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/golden.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::report::testsupport {

using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

inline std::string FixturePath(std::string_view name) {
  return std::string(VEXA_SOURCE_DIR) + "/converter/report/tests/fixtures/" + std::string(name);
}

// With VEXA_UPDATE_GOLDENS set, the output becomes the new golden (to be read
// and checked by hand before it is kept).
inline void ExpectGolden(const std::string& actual, std::string_view goldenName) {
  vexa::testing::ExpectGolden(actual, FixturePath(goldenName));
}

// Engine services with the option "Modify PaperSize to A4".
struct ReportServices : engine::fakes::FakeServices {
  explicit ReportServices(bool marginA4 = false) {
    options.Add("cbReport_Margin_A4", ui::ControlState{});
    options.SetChecked("cbReport_Margin_A4", marginA4);
  }
};

// A clock that starts at 1 January 2025, 12:00 and moves one second per reading.
inline reports::DateTimeSource SteppingClock() {
  return [next = 45658.5]() mutable {
    const double now = next;
    next += 1.0 / 86400;
    return now;
  };
}

}  // namespace vexa::report::testsupport
