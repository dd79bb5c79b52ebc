// Shared pieces of the picture tests: engine services whose clock a test may
// give, VCL picture values and forms made from pictures, stand-in FM
// modules, and goldens in which each PNG block is one line naming its size.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/testing/fake_services.h"
#include "vexa/graphics/hex_block.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/rtl/clock.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/golden.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::engine::picturetest {

using graphics::testing::Put32;

// Engine services around the real program folder (where the built module
// is), or around a folder of the test's own; with the real clock unless the
// test gives one (a module that answers is never hurried, however busy the
// machine).
struct PictureServices : fakes::FakeServices {
  explicit PictureServices(std::string programFolder = std::string(VEXA_BIN_DIR) + "/", rtl::Clock* clock = nullptr)
      : FakeServices("", std::move(programFolder), clock ? clock : &rtl::SystemClock::Instance()) {}

  std::string Log() const { return rtl::JoinLines(log.lines()); }
};

// ---- Pictures and their form values -----------------------------------------

// A 16 x 16 picture: a gradient with a transparent corner.
inline QImage Picture(int seed) {
  QImage img(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.setPixel(x, y, qRgb((x * 16 + seed) & 255, y * 16, (x * y + seed * 7) & 255));
  for (int i = 0; i < 3; ++i) img.setPixel(i, 0, qRgba(0, 0, 0, 0));
  return img;
}

inline QImage Opaque(QImage img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, img.pixel(x, y) | 0xFF000000u);
  return img;
}

inline std::string Bmp24(const QImage& image) { return graphics::testing::BuildBmp(Opaque(image), {}); }

inline std::string WithLength(const std::string& bytes) {
  std::string s;
  Put32(s, static_cast<std::uint32_t>(bytes.size()));
  return s + bytes;
}

// A picture's graphic as "Picture.Data" holds it: the class name, then the
// data (with its length, except for PNG images).
inline std::string PictureValue(std::string_view graphicClass, const std::string& file) {
  std::string s(1, static_cast<char>(graphicClass.size()));
  s += graphicClass;
  return s + (graphicClass == "TPngImage" ? file : WithLength(file));
}

// "Glyph.Data": the bitmap with its length.
inline std::string GlyphValue(const QImage& image) { return WithLength(Bmp24(image)); }

// The property line `name = {...}` at `indent`, CR LF at the end.
inline std::string BinaryLine(int indent, std::string_view name, const std::string& bytes) {
  return std::string(indent, ' ') + std::string(name) + " = " + graphics::HexBlockText(bytes, indent) + "\r\n";
}

// ---- Stand-in modules ---------------------------------------------------------

// A program folder holding a shell script in the module's place.
struct StandInModule {
  testing::TempDir folder;
  explicit StandInModule(const std::string& script) {
    const std::string path = folder / "Vexa_FM_addon";
    testing::WriteFile(path, "#!/bin/sh\n" + script);
    ::chmod(path.c_str(), 0755);
  }
  std::string programFolder() const { return folder.path(); }
};

// ---- Goldens ------------------------------------------------------------------

struct Normalized {
  std::string text;            // LF line ends; each PNG block one line
  std::vector<QImage> images;  // the PNG blocks decoded, in order
};

// Replaces the data lines of each "PNG = {" block by "<PNG w x h>}": the
// bytes depend on the compressor, the pixels they decode to do not.
inline Normalized NormalizePng(const std::string& text) {
  Normalized out;
  const rtl::StringList lines = rtl::SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.text += lines[i] + "\n";
    if (!rtl::EndsWith(lines[i], "PNG = {")) continue;
    std::string block = "{";
    std::size_t j = i + 1;
    while (j < lines.size() && !rtl::EndsWith(lines[j], "}")) block += lines[j++];
    if (j == lines.size()) break;
    block += lines[j];
    const auto bytes = graphics::HexBlockBytes(block);
    const graphics::DecodedPicture png = graphics::DecodePicture(bytes.value_or(""));
    EXPECT_EQ(png.format, graphics::PictureFormat::Png) << "PNG block at line " << i + 1;
    out.images.push_back(png.image);
    const std::string& last = lines[j];
    out.text += last.substr(0, last.find_first_not_of(' ')) + "<PNG " + std::to_string(png.image.width()) + " x " +
                std::to_string(png.image.height()) + ">}\n";
    i = j;
  }
  return out;
}

inline std::string FixturePath(std::string_view name) {
  return std::string(VEXA_SOURCE_DIR) + "/converter/engine/pictures/tests/fixtures/" + std::string(name);
}

// The normalized text against its golden, byte for byte, reporting the first
// line that differs; VEXA_UPDATE_GOLDENS=1 writes the golden instead.
inline void ExpectGolden(const std::string& normalized, std::string_view name) {
  vexa::testing::ExpectGolden(normalized, FixturePath(name));
}

inline void ExpectParses(const std::string& text, std::string_view what) {
  std::string error;
  EXPECT_TRUE(streaming::IsWellFormedObjectText(text, &error)) << what << ": " << error;
}

// Runs `edit` on a copy of `form`: the result must parse, match its golden,
// and hold PNG blocks that decode to `pictures`, in order.
inline void ExpectPictureGolden(const std::string& form, const std::function<void(const std::string& path)>& edit,
                                std::string_view golden, const std::vector<QImage>& pictures) {
  testing::TempDir dir;
  const std::string path = dir / "Form.dfm";
  testing::WriteFile(path, form);
  edit(path);
  const std::string out = testing::ReadFile(path);
  ExpectParses(out, golden);
  const Normalized normalized = NormalizePng(out);
  ExpectGolden(normalized.text, golden);
  ASSERT_EQ(normalized.images.size(), pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i)
    EXPECT_TRUE(graphics::testing::SamePixels(normalized.images[i], pictures[i])) << "picture " << i;
}

}  // namespace vexa::engine::picturetest
