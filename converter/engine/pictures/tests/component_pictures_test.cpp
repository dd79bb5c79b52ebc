// The pictures of components read from their object text and saved as the files the FM module reads.
#include "vexa/engine/component_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pictures_test_support.h"

namespace vexa::engine {
namespace {

using namespace picturetest;
using graphics::testing::Encoded;
using graphics::testing::SamePixels;
using testing::ReadFile;
using testing::TempDir;

std::string ObjectText(std::string_view cls, std::string_view property, const std::string& value) {
  return "object Image1: " + std::string(cls) + "\r\n  Left = 8\r\n  Hint = 'a picture'\r\n" +
         BinaryLine(2, property, value);
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each class's picture comes out as the picture file it holds, whatever its
// format, ready for the module to read by its content; a button glyph as a
// PNG of its first state without its transparent colour.
TEST(SaveComponentImages, WritesThePictureFileEachClassHolds) {
  const QImage image = Picture(1);
  const std::string bmp = Bmp24(image), png = Encoded(image, "PNG"), jpeg = Encoded(Opaque(image), "JPEG");
  // Two states on magenta: a blue bar in the first, the second all blue.
  QImage strip(8, 2, QImage::Format_RGB32);
  strip.fill(qRgb(255, 0, 255));
  for (int x = 4; x < 8; ++x) strip.setPixel(x, 0, qRgb(0, 0, 255));
  strip.setPixel(1, 0, qRgb(0, 0, 255));
  QImage firstState(4, 2, QImage::Format_ARGB32);
  firstState.fill(qRgba(0, 0, 0, 0));
  firstState.setPixel(1, 0, qRgb(0, 0, 255));
  QImage wholeGlyph = Opaque(image);
  wholeGlyph.setPixel(0, 15, qRgba(0, 0, 0, 0));  // the only pixel of the bottom-left colour
  struct Case {
    const char* cls;
    const char* property;
    std::string value;
    std::string file;  // empty: a PNG of `glyph`
    QImage glyph;
    const char* numGlyphs;
  };
  // clang-format off
  const Case cases[] = {
      {"TImage", "Picture.Data", PictureValue("TBitmap", bmp), bmp, {}, nullptr},
      {"TImage", "Picture.Data", PictureValue("TPngImage", png), png, {}, nullptr},
      {"TImage", "Picture.Data", PictureValue("TJPEGImage", jpeg), jpeg, {}, nullptr},
      {"TBitBtn", "Glyph.Data", GlyphValue(image), "", wholeGlyph, nullptr},
      {"TSpeedButton", "Glyph.Data", GlyphValue(strip), "", firstState, "2"},
      {"TBitBtn", "Glyph.Data", GlyphValue(strip), "", firstState, "2"},
      {"TPngBitBtn", "PngImage.Data", png, png, {}, nullptr},
      {"TAdvGlowButton", "Picture.Data", png, png, {}, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.value.substr(1, 10));
    TempDir dir;
    PictureServices s;
    std::string objectText = ObjectText(c.cls, c.property, c.value);
    if (c.numGlyphs) objectText += "  NumGlyphs = " + std::string(c.numGlyphs) + "\r\n";
    EXPECT_EQ(Save_ComponentImages(s.services, objectText, dir / "vexa_image", ".png", c.cls), 1);
    const std::string written = ReadFile(dir / "vexa_image.png");
    if (c.file.empty()) {
      const graphics::DecodedPicture decoded = graphics::DecodePicture(written);
      EXPECT_EQ(decoded.format, graphics::PictureFormat::Png);
      EXPECT_TRUE(SamePixels(decoded.image, c.glyph));
    } else {
      EXPECT_EQ(written, c.file);
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"vexa_image.png"}) << "the scratch file is gone";
    EXPECT_EQ(s.Log(), "");
  }
}

// An image list's packed bitmap gives one PNG per image, the mask turned into
// transparency.
TEST(SaveComponentImages, CutsAnImageListIntoPngsWithTheirMask) {
  const std::vector<QImage> images = {Picture(1), Picture(2), Picture(3)};
  const std::string stream = graphics::testing::BuildImageList(images, 16, 16, 4, true, 24);
  TempDir dir;
  PictureServices s;
  EXPECT_EQ(Save_ComponentImages(s.services, ObjectText("TImageList", "Bitmap", stream), dir / "vexa_image", ".png",
                                 "TImageList"),
            3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const graphics::DecodedPicture png =
        graphics::DecodePicture(ReadFile(dir / ("vexa_image_IL_B" + std::to_string(i) + ".png")));
    ASSERT_EQ(png.format, graphics::PictureFormat::Png);
    EXPECT_TRUE(SamePixels(png.image, images[i]));
  }
  EXPECT_EQ(Entries(dir.path()).size(), 3u);
}

// A picture that cannot be read is logged with the object line alone and the
// cause; an empty picture is no error; nothing is written either way.
TEST(SaveComponentImages, LogsWhatCannotBeReadByItsObjectLine) {
  struct Case {
    const char* what;
    const char* cls;
    std::string objectText;
    const char* cause;  // nullptr: no log line
  };
  // clang-format off
  const Case cases[] = {
      {"metafile", "TImage", ObjectText("TImage", "Picture.Data", PictureValue("TMetafile", graphics::testing::EmfHeader())),
       "metafile"},
      {"garbled bitmap", "TImage", ObjectText("TImage", "Picture.Data", PictureValue("TBitmap", "BM" + std::string(60, 'x'))),
       ""},
      {"cut image list", "TImageList", ObjectText("TImageList", "Bitmap", "IL\x01\x01"), "cut short"},
      // The PNG's faults show as a bitmap's do, though the module reads it.
      {"PNG header with a bad checksum", "TImage",
       ObjectText("TImage", "Picture.Data", PictureValue("TPngImage", graphics::testing::BuildPng({.badChecksum = true}))),
       "the PNG chunk IHDR is damaged (its checksum is wrong)"},
      {"PNG of bad compressed data", "TPngBitBtn",
       ObjectText("TPngBitBtn", "PngImage.Data", graphics::testing::BuildPng({}, "not deflate data")),
       "the PNG cannot be read"},
      {"JPEG of bad data", "TImage",
       ObjectText("TImage", "Picture.Data", PictureValue("TJPEGImage", std::string("\xFF\xD8\xFF\xE0garbage\xFF\xD9", 13))),
       "the JPEG cannot be read"},
      {"picture of another property", "TBitBtn", ObjectText("TBitBtn", "Picture.Data", GlyphValue(Picture(1))),
       "no Glyph.Data block"},
      {"empty picture", "TImage", ObjectText("TImage", "Picture.Data", PictureValue("TBitmap", "")), nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PictureServices s;
    EXPECT_EQ(Save_ComponentImages(s.services, c.objectText, dir / "vexa_image", ".png", c.cls), 0);
    EXPECT_TRUE(Entries(dir.path()).empty());
    if (!c.cause) {
      EXPECT_EQ(s.Log(), "");
      continue;
    }
    ASSERT_EQ(s.log.lines().size(), 1u);
    const std::string& line = s.log.lines()[0];
    EXPECT_TRUE(rtl::StartsWith(line, "     Error Importing Image : object Image1: " + std::string(c.cls) + " ("))
        << line;
    EXPECT_TRUE(rtl::EndsWith(line, ")")) << line;
    EXPECT_NE(line.find(c.cause), std::string::npos) << line;
  }
}

TEST(ComponentFromText, ReadsNameClassAndPictureOrSaysWhyNot) {
  auto component = ComponentFromText("object Glyph1: TSpeedButton\r\n  Glyph.Data = {0102}\r\nend\r\n");
  ASSERT_TRUE(component);
  EXPECT_EQ(component->name, "Glyph1");
  EXPECT_EQ(component->className, "TSpeedButton");
  const auto* glyph = streaming::FindProperty(component->properties, "Glyph.Data");
  ASSERT_TRUE(glyph);
  EXPECT_EQ(glyph->value.text, std::string("\x01\x02"));

  std::string error;
  EXPECT_FALSE(ComponentFromText("object Glyph1: TSpeedButton\r\n  Glyph.Data = {01\r\n", &error));
  EXPECT_TRUE(rtl::StartsWith(error, "line ")) << error;
}

}  // namespace
}  // namespace vexa::engine
