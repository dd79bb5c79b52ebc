// Shared pieces of the tests of the generating steps: fixtures of this
// folder, goldens that name their first differing line, a form and its unit
// in a fresh folder, services with the engine's option controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "../../form/tests/form_test_support.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/golden.h"
#include "vexa/ui/option_controls.h"

namespace vexa::engine::gensupport {

using testsupport::Crlf;
using testsupport::ExpectWellFormed;
using testsupport::Holds;
using testsupport::Lf;

inline std::string GenFixturePath(std::string_view name) {
  return std::string(VEXA_SOURCE_DIR) + "/converter/engine/generated/tests/fixtures/" + std::string(name);
}

inline std::string ReadGenFixture(std::string_view name) { return vexa::testing::ReadFile(GenFixturePath(name)); }

// The output must equal the golden (stored with LF line ends) line for line,
// with CR LF after every line. With VEXA_UPDATE_GOLDENS=1 the output becomes
// the new golden instead (to be read and checked by hand before it is kept).
inline void ExpectGolden(const std::string& actual, std::string_view goldenName) {
  vexa::testing::ExpectGolden(actual, GenFixturePath(goldenName));
}

// Services for a target code with the engine's option controls and the two
// style memos; the boxes given are checked.
struct GenServices : testsupport::Services {
  explicit GenServices(std::string target, std::initializer_list<const char*> boxes = {})
      : Services(std::move(target)) {
    ui::AddEngineControls(options);
    options.Add("mmStyleTButton", {.kind = ui::ControlKind::Memo});
    options.Add("mmStyle_Metro", {.kind = ui::ControlKind::Memo});
    for (const char* box : boxes) options.SetChecked(box, true);
  }
  std::string Log() const {
    std::string all;
    for (const auto& line : log.lines()) all += line + "\n";
    return all;
  }
};

// A form and its unit copied from fixtures into a fresh folder.
struct FormAndUnit {
  vexa::testing::TempDir dir;
  std::string form;
  std::string unit;
  FormAndUnit(std::string_view formFixture, std::string_view unitFixture, std::string_view unitName = "Unit1.pas")
      : form(dir / "Form1.fmx"), unit(dir / std::string(unitName)) {
    if (!formFixture.empty()) vexa::testing::WriteFile(form, ReadGenFixture(formFixture));
    if (!unitFixture.empty()) vexa::testing::WriteFile(unit, ReadGenFixture(unitFixture));
  }
  std::string Form() const { return vexa::testing::ReadFile(form); }
  std::string Unit() const { return vexa::testing::ReadFile(unit); }
};

}  // namespace vexa::engine::gensupport
