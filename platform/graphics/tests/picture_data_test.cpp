// Picture values of forms: prefixes and lengths unwrapped, formats told, bad data refused; hex blocks.
#include "vexa/graphics/picture_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vexa/graphics/hex_block.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/shared_data.h"

namespace vexa::graphics {
namespace {

using namespace testing;

// The class-name prefix of a picture value.
std::string Cls(const std::string& className) { return static_cast<char>(className.size()) + className; }
std::string Length(std::size_t n) {
  std::string s;
  Put32(s, static_cast<std::uint32_t>(n));
  return s;
}
// The bytes behind their 32-bit length.
std::string Sized(const std::string& bytes) { return Length(bytes.size()) + bytes; }

struct ExtractCase {
  std::string name;
  std::string value;
  PictureStatus status;
  PictureFormat format;
  std::string className;
  std::string bytes;   // Picture: the file expected back
  std::string reason;  // otherwise: a part of the reason
};

void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

std::vector<ExtractCase> ExtractCases() {
  const QImage image = Pattern(PrimaryColours());
  const std::string bmp = BuildBmp(image, {});
  BmpLayout headerless;
  headerless.fileHeader = false;
  const std::string dib = BuildBmp(image, headerless);
  const std::string png = Encoded(image, "PNG");
  const std::string jpeg = Encoded(image, "JPEG");
  const std::string ico = Encoded(image, "ICO");
  const std::string gif = BuildGif(Pattern({qRgb(255, 0, 0), qRgb(0, 0, 255)}), {qRgb(255, 0, 0), qRgb(0, 0, 255)});
  // A glyph of exactly 65536 bytes: its length field reads 00 00 01 00, the magic of an icon.
  BmpLayout core;
  core.infoSize = 12;
  core.bitCount = 1;
  const std::vector<QRgb> two{qRgb(0, 0, 0), qRgb(255, 255, 255)};
  const std::string bmp64k = BuildBmp(Pattern(two, 8, 16376), core, two);
  std::string badDepth = bmp;
  badDepth[28] = 7;

  using S = PictureStatus;
  using F = PictureFormat;
  // clang-format off
  return {
      {"TBitmap with its length",       Cls("TBitmap") + Sized(bmp),
          S::Picture, F::Bmp, "TBitmap", bmp, ""},
      {"glyph stream: length and bitmap", Sized(bmp),
          S::Picture, F::Bmp, "", bmp, ""},
      {"bare bitmap",                   bmp,
          S::Picture, F::Bmp, "", bmp, ""},
      {"bitmap without file header",    Sized(dib),
          S::Picture, F::Bmp, "", bmp, ""},
      {"glyph of 65536 bytes",          Sized(bmp64k),
          S::Picture, F::Bmp, "", bmp64k, ""},
      {"length shorter than the rest",  Sized(bmp) + "tail",
          S::Picture, F::Bmp, "", bmp, ""},
      {"TPngImage",                     Cls("TPngImage") + png,
          S::Picture, F::Png, "TPngImage", png, ""},
      {"TPNGObject with its length",    Cls("TPNGObject") + Sized(png),
          S::Picture, F::Png, "TPNGObject", png, ""},
      {"TdxPNGImage",                   Cls("TdxPNGImage") + png,
          S::Picture, F::Png, "TdxPNGImage", png, ""},
      {"PngImage.Data: bare PNG",       png,
          S::Picture, F::Png, "", png, ""},
      {"TJPEGImage",                    Cls("TJPEGImage") + Sized(jpeg),
          S::Picture, F::Jpeg, "TJPEGImage", jpeg, ""},
      {"TGIFImage",                     Cls("TGIFImage") + gif,
          S::Picture, F::Gif, "TGIFImage", gif, ""},
      {"TIcon",                         Cls("TIcon") + ico,
          S::Picture, F::Ico, "TIcon", ico, ""},
      {"EMF metafile",                  Cls("TMetafile") + Sized(EmfHeader()),
          S::Skipped, F::Emf, "TMetafile", "", "EMF metafiles are not converted"},
      {"WMF metafile",                  Cls("TMetafile") + WmfPlaceable(),
          S::Skipped, F::Wmf, "TMetafile", "", "WMF metafiles are not converted"},
      {"empty value",                   "",
          S::Empty, F::Unknown, "", "", "no picture data"},
      {"class name alone",              Cls("TBitmap"),
          S::Empty, F::Unknown, "TBitmap", "", "the TBitmap holds no picture"},
      {"TBitmap of length 0",           Cls("TBitmap") + Sized(""),
          S::Empty, F::Unknown, "TBitmap", "", "the TBitmap holds no picture"},
      {"length beyond the data",        Cls("TBitmap") + Length(bmp.size() + 10) + bmp,
          S::Invalid, F::Unknown, "TBitmap", "", "its length says"},
      {"bitmap rows cut short",         Sized(bmp.substr(0, bmp.size() - 20)),
          S::Invalid, F::Unknown, "", "", "pixel rows are cut short"},
      {"PNG cut short",                 Cls("TPngImage") + png.substr(0, png.size() - 20),
          S::Invalid, F::Unknown, "TPngImage", "", "the PNG is cut short"},
      {"JPEG cut short",                jpeg.substr(0, jpeg.size() / 2),
          S::Invalid, F::Unknown, "", "", "end-of-image"},
      {"icon directory beyond the data",Cls("TIcon") + ico.substr(0, 30),
          S::Invalid, F::Unknown, "TIcon", "", "icon image 0"},
      {"bitmap of 7 bits a pixel",      badDepth,
          S::Invalid, F::Unknown, "", "", "depth of 7 bits"},
      {"unknown graphic class",         Cls("TdxSmartImage") + "\x01\x02\x03\x04\x05",
          S::Invalid, F::Unknown, "TdxSmartImage", "", "begins 01 02 03 04"},
      {"text",                          "not a picture at all",
          S::Invalid, F::Unknown, "", "", "no known picture format"},
  };
  // clang-format on
}

class Extract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(Extract, GivesThePictureFileOrTheReason) {
  const ExtractCase& c = GetParam();
  const PictureData got = ExtractPictureData(c.value);
  EXPECT_EQ(got.status, c.status) << got.reason;
  EXPECT_EQ(got.className, c.className);
  if (c.status == PictureStatus::Picture || c.status == PictureStatus::Skipped) {
    EXPECT_EQ(got.format, c.format);
  }
  if (c.status == PictureStatus::Picture) {
    EXPECT_TRUE(got.bytes == c.bytes) << "bytes differ: " << got.bytes.size() << " against " << c.bytes.size();
  } else {
    EXPECT_TRUE(got.bytes.empty());
    EXPECT_NE(got.reason.find(c.reason), std::string::npos) << got.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, Extract, ::testing::ValuesIn(ExtractCases()), [](const auto& info) {
  std::string n;
  for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
});

// A TPngImage as a real form stores it: the picture value read out of the
// form text decodes to the size its header gives.
TEST(ExtractFromForm, RealFormPictureDecodes) {
  const std::string path = vexa::testing::SharedPath("corpus/heidisql/about.dfm");
  VEXA_REQUIRE_SHARED(path);
  const auto parsed = streaming::ParseObjectTextFile(path);
  ASSERT_TRUE(parsed.ok()) << parsed.error->message;
  const streaming::Property* data = nullptr;
  std::vector<const streaming::ObjectNode*> todo{&parsed.root};
  while (!todo.empty() && !data) {
    const auto* node = todo.back();
    todo.pop_back();
    data = streaming::FindProperty(node->properties, "Picture.Data");
    for (const auto& child : node->children) todo.push_back(&child);
  }
  ASSERT_NE(data, nullptr);
  const PictureData picture = ExtractPictureData(data->value.text);
  ASSERT_TRUE(picture.ok()) << picture.reason;
  EXPECT_EQ(picture.className, "TPngImage");
  EXPECT_EQ(picture.format, PictureFormat::Png);
  const DecodedPicture decoded = DecodePicture(picture.bytes);
  ASSERT_TRUE(decoded.ok()) << decoded.reason;
  EXPECT_EQ(decoded.image.size(), QSize(90, 90));
}

TEST(HexBlock, BytesAndBackInTheWritersLayout) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += static_cast<char>(i * 7);
  const std::string text = HexBlockText(bytes, 4);
  EXPECT_EQ(text,
            "{\r\n"
            "      00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\r\n"
            "      E0E7EEF5FC030A11}");
  EXPECT_EQ(HexBlockBytes(text), bytes);
  EXPECT_EQ(HexBlockText("\x0A\x0B", 2), "{0A0B}");
  EXPECT_EQ(HexBlockBytes("{ 0a 0B\n 0c }\r\n"), std::string("\x0A\x0B\x0C"));
  EXPECT_EQ(HexBlockBytes("{}"), std::string());
}

TEST(HexBlock, RefusesWhatIsNotOneBlock) {
  struct Bad {
    const char* block;
    const char* error;
  };
  // clang-format off
  const Bad cases[] = {
      {"0A0B",                "line 1: a binary value begins with '{'"},
      {"{0A0}",               "odd number of hex digits"},
      {"{\n  0A\n  0G}",      "line 3: bad character"},
      {"{0A0B",               "not closed by '}'"},
      {"{0A}\n  Tag = {0B}",  "more than one binary value"},
  };
  // clang-format on
  for (const Bad& c : cases) {
    std::string error;
    EXPECT_FALSE(HexBlockBytes(c.block, &error)) << c.block;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.block << " gave: " << error;
  }
}

}  // namespace
}  // namespace vexa::graphics
