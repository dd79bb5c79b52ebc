// The built Vexa_FM_addon run as a process: answer goldens, the pixels of every PNG, the exchange files.
//
// Goldens hold the answers with each PNG data block replaced by one line
// naming the picture's size: the PNG bytes depend on the compressor, the
// pixels they decode to are compared with the input instead. Run with
// VEXA_UPDATE_GOLDENS=1 to rewrite the goldens after a reviewed change.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vexa/fm_module/testing/run_module.h"
#include "vexa/graphics/hex_block.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/golden.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::fm_module {
namespace {

namespace fs = std::filesystem;
using vexa::graphics::testing::Encoded;
using vexa::graphics::testing::SamePixels;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

const std::string kProgram = std::string(VEXA_BIN_DIR) + "/Vexa_FM_addon";
const std::string kGoldens = std::string(VEXA_SOURCE_DIR) + "/fm_module/tests/fixtures/";

std::string Png(const QImage& image) { return graphics::EncodePng(image); }

// A 16 x 16 picture with a gradient, a transparent corner and a half
// transparent pixel (dropped by formats without alpha).
QImage Picture(int seed) {
  QImage img(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.setPixel(x, y, qRgb((x * 16 + seed) & 255, y * 16, (x * y + seed * 3) & 255));
  for (int i = 0; i < 3; ++i) img.setPixel(i, 0, qRgba(0, 0, 0, 0));
  img.setPixel(5, 5, qRgba(200, 100, 50, 128));
  return img;
}

QImage Opaque(QImage img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, img.pixel(x, y) | 0xFF000000u);
  return img;
}

// A 24-bit bitmap file, as the converter writes button glyphs.
std::string Bmp24(const QImage& image) {
  QImage rgb = Opaque(image).convertToFormat(QImage::Format_RGB888);
  return Encoded(rgb, "BMP");
}

struct Normalized {
  std::string text;            // LF line ends, each PNG block as one line
  std::vector<QImage> images;  // the PNG blocks decoded, in order
};

// Checks the answer's layout (CR LF after every line; hex lines of 64 digits
// but the last, all at one indent, "}" after the last digit) and replaces
// each PNG block's data lines by "<PNG w x h>}".
Normalized Normalize(const std::string& answer) {
  Normalized out;
  EXPECT_TRUE(answer.empty() || answer.ends_with("\r\n")) << "the answer's last line has no CR LF";
  const rtl::StringList lines = rtl::SplitLines(answer);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find('\n'), std::string::npos);
    EXPECT_EQ(lines[i].find('\r'), std::string::npos) << "line " << i + 1 << " ends with a lone CR";
    out.text += lines[i] + "\n";
    if (!lines[i].ends_with("PNG = {")) continue;
    std::string block = "{";
    std::size_t indent = std::string::npos;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      const std::string& l = lines[j];
      const std::size_t at = l.find_first_not_of(' ');
      if (indent == std::string::npos) indent = at;
      EXPECT_EQ(at, indent) << "hex line " << j + 1 << " is indented differently";
      const bool last = l.ends_with("}");
      const std::size_t digits = l.size() - at - (last ? 1 : 0);
      if (!last) {
        EXPECT_EQ(digits, 64u) << "hex line " << j + 1;
      }
      block += l.substr(at, digits);
      if (last) break;
    }
    const auto bytes = graphics::HexBlockBytes(block + "}");
    EXPECT_TRUE(bytes.has_value()) << "PNG block at line " << i + 1;
    const graphics::DecodedPicture png = graphics::DecodePicture(bytes.value_or(""));
    EXPECT_EQ(png.format, graphics::PictureFormat::Png);
    EXPECT_TRUE(png.ok()) << png.reason;
    out.images.push_back(png.image);
    out.text += std::string(indent == std::string::npos ? 0 : indent, ' ') + "<PNG " +
                std::to_string(png.image.width()) + " x " + std::to_string(png.image.height()) + ">}\n";
    i = j;
  }
  return out;
}

void ExpectGolden(const std::string& actual, const std::string& name) {
  vexa::testing::ExpectGolden(actual, kGoldens + name);
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FmModuleProgram : public ::testing::Test {
 protected:
  testing::ModuleRun Run(const std::vector<std::string>& args) {
    return testing::RunModule(kProgram, args, dir.path());
  }
  std::string Answer() const { return ReadFile(dir / "vexa_image.txt"); }
  // The answer is complete: renamed into place, nothing temporary left.
  void ExpectAnswered(const testing::ModuleRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::exists(dir / "vexa_image.txt"));
    EXPECT_FALSE(fs::exists(dir / "vexa_image.txt_temp"));
  }
  TempDir dir;
};

struct ConvertCase {
  const char* name;
  std::string input;  // empty: no picture file
  QImage expected;    // null: no PNG block
  const char* golden;
  const char* message;  // a part of what goes to standard error, or ""
};

TEST_F(FmModuleProgram, ConvertAnswersWithThePngBlockOfThePicture) {
  const QImage picture = Picture(1);
  const std::string jpeg = Encoded(Opaque(picture), "JPEG");
  // clang-format off
  const ConvertCase cases[] = {
      {"PNG",        Png(picture),   picture,          "convert_png.txt",        ""},
      {"BMP glyph",  Bmp24(picture), Opaque(picture),  "convert_bmp_glyph.txt",  ""},
      {"JPEG",       jpeg,           QImage::fromData(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size()))),
                                                       "convert_jpeg.txt",       ""},
      {"missing",    "",             QImage(),         "convert_missing.txt",    ""},
      {"unloadable", "GIF89a but not really a picture", QImage(), "convert_unloadable.txt",
                                                       "vexa_image.png: the GIF cannot be read"},
  };
  // clang-format on
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "vexa_image.txt");
    fs::remove(dir / "vexa_image.png");
    if (!c.input.empty()) WriteFile(dir / "vexa_image.png", c.input);
    const testing::ModuleRun run = Run({"/convert"});
    ExpectAnswered(run);
    if (*c.message) {
      EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    } else {
      EXPECT_EQ(run.errors, "");
    }
    const Normalized answer = Normalize(Answer());
    ExpectGolden(answer.text, c.golden);
    ASSERT_EQ(answer.images.size(), c.expected.isNull() ? 0u : 1u);
    if (!c.expected.isNull()) {
      EXPECT_TRUE(SamePixels(answer.images[0], c.expected));
    }
  }
}

TEST_F(FmModuleProgram, ConvertImageListTakesTheFilesPresentByIndex) {
  const QImage first = Picture(2), third = Picture(3);
  WriteFile(dir / "vexa_image_IL_B0.png", Png(first));
  WriteFile(dir / "vexa_image_IL_B2.png", Bmp24(third));     // list images come as bitmaps
  WriteFile(dir / "vexa_image_IL_B3.png", Png(Picture(4)));  // beyond the count
  const testing::ModuleRun run = Run({"/convert-il", "3"});
  ExpectAnswered(run);
  EXPECT_EQ(run.errors, "");
  const Normalized answer = Normalize(Answer());
  ExpectGolden(answer.text, "convert_il_3.txt");
  ASSERT_EQ(answer.images.size(), 2u);
  EXPECT_TRUE(SamePixels(answer.images[0], first));
  EXPECT_TRUE(SamePixels(answer.images[1], Opaque(third)));
}

TEST_F(FmModuleProgram, ConvertImageListCountThatIsNoNumberReadsOneFile) {
  WriteFile(dir / "vexa_image_IL_B0.png", Png(Picture(5)));
  WriteFile(dir / "vexa_image_IL_B1.png", Png(Picture(6)));
  const testing::ModuleRun run = Run({"/convert-il", "abc"});
  ExpectAnswered(run);
  const Normalized answer = Normalize(Answer());
  ExpectGolden(answer.text, "convert_il_not_a_number.txt");
  ASSERT_EQ(answer.images.size(), 1u);
  EXPECT_TRUE(SamePixels(answer.images[0], Picture(5)));
}

TEST_F(FmModuleProgram, ConvertImageListKeepsAnUnloadableImageEmptyAndSaysSo) {
  WriteFile(dir / "vexa_image_IL_B0.png", Png(Picture(7)));
  WriteFile(dir / "vexa_image_IL_B1.png", std::string("BM") + std::string(20, '\0'));
  const testing::ModuleRun run = Run({"/convert-il", "2"});
  ExpectAnswered(run);
  EXPECT_NE(run.errors.find("Vexa FMX Module - Error [1] loading TImageList: " + (dir / "vexa_image_IL_B1.png") +
                            ": unsupported bitmap header of 0 bytes"),
            std::string::npos)
      << run.errors;
  const Normalized answer = Normalize(Answer());
  ExpectGolden(answer.text, "convert_il_unloadable.txt");
  EXPECT_EQ(answer.images.size(), 1u);
}

TEST_F(FmModuleProgram, NoJobWritesNothing) {
  WriteFile(dir / "vexa_image.png", Png(Picture(8)));
  const auto before = Entries(dir.path());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"/Convert"}, {"convert"}, {"/convert-IL", "2"}, {"/help"}}) {
    const testing::ModuleRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << (args.empty() ? "no arguments" : args[0]);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(Entries(dir.path()), before) << (args.empty() ? "no arguments" : args[0]);
  }
}

TEST_F(FmModuleProgram, LeftoversAndLinksAreReplacedNeverWrittenThrough) {
  TempDir outside;
  WriteFile(outside / "victim", "keep me");
  WriteFile(dir / "vexa_image.png", Png(Picture(9)));
  fs::create_symlink(outside / "victim", dir / "vexa_image.txt_temp");
  fs::create_symlink(outside / "victim", dir / "vexa_image.txt");
  ExpectAnswered(Run({"/convert"}));
  EXPECT_EQ(ReadFile(outside / "victim"), "keep me");
  EXPECT_FALSE(fs::is_symlink(dir / "vexa_image.txt"));
  EXPECT_TRUE(ReadFile(dir / "vexa_image.txt").starts_with("PNG = {\r\n"));

  // A stale temporary answer and an old answer make way for the new one.
  WriteFile(dir / "vexa_image.txt_temp", "stale");
  WriteFile(dir / "vexa_image.txt", "old answer");
  WriteFile(dir / "vexa_image_IL_B0.png", Png(Picture(10)));
  ExpectAnswered(Run({"/convert-il", "1"}));
  EXPECT_TRUE(Answer().starts_with("object ImageList1: TImageList\r\n"));
}

TEST_F(FmModuleProgram, AnAnswerThatCannotBeWrittenEndsWithAnErrorAndNoFile) {
  // The exchange folder does not exist.
  const std::string missing = dir / "no-such-folder";
  testing::ModuleRun run = testing::RunModule(kProgram, {"/convert"}, missing);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find(missing + "/vexa_image.txt_temp: No such file or directory"), std::string::npos)
      << run.errors;

  // The answer's name is taken by a folder: the rename fails, the complete
  // temporary answer is not left behind.
  fs::create_directories(dir / "vexa_image.txt/inside");
  WriteFile(dir / "vexa_image_IL_B0.png", Png(Picture(11)));
  run = Run({"/convert-il", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Cannot rename " + (dir / "vexa_image.txt_temp") + " to " + (dir / "vexa_image.txt")),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(dir / "vexa_image.txt_temp"));
}

// The module decodes and encodes without a display and without a window
// system plugin: one that asked for a platform would fail here.
TEST_F(FmModuleProgram, NeedsNoDisplay) {
  WriteFile(dir / "vexa_image.png", Encoded(Picture(13), "JPEG"));
  const testing::ModuleRun run =
      testing::RunModule(kProgram, {"/convert"}, dir.path(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="});
  ExpectAnswered(run);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(Normalize(Answer()).images.size(), 1u);
}

TEST_F(FmModuleProgram, WithoutTheVariableTheProgramFolderIsTheExchangeFolder) {
  const std::string copy = dir / "Vexa_FM_addon";
  fs::copy_file(kProgram, copy);
  WriteFile(dir / "vexa_image.png", Png(Picture(12)));
  const testing::ModuleRun run = testing::RunModule(copy, {"/convert"}, std::nullopt);
  ExpectAnswered(run);
  const Normalized answer = Normalize(Answer());
  ASSERT_EQ(answer.images.size(), 1u);
  EXPECT_TRUE(SamePixels(answer.images[0], Picture(12)));
}

}  // namespace
}  // namespace vexa::fm_module
