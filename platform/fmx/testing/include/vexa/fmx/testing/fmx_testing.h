// Test helpers for the FMX-like layer: objects made through their class
// tables, rectangles in a readable form, and where pixels of a colour lie.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/streaming/object_model.h"
#include "vexa/testing/golden.h"

namespace vexa::fmx::testing {

// A new object of the class, its declared defaults applied.
template <class T>
std::unique_ptr<T> Create(const streaming::ClassInfo& cls) {
  std::unique_ptr<streaming::Persistent> object = streaming::CreateObject(cls);
  auto* typed = dynamic_cast<T*>(object.get());
  if (!typed) return nullptr;
  object.release();
  return std::unique_ptr<T>(typed);
}

// Left, top, right, bottom.
struct Box {
  double left, top, right, bottom;
  bool operator==(const Box& o) const {
    return std::abs(left - o.left) < 1e-6 && std::abs(top - o.top) < 1e-6 && std::abs(right - o.right) < 1e-6 &&
           std::abs(bottom - o.bottom) < 1e-6;
  }
};
inline Box ToBox(const QRectF& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// Where pixels of a colour lie: the picture tests' helpers.
using graphics::testing::Near;
using graphics::testing::PixelsNear;

// A picture of one colour.
inline QImage Solid(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with the hex lines of each "PNG = {" block replaced by one line
// "<PNG data>}": the bytes depend on the compressor, the pixels do not.
inline std::string MaskPngData(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    const bool cr = !line.empty() && line.back() == '\r';
    const std::string bare = cr ? line.substr(0, line.size() - 1) : line;
    if (inBlock) {
      if (bare.ends_with("}")) {
        out += std::string(bare.find_first_not_of(' '), ' ') + "<PNG data>}" + (cr ? "\r\n" : "\n");
        inBlock = false;
      }
      continue;
    }
    out += line + "\n";
    inBlock = bare.ends_with("PNG = {");
  }
  return out;
}

// The one golden-file comparison of every test (vexa/testing/golden.h).
using vexa::testing::ExpectGolden;

}  // namespace vexa::fmx::testing
