// The option-control model: handlers on real changes only, radio groups, cascades, listeners and the busy guard.
#include "vexa/ui/option_controls.h"

#include <gtest/gtest.h>

namespace vexa::ui {
namespace {

class OptionControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c.Add("cbA", {.kind = ControlKind::CheckBox});
    c.Add("cbB", {.kind = ControlKind::CheckBox});
    c.Add("rb1", {.kind = ControlKind::RadioButton, .checked = true, .group = "g"});
    c.Add("rb2", {.kind = ControlKind::RadioButton, .group = "g"});
    c.Add("rbOther", {.kind = ControlKind::RadioButton, .checked = true, .group = "h"});
    c.Add("edi", {.kind = ControlKind::Edit});
    for (const char* n : {"cbA", "cbB", "rb1", "rb2", "rbOther"}) c.OnClick(n, [this, n] { calls.push_back(n); });
    c.OnChange("edi", [this] { calls.push_back("edi"); });
  }
  OptionControls c;
  std::vector<std::string> calls;
};

TEST_F(OptionControlsTest, SettingFromCodeRunsHandlerOnlyOnRealChange) {
  c.SetChecked("cbA", false);  // already unchecked
  c.SetChecked("cbA", true);
  c.SetChecked("cbA", true);
  c.SetChecked("cbA", false);
  c.SetText("edi", "x");
  c.SetText("edi", "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"cbA", "cbA", "edi"}));
}

TEST_F(OptionControlsTest, RadioGroupKeepsOneCheckedAndRunsOnlyTheNewOne) {
  c.SetChecked("rb2", true);
  EXPECT_FALSE(c.Checked("rb1"));
  EXPECT_TRUE(c.Checked("rb2"));
  EXPECT_TRUE(c.Checked("rbOther"));  // another group is untouched
  c.SetChecked("rb2", false);         // unchecking runs nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"rb2"}));
}

TEST_F(OptionControlsTest, HandlersCascadeThroughInterlocks) {
  c.OnClick("cbA", [this] {
    calls.push_back("cbA");
    if (c.Checked("cbA")) c.SetChecked("cbB", false);
  });
  c.OnClick("cbB", [this] {
    calls.push_back("cbB");
    if (c.Checked("cbB")) c.SetChecked("cbA", false);
  });
  c.SetChecked("cbA", true);
  c.Click("cbB");  // unchecks cbA, whose handler then finds itself unchecked
  EXPECT_EQ(calls, (std::vector<std::string>{"cbA", "cbB", "cbA"}));
  EXPECT_FALSE(c.Checked("cbA"));
  EXPECT_TRUE(c.Checked("cbB"));
}

TEST_F(OptionControlsTest, ListenersHearChangesAndUnknownNamesThrow) {
  std::vector<std::pair<std::string, ControlChange>> seen;
  int id = c.AddListener([&](const std::string& n, ControlChange ch) { seen.emplace_back(n, ch); });
  c.SetEnabled("cbA", false);
  c.SetChecked("rb2", true);
  c.RemoveListener(id);
  c.SetVisible("cbA", false);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("cbA"), ControlChange::Enabled));
  EXPECT_EQ(seen[1], std::make_pair(std::string("rb1"), ControlChange::Checked));
  EXPECT_EQ(seen[2], std::make_pair(std::string("rb2"), ControlChange::Checked));
  EXPECT_THROW(c.Checked("cbMissing"), std::out_of_range);
}

TEST(EngineControls, GridRadiosFormOneGroup) {
  OptionControls c;
  AddEngineControls(c);
  c.SetChecked("rbConv_Grid_TGrid", true);
  c.SetChecked("rbConv_Grid_TTMSFMXGrid", true);
  EXPECT_FALSE(c.Checked("rbConv_Grid_TGrid"));
  EXPECT_TRUE(c.Has("cbCustomConversion_Attiva"));
  EXPECT_TRUE(c.Has("ediAddFiles_Unit"));
}

}  // namespace
}  // namespace vexa::ui

#include "vexa/ui/busy_guard.h"

namespace vexa::ui {
namespace {

TEST(BusyGuard, RestoresTheWindowWhenTheWorkThrows) {
  OptionControls c;
  c.Add("btnConvertFM", {.kind = ControlKind::Button});
  c.Add("AdvPolyPager", {.kind = ControlKind::Button, .enabled = false});
  bool busy = false;
  try {
    BusyGuard guard(c, {"btnConvertFM", "AdvPolyPager"}, busy);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(c.Enabled("btnConvertFM"));
    throw std::runtime_error("unit failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(busy);
  EXPECT_TRUE(c.Enabled("btnConvertFM"));
  EXPECT_FALSE(c.Enabled("AdvPolyPager"));  // it was disabled before
}

}  // namespace
}  // namespace vexa::ui
