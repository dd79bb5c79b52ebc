// Drawing: shapes, fitted pictures and text where the layout puts them;
// hidden and transparent controls not at all.
#include "vexa/fmx/render.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "vexa/fmx/form.h"
#include "vexa/fmx/image.h"
#include "vexa/fmx/testing/fmx_testing.h"

namespace vexa::fmx {
namespace {

using testing::Near;
using testing::PixelsNear;

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGreen = qRgb(0, 128, 0);

TEST(Render, ShapesPicturesAndTextLandWhereTheLayoutPutsThem) {
  std::unique_ptr<TForm> form = LoadForm(
      "object F: TForm1\n"
      "  ClientWidth = 160\n"
      "  ClientHeight = 60\n"
      "  object Box: TRectangle\n"
      "    Position.X = 10\n    Position.Y = 10\n    Width = 40\n    Height = 20\n"
      "    Fill.Color = xFFFF0000\n"
      "    Stroke.Color = xFF008000\n"
      "    Stroke.Thickness = 2\n"
      "  end\n"
      "  object Picture: TImage\n"
      "    Position.X = 60\n    Position.Y = 10\n    Width = 40\n    Height = 20\n"
      "  end\n"
      "  object Label: TText\n"
      "    Align = alBottom\n    Height = 20\n"
      "    Text = 'MMMM'\n"
      "  end\n"
      "  object Hidden: TRectangle\n"
      "    Visible = False\n    Width = 160\n    Height = 60\n    Fill.Color = xFF0000FF\n"
      "  end\n"
      "  object Clear: TRectangle\n"
      "    Opacity = 0\n    Width = 160\n    Height = 60\n    Fill.Color = xFF0000FF\n"
      "  end\n"
      "end\n");
  // A 20 x 10 picture, red then blue: fitted into 40 x 20 it is 40 x 20.
  QImage picture = testing::Solid(20, 10, kRed);
  QPainter(&picture).fillRect(10, 0, 10, 10, kBlue);
  dynamic_cast<TImage&>(*form->FindComponent("Picture")).Bitmap().SetImage(picture);

  const QImage image = RenderForm(*form);
  ASSERT_EQ(image.size(), QSize(160, 60));
  EXPECT_TRUE(Near(image.pixel(30, 20), kRed));
  EXPECT_TRUE(Near(image.pixel(10, 20), kGreen));  // the stroke, inside the bounds
  EXPECT_TRUE(Near(image.pixel(5, 5), qRgb(255, 255, 255), 0));
  EXPECT_EQ(PixelsNear(image, kGreen, image.rect(), 60), QRect(QPoint(10, 10), QPoint(49, 29)));
  EXPECT_TRUE(Near(image.pixel(65, 20), kRed));
  EXPECT_TRUE(Near(image.pixel(95, 20), kBlue));
  const QRect blue = PixelsNear(image, kBlue, QRect(0, 0, 160, 40));
  EXPECT_NEAR(blue.left(), 80, 2);  // smoothed where the colours meet
  EXPECT_EQ(blue.right(), 99);
  EXPECT_EQ(blue.top(), 10);
  EXPECT_EQ(blue.bottom(), 29);
  // Black text in the bottom strip only, centred.
  const QRect text = PixelsNear(image, qRgb(0, 0, 0), image.rect(), 100);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_GE(text.top(), 40);
  EXPECT_NEAR(text.center().x(), 80, 2);
}

TEST(Render, OutsizedValuesOfAFormAreDrawnWithinBounds) {
  std::unique_ptr<TForm> form = LoadForm(
      "object F: TForm1\n"
      "  ClientWidth = 40\n"
      "  ClientHeight = 30\n"
      "  object Huge: TText\n"
      "    Width = 40\n    Height = 30\n    Font.Size = 1000000000000\n    Text = 'W'\n"
      "  end\n"
      "  object Tiles: TImage\n"
      "    Width = 1000000\n    Height = 1000000\n    WrapMode = iwTile\n"
      "  end\n"
      "end\n");
  dynamic_cast<TImage&>(*form->FindComponent("Tiles")).Bitmap().SetImage(testing::Solid(1, 1, kBlue));
  const QImage image = RenderForm(*form);
  ASSERT_EQ(image.size(), QSize(40, 30));
  EXPECT_TRUE(Near(image.pixel(20, 15), kBlue, 0));  // the tiles cover the text, drawn before them
}

TEST(Render, AFormWithoutAClientAreaGivesNoImage) {
  std::unique_ptr<TForm> form = LoadForm("object F: TForm1\n  ClientWidth = 0\nend\n");
  EXPECT_TRUE(RenderForm(*form).isNull());
}

}  // namespace
}  // namespace vexa::fmx
