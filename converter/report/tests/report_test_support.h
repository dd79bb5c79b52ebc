// Shared pieces of the report tests: fixtures, golden files compared byte for
// byte, engine services with the report option box, and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <regex>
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

// An .fr3 text is well-formed XML 1.0: it parses, and it holds no character
// XML forbids, neither as itself nor as a character reference (a lenient
// parser lets both pass).
inline void ExpectWellFormedFr3(const std::string& fr3, std::string_view what = "") {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(fr3.data(), fr3.size());
  EXPECT_TRUE(parsed) << what << ": " << parsed.description() << " at " << parsed.offset;
  for (std::size_t i = 0; i < fr3.size(); ++i) {
    const auto c = static_cast<unsigned char>(fr3[i]);
    EXPECT_TRUE(c >= 0x20 || c == '\t' || c == '\r' || c == '\n') << what << ": byte " << int(c) << " at " << i;
  }
  static const std::regex kReference("&#([0-9]+);");
  for (auto it = std::sregex_iterator(fr3.begin(), fr3.end(), kReference); it != std::sregex_iterator(); ++it) {
    const long code = std::stol((*it)[1]);
    EXPECT_TRUE(code >= 0x20 || code == 9 || code == 10 || code == 13) << what << ": reference " << it->str();
  }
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
