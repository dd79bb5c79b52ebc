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
  testsupport::Services s;
  // clang-format off
  const GoldenCase cases[] = {
      // Glyph block, NumGlyphs and disabled images go; WordWrap moves last
      // or is added as True; an object named after its class and a caption
      // ending with the class are no objects of the class; a button inside
      // panels is found.
      {"bit buttons to buttons", "buttons.dfm",
       [&](const std::string& p) { FM_ConvertToButton(s.services, p, "TBitBtn"); }, "buttons.to_button.dfm"},
      {"speed buttons", "buttons.dfm",
       [&](const std::string& p) { FM_ConvertToSpeedButton(s.services, p, "TSpeedButton"); },
       "buttons.to_speedbutton.dfm"},
      // Panels get no WordWrap; the parent is filtered up to its first child,
      // the child panel is rewritten too.
      {"flow panels to panels", "buttons.dfm",
       [&](const std::string& p) { FM_ConvertToPanel(s.services, p, "TFlowPanel"); }, "buttons.to_panel.dfm"},
      {"class absent", "buttons.dfm", [&](const std::string& p) { FM_ConvertToPanel(s.services, p, "TRadioGroup"); },
       nullptr},
      {"class found only with another case", "buttons.dfm",
       [&](const std::string& p) { FM_ConvertToButton(s.services, p, "TBITBTN"); }, nullptr},
      // An inherited object only gets its class.
      {"inherited objects", "inherited.dfm",
       [&](const std::string& p) { FM_ConvertToButton(s.services, p, "TBitBtn"); }, "inherited.to_button.dfm"},
  };
  // clang-format on
  for (const auto& c : cases) RunGoldenCase(c);
}

// Every glyph a rewrite drops is named in the log with its form and object;
// objects without one give no line.
TEST(ButtonPanelRewrites, EachDroppedGlyphIsLoggedWithItsFormAndObject) {
  struct Case {
    const char* what;
    const char* input;
    std::function<void(EngineServices&, const std::string&)> edit;
    std::vector<std::string> lines;  // "{form}" stands for the form's path
  };
  // clang-format off
  const Case cases[] = {
      {"bit buttons", "buttons.dfm",
       [](EngineServices& s, const std::string& p) { FM_ConvertToButton(s, p, "TBitBtn"); },
       {"     Picture dropped : {form} : object BitBtn1: TBitBtn (its Glyph.Data: a TButton holds no picture)"}},
      {"speed buttons", "buttons.dfm",
       [](EngineServices& s, const std::string& p) { FM_ConvertToSpeedButton(s, p, "TSpeedButton"); },
       {"     Picture dropped : {form} : object SpeedButton1: TSpeedButton (its Glyph.Data: a TSpeedButton holds no "
        "picture)"}},
      {"panels without glyphs", "buttons.dfm",
       [](EngineServices& s, const std::string& p) { FM_ConvertToPanel(s, p, "TFlowPanel"); }, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::Services s;
    vexa::testing::TempDir dir;
    const std::string form = dir / "Form.dfm";
    vexa::testing::WriteFile(form, testsupport::ReadFixture(c.input));
    c.edit(s.services, form);
    std::vector<std::string> expected;
    for (std::string line : c.lines) expected.push_back(line.replace(line.find("{form}"), 6, form));
    EXPECT_EQ(s.log.lines(), expected);
  }
}

}  // namespace
}  // namespace vexa::engine
