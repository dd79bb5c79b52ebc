// Button, speed-button and panel rewrites checked against goldens.
#include "vexa/engine/button_panel_rewrites.h"

#include <gtest/gtest.h>

#include "form_test_support.h"

namespace vexa::engine {
namespace {

using testsupport::GoldenCase;
using testsupport::RunGoldenCase;
using testsupport::RunOnCopy;

TEST(ButtonPanelRewrites, Goldens) {
  // clang-format off
  const GoldenCase cases[] = {
      // Glyph block, NumGlyphs and disabled images go; WordWrap moves last
      // or is added as True; an object named after its class and a caption
      // ending with the class are no objects of the class; a button inside
      // panels is found.
      {"bit buttons to buttons", "buttons.dfm", [](const std::string& p) { FM_ConvertToButton(p, "TBitBtn"); },
       "buttons.to_button.dfm"},
      {"speed buttons", "buttons.dfm", [](const std::string& p) { FM_ConvertToSpeedButton(p, "TSpeedButton"); },
       "buttons.to_speedbutton.dfm"},
      // Panels get no WordWrap; the parent is filtered up to its first child,
      // the child panel is rewritten too.
      {"flow panels to panels", "buttons.dfm", [](const std::string& p) { FM_ConvertToPanel(p, "TFlowPanel"); },
       "buttons.to_panel.dfm"},
      {"class absent", "buttons.dfm", [](const std::string& p) { FM_ConvertToPanel(p, "TRadioGroup"); }, nullptr},
      {"class found only with another case", "buttons.dfm",
       [](const std::string& p) { FM_ConvertToButton(p, "TBITBTN"); }, nullptr},
      // An inherited object only gets its class.
      {"inherited objects", "inherited.dfm", [](const std::string& p) { FM_ConvertToButton(p, "TBitBtn"); },
       "inherited.to_button.dfm"},
  };
  // clang-format on
  for (const auto& c : cases) RunGoldenCase(c);
}

}  // namespace
}  // namespace vexa::engine
