// VCL colours as FireMonkey colour texts.
#include "vexa/engine/vcl_colors.h"

#include <gtest/gtest.h>

#include <set>

#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

TEST(VclColors, FontAndPanelRules) {
  struct Case {
    const char* text;
    const char* font;
    const char* panel;
  };
  // clang-format off
  const Case cases[] = {
      {"clRed", "xFFFF0000", "xFFFF0000"},
      {"clNavy", "xFF000080", "xFF000080"},
      {"clred", "xFFFF0000", "xFFFF0000"},  // identifiers ignore case
      {"16711680", "xFF0000FF", "xFF0000FF"},
      {"$0080FF00", "xFF00FF80", "xFF00FF80"},
      {"clWhite", "xFFFFFFFF", "claWhite"},
      {"clWindowText", "claBlack", "claBlack"},
      {"clWindow", "claWhite", "claWhite"},
      {"clInfoBk", "xFFFFFFE1", "xFFFFFFE1"},
      {"clText", "xFF000000", "xFF000000"},
      {"junk", "xFF000000", "xFF000000"},
      {"", "xFF000000", "xFF000000"},
      {"99999999999", "xFF000000", "xFF000000"},
      // System colours show their Windows default, by name or by number.
      {"clBtnFace", "xFFF0F0F0", "xFFF0F0F0"},
      {"clHighlight", "xFF0078D7", "xFF0078D7"},
      {"clBtnText", "xFF000000", "xFF000000"},
      {"clGrayText", "xFF6D6D6D", "xFF6D6D6D"},
      {"clwindow", "xFFFFFFFF", "xFFFFFFFF"},  // the named rows compare exactly
      {"-16777201", "xFFF0F0F0", "xFFF0F0F0"},
      {"$FF00000D", "xFF0078D7", "xFF0078D7"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(VclColorToFmx(c.text), c.font) << c.text;
    EXPECT_EQ(VclPanelColorToFmx(c.text), c.panel) << c.text;
  }
}

TEST(VclColors, NoColorOfItsOwn) {
  for (const char* text : {"clNone", "clDefault", "CLNONE", "$1FFFFFFF", "536870912"})
    EXPECT_TRUE(IsNoColor(text)) << text;
  for (const char* text : {"clBlack", "0", "junk", "clWindow"}) EXPECT_FALSE(IsNoColor(text)) << text;
}

TEST(VclColors, AlphaColorDigits) {
  EXPECT_EQ(ColorToAlphaColor(0x0000FF), "xFFFF0000");
  EXPECT_EQ(ColorToAlphaColor(0x123456), "xFF563412");
  EXPECT_EQ(ColorToAlphaColor(0x1FFFFFFF), "xFFFFFF1F");  // cut by digit position
}

// The identifier table: standard colours first, the system colours in the
// order of their numbers (each with a default of its own), then the two
// colours that are none.
TEST(VclColors, IdentifierTable) {
  const auto names = VclColorNames();
  ASSERT_EQ(names.size(), 54u);
  std::set<std::string> seen;
  std::uint32_t lastSystem = 0;
  int systemCount = 0;
  for (const VclColorName& c : names) {
    EXPECT_TRUE(rtl::StartsWith(c.name, "cl")) << c.name;
    EXPECT_TRUE(seen.insert(rtl::UpperAscii(c.name)).second) << c.name;
    EXPECT_EQ(ColorValueOf(c.name), c.value) << c.name;
    if ((c.value & 0xFF000000u) == 0xFF000000u) {
      EXPECT_GT(c.value, lastSystem) << c.name;
      lastSystem = c.value;
      ++systemCount;
      EXPECT_LE(DisplayColorOf(c.value), 0xFFFFFFu) << c.name;
    } else {
      EXPECT_EQ(DisplayColorOf(c.value), c.value) << c.name;
    }
  }
  EXPECT_EQ(systemCount, 30);
  EXPECT_EQ(names.front().name, "clBlack");
  EXPECT_EQ(names.back().name, "clDefault");
}

}  // namespace
}  // namespace vexa::engine
