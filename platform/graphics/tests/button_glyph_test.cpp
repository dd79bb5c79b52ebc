// Button glyphs: the first state of a strip, the bottom-left colour transparent.
#include "vexa/graphics/button_glyph.h"

#include <gtest/gtest.h>

#include "vexa/graphics/testing/picture_builders.h"

namespace vexa::graphics {
namespace {

using testing::SamePixels;

constexpr QRgb kOlive = qRgb(128, 128, 0);

// `states` states of 8 x 8 on olive, with one pixel one step off olive.
QImage Strip(int states) {
  QImage img = testing::GlyphStrip(states, 8, kOlive);
  img.setPixel(7, 0, qRgb(128, 128, 1));
  return img;
}

// State 0 of the strip as it must be drawn: olive clear, the rest kept.
QImage FirstState() {
  QImage img = testing::GlyphFirstState(8);
  img.setPixel(7, 0, qRgb(128, 128, 1));
  return img;
}

TEST(ButtonGlyph, KeepsTheFirstStateWithoutItsTransparentColour) {
  struct Case {
    const char* what;
    int states;     // in the strip
    int numGlyphs;  // as the form says
    int width;      // of the result
  };
  // clang-format off
  const Case cases[] = {
      {"one state",                  1, 1, 8},
      {"up and disabled",            2, 2, 8},
      {"four states",                4, 4, 8},
      {"a count below one: all of it", 1, 0, 8},
      {"a count above four: four",   5, 7, 10},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage got = ButtonGlyphFirstState(Strip(c.states), c.numGlyphs);
    EXPECT_EQ(got.format(), QImage::Format_ARGB32);
    ASSERT_EQ(got.size(), QSize(c.width, 8));
    EXPECT_TRUE(SamePixels(got.copy(0, 0, 8, 8), FirstState()));
  }
}

// The transparent colour is the bottom-left pixel's, whatever it is.
TEST(ButtonGlyph, TheBottomLeftPixelNamesTheTransparentColour) {
  QImage glyph = Strip(1);
  glyph.setPixel(0, 7, qRgb(255, 0, 255));
  glyph.setPixel(3, 7, qRgb(255, 0, 255));
  const QImage got = ButtonGlyphFirstState(glyph, 1);
  EXPECT_EQ(got.pixel(0, 7), qRgba(0, 0, 0, 0));
  EXPECT_EQ(got.pixel(3, 7), qRgba(0, 0, 0, 0));
  EXPECT_EQ(got.pixel(1, 7), kOlive) << "olive is no longer the transparent colour";
}

TEST(ButtonGlyph, AGlyphWithAlphaOfItsOwnKeepsIt) {
  QImage glyph(4, 2, QImage::Format_ARGB32);
  glyph.fill(qRgba(10, 20, 30, 255));
  glyph.setPixel(0, 1, qRgba(10, 20, 30, 0));
  glyph.setPixel(2, 0, qRgba(10, 20, 30, 128));
  EXPECT_TRUE(SamePixels(ButtonGlyphFirstState(glyph, 1), glyph));
  EXPECT_TRUE(ButtonGlyphFirstState(QImage(), 2).isNull());
}

}  // namespace
}  // namespace vexa::graphics
