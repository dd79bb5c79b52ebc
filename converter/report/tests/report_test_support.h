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
  const std::string path = FixturePath(goldenName);
  if (std::getenv("VEXA_UPDATE_GOLDENS")) {
    vexa::testing::WriteFile(path, actual);
    return;
  }
  const std::string expected = vexa::testing::ReadFile(path);
  if (actual == expected) return;
  const rtl::StringList a = rtl::SplitLines(actual), e = rtl::SplitLines(expected);
  std::size_t i = 0;
  while (i < a.size() && i < e.size() && a[i] == e[i]) ++i;
  ADD_FAILURE() << "golden " << goldenName << " differs first at line " << i + 1 << "\n  expected: "
                << (i < e.size() ? e[i] : "<end of file>") << "\n  actual:   " << (i < a.size() ? a[i] : "<end of file>")
                << (a.size() == e.size() && i == a.size() ? "\n  (line ends differ)" : "");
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
