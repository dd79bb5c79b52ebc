// Shared pieces of the class-map tests: fixtures of this folder, goldens,
// option boxes, and a run of the map as the unit pipeline runs it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "../../form/tests/form_test_support.h"
#include "vexa/testing/golden.h"
#include "vexa/ui/option_controls.h"

namespace vexa::engine::mapsupport {

using testsupport::Crlf;
using testsupport::ExpectWellFormed;
using testsupport::Holds;
using testsupport::Lf;
using testsupport::ScriptedRandom;
using testsupport::Services;

inline std::string MapFixturePath(std::string_view name) {
  return std::string(VEXA_SOURCE_DIR) + "/converter/engine/form_maps/tests/fixtures/" + std::string(name);
}

inline std::string ReadMapFixture(std::string_view name) { return vexa::testing::ReadFile(MapFixturePath(name)); }

// With VEXA_UPDATE_GOLDENS set, the output becomes the new golden (to be
// read and checked by hand before it is kept).
inline void ExpectMapGolden(const std::string& actual, std::string_view goldenName) {
  vexa::testing::ExpectGolden(actual, MapFixturePath(goldenName));
}

// Services with the engine's option controls; the boxes given are checked.
struct MapServices : Services {
  MapServices(std::string target, std::initializer_list<const char*> boxes = {}) : Services(std::move(target)) {
    ui::AddEngineControls(options);
    for (const char* box : boxes) options.SetChecked(box, true);
  }
  // "VCL To Native VCL": both flags on.
  void VclOutput() { context.K_VEXA_IDE_OUTPUT_VCL = true; }
};

// A form and its unit copied into a fresh folder.
struct FormAndUnit {
  vexa::testing::TempDir dir;
  std::string form;
  std::string unit;
  FormAndUnit(std::string_view formFixture, std::string_view unitFixture, std::string_view unitName)
      : form(dir / "Form.dfm"), unit(dir / std::string(unitName)) {
    vexa::testing::WriteFile(form, ReadMapFixture(formFixture));
    if (!unitFixture.empty()) vexa::testing::WriteFile(unit, ReadMapFixture(unitFixture));
  }
  std::string Form() const { return vexa::testing::ReadFile(form); }
  std::string Unit() const { return vexa::testing::ReadFile(unit); }
};

}  // namespace vexa::engine::mapsupport
