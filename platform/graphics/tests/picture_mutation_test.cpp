// Seeded mutations of valid pictures and image lists: every reader gives a result or a reason, never a crash.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <random>
#include <string>
#include <vector>

#include "vexa/graphics/image_list.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/picture_data.h"
#include "vexa/graphics/testing/picture_builders.h"

namespace vexa::graphics {
namespace {

using namespace testing;

std::vector<std::string> Seeds() {
  const QImage image = Pattern(GreyRamp(12));
  const auto ramp16 = GreyRamp(16);
  const QImage image16 = Pattern(ramp16);
  std::vector<std::string> seeds;
  seeds.push_back(BuildBmp(image, {.bitCount = 24}));
  seeds.push_back(BuildBmp(image16, {.bitCount = 8, .compression = 1}, ramp16));
  seeds.push_back(BuildBmp(image16, {.bitCount = 4, .compression = 2}, ramp16));
  seeds.push_back(BuildBmp(image16, {.bitCount = 4, .infoSize = 12}, ramp16));
  seeds.push_back(BuildBmp(image, {.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x1F, 0}}));
  seeds.push_back(BuildBmp(image, {.bitCount = 32, .infoSize = 124, .storeAlpha = true}));
  seeds.push_back(BuildBmp(image16, {.bitCount = 8, .fileHeader = false}, ramp16));
  seeds.push_back(Encoded(image, "PNG"));
  seeds.push_back(Encoded(image, "JPEG"));
  seeds.push_back(Encoded(image, "ICO"));
  const std::vector<QRgb> four(ramp16.begin(), ramp16.begin() + 4);
  seeds.push_back(BuildGif(Pattern(four), four));
  const std::string il = BuildImageList({image.copy(0, 0, 4, 4), image.copy(2, 1, 4, 4)}, 4, 4, 4, true, 24);
  seeds.push_back(il);
  std::string prefixed = "\x07TBitmap";
  Put32(prefixed, static_cast<std::uint32_t>(seeds[0].size()));
  seeds.push_back(prefixed + seeds[0]);
  return seeds;
}

std::string Mutate(std::string s, std::mt19937& rng) {
  auto pick = [&](std::size_t n) {
    return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits && !s.empty(); ++e) {
    switch (pick(6)) {
      case 0:
        s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
        break;
      case 1:
        s[pick(s.size())] = static_cast<char>(pick(256));
        break;
      case 2:
        s.resize(pick(s.size()));
        break;
      case 3: {  // a 32-bit field set to an extreme in the headers
        static const std::uint32_t kExtremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x10000};
        const std::size_t at = pick(std::min<std::size_t>(s.size(), 120));
        std::string v;
        Put32(v, kExtremes[pick(std::size(kExtremes))]);
        s.replace(at, std::min<std::size_t>(4, s.size() - at), v);
        break;
      }
      case 4: {  // a slice repeated
        const std::size_t at = pick(s.size()), n = pick(std::min<std::size_t>(64, s.size() - at) + 1);
        s.insert(at, s.substr(at, n));
        break;
      }
      default:
        s.insert(pick(s.size()), std::string(1 + pick(8), static_cast<char>(pick(256))));
        break;
    }
  }
  return s;
}

TEST(PictureMutations, EveryReaderGivesAResultOrAReason) {
  // The decoders of bad data complain through Qt's warnings; only results matter here.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  PictureLimits limits;
  limits.maxSide = 1024;
  limits.maxPixelBytes = 4 << 20;
  std::mt19937 rng(20240611);
  const std::vector<std::string> seeds = Seeds();
  int decoded = 0, refused = 0;
  for (int round = 0; round < 40; ++round) {
    for (const std::string& seed : seeds) {
      const std::string bytes = Mutate(seed, rng);
      SCOPED_TRACE(::testing::Message() << "round " << round << ", " << bytes.size() << " bytes");

      const PictureData data = ExtractPictureData(bytes);
      if (data.ok()) {
        EXPECT_FALSE(data.bytes.empty());
      } else {
        EXPECT_FALSE(data.reason.empty());
      }

      const DecodedPicture picture = DecodePicture(bytes, limits);
      if (picture.ok()) {
        ++decoded;
        EXPECT_LE(picture.image.width(), limits.maxSide);
        EXPECT_LE(picture.image.height(), limits.maxSide);
      } else {
        ++refused;
        EXPECT_FALSE(picture.reason.empty());
      }

      const ImageListImages list = ReadImageList(bytes, limits);
      if (list.ok()) {
        for (const QImage& image : list.images) EXPECT_EQ(image.size(), QSize(list.width, list.height));
      } else {
        EXPECT_TRUE(list.images.empty());
      }
    }
  }
  qInstallMessageHandler(previous);
  // Both outcomes occur, so the mutations reach past the first checks.
  EXPECT_GT(decoded, 20);
  EXPECT_GT(refused, 20);
}

}  // namespace
}  // namespace vexa::graphics
