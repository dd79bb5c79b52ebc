// Image-list streams cut into images with their transparency; PNG image lists.
#include "vexa/graphics/image_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexa/graphics/hex_block.h"
#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/streaming/object_text.h"

namespace vexa::graphics {
namespace {

using namespace testing;

std::string FixturePath(const std::string& name) {
  return std::string(VEXA_SOURCE_DIR) + "/platform/graphics/tests/fixtures/" + name;
}

// A small picture with some fully transparent and some half transparent pixels.
QImage Icon(QRgb colour, int size, bool halfAlpha) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(colour);
  for (int i = 0; i < size; ++i) img.setPixel(i, size - 1 - i, qRgba(0, 0, 0, 0));
  if (halfAlpha) img.setPixel(1, 0, qRgba(qRed(colour), qGreen(colour), qBlue(colour), 99));
  return img;
}

// The fixture holds a list as a form stores it: three 16 x 16 images (red,
// green, blue) in a 24-bit bitmap of four columns, with a mask that makes
// each top-left 4 x 4 corner and the blue image's diagonal transparent.
TEST(ImageListStream, FormValueGivesItsImagesWithTheMaskAsAlpha) {
  const auto parsed = streaming::ParseObjectTextFile(FixturePath("imagelist_3x16_masked.dfm"));
  ASSERT_TRUE(parsed.ok()) << parsed.error->message;
  const auto* bitmap = streaming::FindProperty(parsed.root.properties, "Bitmap");
  ASSERT_NE(bitmap, nullptr);
  const ImageListImages list = ReadImageList(bitmap->value.text);
  ASSERT_TRUE(list.ok()) << list.reason;
  EXPECT_EQ(list.width, 16);
  EXPECT_EQ(list.height, 16);
  ASSERT_EQ(list.images.size(), 3u);
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    QImage expected(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool clear = (x < 4 && y < 4) || (i == 2 && x == y);
        expected.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : colours[i]);
      }
    EXPECT_TRUE(SamePixels(list.images[i], expected)) << "image " << i;
    // The PNG written for the image keeps the transparency.
    const DecodedPicture png = DecodePicture(EncodePng(list.images[i]));
    ASSERT_TRUE(png.ok()) << png.reason;
    EXPECT_TRUE(SamePixels(png.image.convertToFormat(QImage::Format_ARGB32), expected)) << "PNG of image " << i;
  }
}

struct ListCase {
  const char* name;
  int count;
  int capacity;
  bool masked;
  int bitCount;
  bool halfAlpha;  // images carry partial alpha (32 bits only)
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ImageListLayouts : public ::testing::TestWithParam<ListCase> {};

TEST_P(ImageListLayouts, GiveEachImageInOrder) {
  const ListCase& c = GetParam();
  std::vector<QImage> icons;
  for (int i = 0; i < c.count; ++i) icons.push_back(Icon(qRgb(40 * i, 255 - 30 * i, 90), 8, c.halfAlpha));
  const ImageListImages list = ReadImageList(BuildImageList(icons, 8, 8, c.capacity, c.masked, c.bitCount));
  ASSERT_TRUE(list.ok()) << list.reason;
  ASSERT_EQ(list.images.size(), icons.size());
  for (int i = 0; i < c.count; ++i) {
    QImage expected = icons[i];
    if (!c.masked && c.bitCount != 32) {  // nothing says what is transparent: all opaque, black where clear
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          if (qAlpha(expected.pixel(x, y)) == 0) expected.setPixel(x, y, qRgb(0, 0, 0));
    }
    EXPECT_TRUE(SamePixels(list.images[i], expected)) << "image " << i;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Streams, ImageListLayouts, ::testing::Values(
    ListCase{"masked_24_bits",            3, 4,  true,  24, false},
    ListCase{"two_rows_of_images",        6, 8,  true,  24, false},
    ListCase{"unmasked_24_bits_opaque",   2, 4,  false, 24, false},
    ListCase{"alpha_32_bits_with_mask",   3, 4,  true,  32, true},
    ListCase{"alpha_32_bits_no_mask",     5, 8,  false, 32, true},
    ListCase{"no_images",                 0, 4,  true,  24, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A 32-bit list holds images drawn with alpha beside images whose alpha bytes
// are all zero: each image takes its own alpha when it has any, else the
// mask, else it is opaque.
TEST(ImageListStream, AlphaOrMaskIsDecidedPerImage) {
  const std::vector<QImage> icons{Icon(qRgb(255, 0, 0), 8, true), Icon(qRgb(0, 160, 0), 8, false),
                                  Icon(qRgb(0, 0, 255), 8, true), Icon(qRgb(200, 200, 0), 8, false)};
  auto opaque = [](QImage image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, image.pixel(x, y) | 0xFF000000u);
    return image;
  };
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked ? "masked" : "without a mask");
    const ImageListImages list = ReadImageList(BuildImageList(icons, 8, 8, 4, masked, 32, {1, 3}));
    ASSERT_TRUE(list.ok()) << list.reason;
    ASSERT_EQ(list.images.size(), 4u);
    EXPECT_TRUE(SamePixels(list.images[0], icons[0]));
    EXPECT_TRUE(SamePixels(list.images[2], icons[2]));
    // Without a mask nothing says what is clear: the builder leaves black there.
    for (const std::size_t i : {1u, 3u})
      EXPECT_TRUE(SamePixels(list.images[i], masked ? icons[i] : opaque(icons[i]))) << "image " << i;
  }
}

TEST(ImageListStream, RefusalsNameTheCause) {
  const std::vector<QImage> icons{Icon(qRgb(255, 0, 0), 8, false), Icon(qRgb(0, 0, 255), 8, false)};
  const std::string good = BuildImageList(icons, 8, 8, 4, true, 24);
  std::string moreThanFit = good;
  moreThanFit[4] = 9;  // nine images in a bitmap of four
  std::string noPixels = good;
  noPixels[10] = 0;  // images 0 pixels wide
  std::string unmasked = BuildImageList(icons, 8, 8, 4, false, 24);
  unmasked[18] = 0x19;  // says masked, holds no mask
  PictureLimits small;
  small.maxSide = 4;
  struct Case {
    const char* name;
    std::string stream;
    PictureLimits limits;
    const char* reason;
  };
  // clang-format off
  const Case cases[] = {
      {"short header",        good.substr(0, 20),              {},    "header is cut short"},
      {"not a list",          "XL" + good.substr(2),           {},    "does not begin with \"IL\""},
      {"more images than fit", moreThanFit,                    {},    "holds fewer than 9 images of 8 x 8"},
      {"images of no pixels", noPixels,                        {},    "no pixels"},
      {"mask missing",        unmasked,                        {},    "the mask bitmap: it is missing"},
      {"bitmap cut short",    good.substr(0, 28 + 100),        {},    "the image bitmap: "},
      {"mask cut short",      good.substr(0, good.size() - 10), {},   "the mask bitmap: "},
      {"over the size cap",   good,                            small, "at most 4 a side"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ImageListImages got = ReadImageList(c.stream, c.limits);
    EXPECT_FALSE(got.ok()) << c.name;
    EXPECT_TRUE(got.images.empty()) << c.name;
    EXPECT_NE(got.reason.find(c.reason), std::string::npos) << c.name << " gave: " << got.reason;
  }
}

TEST(PngImageList, ItemsGiveTheirNamesAndPictures) {
  const QImage red = Icon(qRgb(255, 0, 0), 6, true);
  const std::string png = EncodePng(red);
  const std::string text =
      "object PngImageList1: TPngImageList\r\n"
      "  PngImages = <\r\n"
      "    item\r\n"
      "      Background = clWindow\r\n"
      "      Name = 'Open'\r\n"
      "      PngImage.Data = " +
      HexBlockText(png, 6) +
      "\r\n"
      "    end\r\n"
      "    item\r\n"
      "      Name = 'NoPicture'\r\n"
      "    end\r\n"
      "    item\r\n"
      "      PngImage.Data = {0102}\r\n"
      "    end>\r\n"
      "  Left = 8\r\n"
      "end\r\n";
  const auto parsed = streaming::ParseObjectText(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error->message;
  const auto pictures = PngImageListPictures(parsed.root);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].name, "Open");
  ASSERT_TRUE(pictures[0].picture.ok()) << pictures[0].picture.reason;
  const DecodedPicture decoded = DecodePicture(pictures[0].picture.bytes);
  ASSERT_TRUE(decoded.ok());
  EXPECT_TRUE(SamePixels(decoded.image.convertToFormat(QImage::Format_ARGB32), red));
  EXPECT_EQ(pictures[1].name, "NoPicture");
  EXPECT_EQ(pictures[1].picture.status, PictureStatus::Empty);
  EXPECT_EQ(pictures[2].name, "");
  EXPECT_EQ(pictures[2].picture.status, PictureStatus::Invalid);
}

}  // namespace
}  // namespace vexa::graphics
