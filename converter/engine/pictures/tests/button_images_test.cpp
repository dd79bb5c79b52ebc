// FM_ConvertButtonImage through the real FM module: glyph buttons with and
// without a child image (their first state, without their transparent
// colour, on their side of the caption), images of every picture format, an
// image list with a mask. Goldens hold the forms with each PNG block as one line; the PNGs
// must decode to the pixels of the pictures the form held.
#include "vexa/engine/button_images.h"

#include <gtest/gtest.h>

#include "pictures_test_support.h"

namespace vexa::engine {
namespace {

using namespace picturetest;
using graphics::testing::BmpLayout;
using graphics::testing::BottomLeftColourClear;
using graphics::testing::GlyphFirstState;
using graphics::testing::BuildBmp;
using graphics::testing::Encoded;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A 16 x 16 glyph of sixteen colours, as a 4-bit bitmap holds it.
QImage SixteenColours() {
  std::vector<QRgb> colours = graphics::testing::PrimaryColours();
  for (QRgb c : graphics::testing::GreyRamp(8)) colours.push_back(c | 0xFF000000u);
  return graphics::testing::Pattern(colours, 16, 16);
}

std::string FourBitGlyph() {
  BmpLayout layout;
  layout.bitCount = 4;
  std::vector<QRgb> palette = graphics::testing::PrimaryColours();
  for (QRgb c : graphics::testing::GreyRamp(8)) palette.push_back(c);
  return WithLength(BuildBmp(SixteenColours(), layout, palette));
}

// Glyphs with each side of the caption and a strip of two states.
std::string GlyphForm() {
  return "object Form1: TForm1\r\n  Caption = 'Glyphs'\r\n"
         "  object BitBtn1: TBitBtn\r\n    Left = 8\r\n    Top = 8\r\n    Caption = 'Run'\r\n" +
         BinaryLine(4, "Glyph.Data", GlyphValue(graphics::testing::GlyphStrip(2, 16, qRgb(128, 128, 0)))) +
         "    Layout = blGlyphTop\r\n    NumGlyphs = 2\r\n    TabOrder = 0\r\n  end\r\n"
         "  object SpeedButton1: TSpeedButton\r\n    Left = 8\r\n    Top = 40\r\n" +
         BinaryLine(4, "Glyph.Data", FourBitGlyph()) +
         "    Layout = blGlyphRight\r\n  end\r\n"
         "  object Panel1: TPanel\r\n    Left = 40\r\n"
         "    object BitBtn2: TBitBtn\r\n      Caption = 'Nested'\r\n" +
         BinaryLine(6, "Glyph.Data", GlyphValue(Picture(3))) +
         "      Layout = blGlyphBottom\r\n    end\r\n  end\r\nend\r\n";
}

const std::string& Jpeg() {
  static const std::string jpeg = Encoded(Opaque(Picture(6)), "JPEG");
  return jpeg;
}

// The hint ends with "}" above the picture: the picture still ends at its own "}".
std::string ImageForm() {
  return "object Form1: TForm1\r\n"
         "  object imgBitmap: TImage\r\n    Left = 8\r\n    Hint = 'see {braces}'\r\n" +
         BinaryLine(4, "Picture.Data", PictureValue("TBitmap", Bmp24(Picture(4)))) +
         "  end\r\n  object imgPng: TImage\r\n    Left = 40\r\n" +
         BinaryLine(4, "Picture.Data", PictureValue("TPngImage", Encoded(Picture(5), "PNG"))) +
         "    Stretch = True\r\n  end\r\n  object imgJpeg: TImage\r\n    Left = 72\r\n" +
         BinaryLine(4, "Picture.Data", PictureValue("TJPEGImage", Jpeg())) + "  end\r\nend\r\n";
}

std::string ImageListForm() {
  return "object Form1: TForm1\r\n  object ImageList1: TImageList\r\n    Left = 120\r\n    Top = 64\r\n" +
         BinaryLine(4, "Bitmap",
                    graphics::testing::BuildImageList({Picture(7), Picture(8), Picture(9)}, 16, 16, 4, true, 24)) +
         "  end\r\nend\r\n";
}

TEST(FmConvertButtonImage, GoldensThroughTheRealModule) {
  struct Case {
    const char* golden;
    std::string form;
    const char* cls;
    bool childImage;
    std::vector<QImage> pictures;  // what each PNG block must decode to, in order
  };
  // clang-format off
  const Case cases[] = {
      {"glyphs.bitbtn_child.txt", GlyphForm(), "TBitBtn", true,
       {GlyphFirstState(16), BottomLeftColourClear(Opaque(Picture(3)))}},
      {"glyphs.bitbtn.txt", GlyphForm(), "TBitBtn", false,
       {GlyphFirstState(16), BottomLeftColourClear(Opaque(Picture(3)))}},
      {"glyphs.speedbutton_child.txt", GlyphForm(), "TSpeedButton", true, {BottomLeftColourClear(SixteenColours())}},
      {"images.txt", ImageForm(), "TImage", false,
       {Opaque(Picture(4)), Picture(5), graphics::DecodePicture(Jpeg()).image}},
      {"imagelist.txt", ImageListForm(), "TImageList", false, {Picture(7), Picture(8), Picture(9)}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    PictureServices s;
    ExpectPictureGolden(
        c.form, [&](const std::string& form) { FM_ConvertButtonImage(s.services, form, c.cls, c.childImage); },
        c.golden, c.pictures);
    EXPECT_TRUE(s.messages.shown.empty()) << s.messages.shown[0].text;
    EXPECT_EQ(s.Log(), "");
  }
}

// An object with a child of its own is left as it is; a class without a
// picture line is no image class; a form without the class is not written.
TEST(FmConvertButtonImage, LeavesWhatItCannotTakeAsItIs) {
  const std::string withChild = "object Form1: TForm1\r\n  object BitBtn1: TBitBtn\r\n" +
                                BinaryLine(4, "Glyph.Data", GlyphValue(Picture(1))) +
                                "    object Label1: TLabel\r\n    end\r\n  end\r\nend\r\n";
  struct Case {
    const char* what;
    std::string form;
    const char* cls;
  };
  // clang-format off
  const Case cases[] = {
      {"object with a child", withChild, "TBitBtn"},
      {"class without a picture line", GlyphForm(), "TPanel"},
      {"class absent", GlyphForm(), "TImage"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureServices s;
    TempDir dir;
    const std::string form = dir / "Form.dfm";
    WriteFile(form, c.form);
    FM_ConvertButtonImage(s.services, form, c.cls, true);
    EXPECT_EQ(ReadFile(form), c.form);
    EXPECT_TRUE(s.messages.shown.empty());
  }
}

}  // namespace
}  // namespace vexa::engine
