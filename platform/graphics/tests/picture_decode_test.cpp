// Decoding by content: every bitmap layout, the other formats, the size cap and bad data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/testing/picture_builders.h"

namespace vexa::graphics {
namespace {

using namespace testing;

struct BmpCase {
  const char* name;
  BmpLayout layout;
  std::vector<QRgb> colours;  // of the picture; also its palette at 8 bits and fewer
  bool qtReads = true;        // Qt's own bitmap reader serves as a second opinion
};

void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }

std::vector<BmpCase> BmpCases() {
  const auto primaries = PrimaryColours();
  // clang-format off
  return {
      {"1 bit",                {.bitCount = 1},                               GreyRamp(2)},
      {"4 bits",               {.bitCount = 4},                               GreyRamp(16)},
      {"8 bits",               {.bitCount = 8},                               GreyRamp(40)},
      {"8 bits run-length",    {.bitCount = 8, .compression = 1},             GreyRamp(5)},
      {"4 bits run-length",    {.bitCount = 4, .compression = 2},             GreyRamp(3)},
      // Qt's reader widens 5-bit channels by shifting (31 gives 248), not by scaling.
      {"16 bits 5-5-5",        {.bitCount = 16},                              primaries, false},
      {"16 bits 5-6-5 masks", {.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x1F, 0}}, primaries, false},
      {"24 bits",              {.bitCount = 24},                              GreyRamp(9)},
      {"24 bits top-down",     {.bitCount = 24, .topDown = true},             GreyRamp(9)},
      {"32 bits",              {.bitCount = 32},                              GreyRamp(9)},
      {"32 bits masks",        {.bitCount = 32, .compression = 3, .masks = {0xFF, 0xFF00, 0xFF0000, 0}}, GreyRamp(9)},
      {"8 bits core header",   {.bitCount = 8, .infoSize = 12},               GreyRamp(7)},
      {"24 bits core header",  {.bitCount = 24, .infoSize = 12},              GreyRamp(9)},
      {"32 bits V5 header",    {.bitCount = 32, .infoSize = 124},             GreyRamp(9)},
      {"8 bits no file header", {.bitCount = 8, .fileHeader = false},         GreyRamp(12), false},
      {"24 bits no file header", {.bitCount = 24, .fileHeader = false},       GreyRamp(9), false},
  };
  // clang-format on
}

class DecodeBmp : public ::testing::TestWithParam<BmpCase> {};

TEST_P(DecodeBmp, GivesThePixelsOfThePicture) {
  const BmpCase& c = GetParam();
  const QImage source = Pattern(c.colours);
  const std::string bytes = BuildBmp(source, c.layout, c.layout.bitCount <= 8 ? c.colours : std::vector<QRgb>{});
  const DecodedPicture got = DecodePicture(bytes);
  ASSERT_TRUE(got.ok()) << got.reason;
  EXPECT_EQ(got.format, PictureFormat::Bmp);
  EXPECT_FALSE(got.image.hasAlphaChannel());
  EXPECT_TRUE(SamePixels(got.image, source));
  if (c.qtReads) {
    const QImage qt = QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "BMP");
    ASSERT_FALSE(qt.isNull()) << "Qt's reader refuses the test bitmap";
    EXPECT_TRUE(SamePixels(got.image, qt.convertToFormat(QImage::Format_RGB32)));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DecodeBmp, ::testing::ValuesIn(BmpCases()), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

TEST(DecodeBmpAlpha, ThirtyTwoBitsKeepAlphaUnlessAllZero) {
  QImage source = Pattern(GreyRamp(9));
  for (int x = 0; x < source.width(); ++x) source.setPixel(x, 0, qRgba(x * 30, 10, 200, x * 35));
  BmpLayout withAlpha{.bitCount = 32, .storeAlpha = true};
  DecodedPicture got = DecodePicture(BuildBmp(source, withAlpha));
  ASSERT_TRUE(got.ok()) << got.reason;
  EXPECT_TRUE(got.image.hasAlphaChannel());
  EXPECT_TRUE(SamePixels(got.image, source));

  // Alpha through a mask of the V5 header.
  BmpLayout masked{.bitCount = 32, .compression = 3, .infoSize = 124, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
  got = DecodePicture(BuildBmp(source, masked));
  ASSERT_TRUE(got.ok()) << got.reason;
  EXPECT_TRUE(SamePixels(got.image, source));

  // Every alpha byte zero: an opaque picture, as 32-bit glyphs are written.
  BmpLayout zero{.bitCount = 32};
  got = DecodePicture(BuildBmp(source, zero));
  ASSERT_TRUE(got.ok()) << got.reason;
  EXPECT_FALSE(got.image.hasAlphaChannel());
  EXPECT_EQ(got.image.pixel(1, 0), qRgb(30, 10, 200));
}

TEST(DecodeOtherFormats, GiveThePixelsOfThePicture) {
  const std::vector<QRgb> four{qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(250, 250, 250)};
  const QImage source = Pattern(four);
  QImage withAlpha = source;
  withAlpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
  withAlpha.setPixel(6, 4, qRgba(20, 40, 60, 128));
  const std::string jpeg = Encoded(source, "JPEG");
  struct Case {
    const char* name;
    std::string bytes;
    PictureFormat format;
    QImage expected;
  };
  // clang-format off
  const Case cases[] = {
      {"PNG with alpha", Encoded(withAlpha, "PNG"), PictureFormat::Png, withAlpha},
      {"GIF", BuildGif(source, four), PictureFormat::Gif, source},
      {"ICO", Encoded(source, "ICO"), PictureFormat::Ico, source},
      // Lossy: the reference is the JPEG reader's own result.
      {"JPEG", jpeg, PictureFormat::Jpeg,
       QImage::fromData(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())))},
  };
  // clang-format on
  for (const Case& c : cases) {
    const DecodedPicture got = DecodePicture(c.bytes);
    ASSERT_TRUE(got.ok()) << c.name << ": " << got.reason;
    EXPECT_EQ(got.format, c.format) << c.name;
    EXPECT_TRUE(
        SamePixels(got.image.convertToFormat(QImage::Format_ARGB32), c.expected.convertToFormat(QImage::Format_ARGB32)))
        << c.name;
  }
}

// The test PNG with one byte of its image data changed, its checksum kept.
std::string DamagedIdat(std::string png) {
  png[8 + 25 + 8] ^= 0x10;
  return png;
}

std::string PngWithoutIdat() {
  const std::string png = BuildPng({});
  const std::size_t idat = 8 + 25;
  const std::size_t idatLength = 12 + (static_cast<unsigned char>(png[idat + 3]) | (static_cast<unsigned char>(png[idat + 2]) << 8));
  return png.substr(0, idat) + png.substr(idat + idatLength);
}

TEST(DecodeRefusals, NameTheCause) {
  const QImage source = Pattern(GreyRamp(9));
  const std::string bmp = BuildBmp(source, {});
  const std::string png = Encoded(source, "PNG");
  std::string wideBmp = bmp;
  wideBmp.replace(18, 4, std::string("\x00\x00\x01\x00", 4));  // 65536 pixels wide
  std::string zeroPlanes = bmp;
  zeroPlanes[26] = 0;
  struct Case {
    const char* name;
    std::string bytes;
    PictureLimits limits;
    const char* reason;
  };
  PictureLimits small;
  small.maxSide = 6;
  PictureLimits fewBytes;
  fewBytes.maxPixelBytes = 7 * 5 * 4 - 1;
  PictureLimits shortFile;
  shortFile.maxFileBytes = 100;
  // clang-format off
  const Case cases[] = {
      {"empty",                        "",                            {},        "no picture data"},
      {"garbage",                      "\x13\x37garbage",             {},        "no known picture format"},
      {"EMF",                          EmfHeader(),                   {},        "EMF metafiles are not converted"},
      {"WMF",                          WmfPlaceable(),                {},        "WMF metafiles are not converted"},
      {"bitmap cut in its header",     bmp.substr(0, 30),             {},        "header is cut short"},
      {"bitmap cut in its rows",       bmp.substr(0, bmp.size() - 9), {},        "pixel rows are cut short"},
      {"bitmap without a plane",       zeroPlanes,                    {},        "one colour plane"},
      {"bitmap wider than its data",   wideBmp,                       {},        "cut short"},
      {"bitmap over the side cap",     bmp,                           small,     "at most 6 a side"},
      {"bitmap over the byte cap",     bmp,                           fewBytes,  "too large"},
      {"PNG over the side cap",        png,                           small,     "at most 6 a side"},
      {"PNG with a broken chunk",      png.substr(0, 40) + std::string(20, 'x') + png.substr(60), {}, "PNG"},
      {"PNG header with a bad checksum", BuildPng({.badChecksum = true}), {}, "PNG chunk IHDR is damaged (its checksum is wrong)"},
      {"PNG of no width",              BuildPng({.width = 0}),        {},        "PNG header is damaged: a picture of 0 x 2 pixels"},
      {"PNG of no height",             BuildPng({.height = 0}),       {},        "a picture of 2 x 0 pixels"},
      {"PNG of an unknown colour type", BuildPng({.colourType = 5}),  {},        "unknown colour type 5"},
      {"PNG of an unknown bit depth",  BuildPng({.bitDepth = 3}),     {},        "bit depth 3 does not exist for colour type 2"},
      {"PNG of a depth its type lacks", BuildPng({.bitDepth = 4, .colourType = 6}), {}, "bit depth 4 does not exist for colour type 6"},
      {"PNG of bad compressed data",   BuildPng({}, "not deflate data"), {},     "the PNG cannot be read"},
      {"PNG whose image data is damaged", DamagedIdat(BuildPng({})),  {},        "PNG chunk IDAT is damaged"},
      {"PNG without image data",       PngWithoutIdat(),              {},        "the PNG holds no image data"},
      {"PNG cut in a chunk",           BuildPng({}).substr(0, 50),    {},        "the PNG is cut short in its chunk IDAT"},
      {"file over the file cap",       bmp,                           shortFile, "picture file is too large"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const DecodedPicture got = DecodePicture(c.bytes, c.limits);
    EXPECT_FALSE(got.ok()) << c.name;
    EXPECT_NE(got.reason.find(c.reason), std::string::npos) << c.name << " gave: " << got.reason;
  }
}

TEST(DecodePng, AWellFormedPngOfTheBuilderDecodes) {
  const DecodedPicture got = DecodePicture(BuildPng({}));
  ASSERT_TRUE(got.ok()) << got.reason;
  QImage expected(2, 2, QImage::Format_ARGB32);
  expected.setPixel(0, 0, qRgb(255, 0, 0));
  expected.setPixel(1, 0, qRgb(0, 255, 0));
  expected.setPixel(0, 1, qRgb(0, 0, 255));
  expected.setPixel(1, 1, qRgb(255, 255, 255));
  EXPECT_TRUE(SamePixels(got.image, expected));
}

// Every format a decoder gives comes back with the same pixels; channels of
// more than 8 bits keep every bit.
TEST(EncodePng, EveryFormatKeepsItsPixels) {
  QImage source = Pattern(GreyRamp(9));
  source.setPixel(2, 2, qRgba(1, 2, 3, 0));
  source.setPixel(3, 2, qRgba(100, 150, 200, 77));
  QImage grey(5, 3, QImage::Format_Grayscale8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) grey.setPixel(x, y, qRgb(40 * x + y, 40 * x + y, 40 * x + y));
  for (const QImage::Format format :
       {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Indexed8,
        QImage::Format_Mono, QImage::Format_RGBA8888, QImage::Format_ARGB32_Premultiplied}) {
    SCOPED_TRACE(format);
    const QImage image = source.convertToFormat(format);
    const DecodedPicture back = DecodePicture(EncodePng(image));
    ASSERT_TRUE(back.ok()) << back.reason;
    EXPECT_TRUE(SamePixels(back.image, image));
  }
  const DecodedPicture backGrey = DecodePicture(EncodePng(grey));
  ASSERT_TRUE(backGrey.ok());
  EXPECT_TRUE(SamePixels(backGrey.image, grey));

  QImage deep(3, 2, QImage::Format_RGBA64);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) deep.setPixelColor(x, y, QColor::fromRgba64(0x1234 * (x + 1), 0x0101 * y, 0xFFFE, 0xABCD));
  const DecodedPicture backDeep = DecodePicture(EncodePng(deep));
  ASSERT_TRUE(backDeep.ok()) << backDeep.reason;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(backDeep.image.pixelColor(x, y).rgba64(), deep.pixelColor(x, y).rgba64());
}

TEST(EncodePng, DecodesToTheSamePixels) {
  QImage source = Pattern(GreyRamp(9));
  source.setPixel(2, 2, qRgba(1, 2, 3, 0));
  source.setPixel(3, 2, qRgba(100, 150, 200, 77));
  const std::string png = EncodePng(source);
  ASSERT_FALSE(png.empty());
  const DecodedPicture back = DecodePicture(png);
  ASSERT_TRUE(back.ok()) << back.reason;
  EXPECT_TRUE(SamePixels(back.image.convertToFormat(QImage::Format_ARGB32), source));
  EXPECT_TRUE(EncodePng(QImage()).empty());
}

}  // namespace
}  // namespace vexa::graphics
