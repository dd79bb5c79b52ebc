// The built vexa-fmx-render on a form converted with the package option:
// the glyph beside, above, below or behind the caption of both buttons, and
// forms that do not load named with their line and cause.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <string>

#include "vexa/fmx/testing/fmx_testing.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::fmx_pack {
namespace {

using fmx::testing::PixelsNear;
using vexa::testing::TempDir;

const std::string kProgram = std::string(VEXA_BIN_DIR) + "/vexa-fmx-render";
const std::string kConverted = std::string(VEXA_SOURCE_DIR) + "/fmx_pack/tests/fixtures/converted_buttons.fmx";

struct Outcome {
  int exitCode = -1;
  std::string errors;
};

Outcome Render(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess process;
  process.start(QString::fromStdString(kProgram), list);
  EXPECT_TRUE(process.waitForFinished(20000)) << "vexa-fmx-render did not end";
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardError().toStdString()};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The two buttons of the converted form, 120 x 64 each.
const QRect kButtons[] = {QRect(16, 16, 120, 64), QRect(16, 96, 120, 64)};

TEST(RenderProgram, TheGlyphLiesBesideAboveBelowOrBehindTheCaption) {
  enum class Place { Left, Right, Above, Below, Behind };
  struct Case {
    const char* name;
    const char* alignLine;  // added to both buttons; empty: the form as converted
    Place place;
  };
  // clang-format off
  const Case cases[] = {
      {"as converted", "",                           Place::Left},
      {"right",        "    BitmapAlign = baRight\r\n",  Place::Right},
      {"top",          "    BitmapAlign = baTop\r\n",    Place::Above},
      {"bottom",       "    BitmapAlign = baBottom\r\n", Place::Below},
      {"centre",       "    BitmapAlign = baCenter\r\n", Place::Behind},
  };
  // clang-format on
  const std::string converted = fmx::testing::ReadText(kConverted);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    vexa::testing::WriteFile(
        dir / "form.fmx", Replaced(converted, "    Height = 64\r\n", std::string("    Height = 64\r\n") + c.alignLine));
    const Outcome run = Render({dir / "form.fmx", dir / "form.png"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const QImage image(QString::fromStdString(dir / "form.png"));
    ASSERT_EQ(image.size(), QSize(152, 176));  // the form's client size

    for (const QRect& button : kButtons) {
      SCOPED_TRACE(button.y());
      const QRect glyph = PixelsNear(image, qRgb(255, 0, 0), button);
      const QRect caption = PixelsNear(image, qRgb(0, 0, 0), button.adjusted(3, 3, -3, -3), 80);
      ASSERT_FALSE(glyph.isEmpty());
      ASSERT_FALSE(caption.isEmpty());
      EXPECT_TRUE(button.contains(glyph));
      EXPECT_NEAR(glyph.width(), 24, 1);  // the picture's own size
      switch (c.place) {
        case Place::Left:
          EXPECT_LT(glyph.right(), caption.left());
          EXPECT_NEAR(glyph.center().y(), button.center().y(), 1);
          break;
        case Place::Right:
          EXPECT_GT(glyph.left(), caption.right());
          EXPECT_NEAR(glyph.center().y(), button.center().y(), 1);
          break;
        case Place::Above:
          EXPECT_LT(glyph.bottom(), caption.top());
          EXPECT_NEAR(glyph.center().x(), button.center().x(), 1);
          break;
        case Place::Below:
          EXPECT_GT(glyph.top(), caption.bottom());
          EXPECT_NEAR(glyph.center().x(), button.center().x(), 1);
          break;
        case Place::Behind:
          EXPECT_NEAR(glyph.center().x(), button.center().x(), 1);
          EXPECT_NEAR(glyph.center().y(), button.center().y(), 1);
          break;
      }
    }
  }
}

// The picture is drawn BitmapWidth x BitmapHeight, BitmapPadding from the
// edge it is docked to; as converted, at the glyph's own 24 x 24.
TEST(RenderProgram, ThePictureIsDrawnAtItsSizeWithItsPaddingAround) {
  struct Case {
    const char* name;
    const char* lines;  // added to both buttons after their picture
    int width, height, padding;
  };
  // clang-format off
  const Case cases[] = {
      {"as converted", "",                                                      24, 24, 2},
      {"padding 10",   "    BitmapPadding = 10\r\n",                              24, 24, 10},
      {"smaller",      "    BitmapWidth = 16\r\n    BitmapHeight = 16\r\n",        16, 16, 2},
      {"larger, wide", "    BitmapWidth = 40\r\n    BitmapHeight = 30\r\n    BitmapPadding = 4\r\n", 40, 30, 4},
  };
  // clang-format on
  const std::string converted = fmx::testing::ReadText(kConverted);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    vexa::testing::WriteFile(dir / "form.fmx", Replaced(converted, "      end>\r\n", std::string("      end>\r\n") + c.lines));
    const Outcome run = Render({dir / "form.fmx", dir / "form.png"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const QImage image(QString::fromStdString(dir / "form.png"));
    for (const QRect& button : kButtons) {
      SCOPED_TRACE(button.y());
      const QRect glyph = PixelsNear(image, qRgb(255, 0, 0), button);
      EXPECT_NEAR(glyph.width(), c.width, 1);
      EXPECT_NEAR(glyph.height(), c.height, 1);
      EXPECT_NEAR(glyph.left(), button.left() + c.padding, 1);
      EXPECT_NEAR(glyph.center().y(), button.center().y(), 1);
    }
  }
}

TEST(RenderProgram, AFormThatDoesNotLoadIsNamedWithItsLineAndCause) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* message;  // after "vexa-fmx-render: <form>: "
  };
  // clang-format off
  const Case cases[] = {
      {"a VCL property left in", "    Text = 'Save'\r\n", "    Text = 'Save'\r\n    NumGlyphs = 2\r\n",
       "line 14: btnSave.NumGlyphs: Property NumGlyphs does not exist"},
      {"a class the package lacks", "sbOpen: TImageSpeedButton", "sbOpen: TBitBtn",
       "line 24: Class TBitBtn not found"},
      {"a glyph that is no picture", "89504E470D0A1A0A", "00504E470D0A1A0A",
       "line 16: btnSave.MultiResBitmap: item 0.PNG: the picture cannot be read"},
  };
  // clang-format on
  const std::string converted = fmx::testing::ReadText(kConverted);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    vexa::testing::WriteFile(dir / "form.fmx", Replaced(converted, c.from, c.to));
    const Outcome run = Render({dir / "form.fmx", dir / "form.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("vexa-fmx-render: " + (dir / "form.fmx") + ": " + c.message), std::string::npos)
        << run.errors;
    EXPECT_FALSE(vexa::testing::Exists(dir / "form.png"));
  }

  TempDir dir;
  Outcome run = Render({dir / "missing.fmx", dir / "form.png"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find(dir / "missing.fmx" + ": no such file"), std::string::npos) << run.errors;
  run = Render({dir / "missing.fmx"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("usage: vexa-fmx-render FORM.fmx OUT.png"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace vexa::fmx_pack
