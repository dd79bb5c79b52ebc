// Test pictures made in code: bitmaps of every layout, GIFs, PNGs chunk by
// chunk, metafile headers, image-list streams; a pixel comparison, and where
// pixels of a colour lie.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa::graphics::testing {

inline void Put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A 7 x 5 picture (odd width: rows need padding) whose top and bottom rows
// differ, so a flipped decode shows; colours cycle through `colours`.
inline QImage Pattern(const std::vector<QRgb>& colours, int width = 7, int height = 5) {
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.setPixel(x, y, colours[(x + 3 * y) % colours.size()]);
  return img;
}

// Colours exact in every depth: each channel 0 or 255.
inline std::vector<QRgb> PrimaryColours() {
  return {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255), qRgb(255, 255, 0),
          qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(0, 0, 0),   qRgb(255, 255, 255)};
}

inline std::vector<QRgb> GreyRamp(int n) {
  std::vector<QRgb> p;
  for (int i = 0; i < n; ++i) {
    const int v = n == 1 ? 0 : i * 255 / (n - 1);
    p.push_back(qRgb(v, 255 - v, (v * 7) & 255));
  }
  return p;
}

struct BmpLayout {
  int bitCount = 24;
  std::uint32_t compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 colour masks
  std::uint32_t infoSize = 40;    // 12, 40, 108 or 124
  bool topDown = false;
  bool fileHeader = true;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  bool storeAlpha = false;               // 32-bit plain pixels: the image's alpha, else 0
};

namespace detail {

inline std::uint32_t Pack(std::uint32_t mask, int channel) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const std::uint32_t max = mask >> shift;
  return ((static_cast<std::uint32_t>(channel) * max + 127) / 255) << shift;
}

inline int IndexOf(const std::vector<QRgb>& palette, QRgb c) {
  for (std::size_t i = 0; i < palette.size(); ++i)
    if ((palette[i] & 0xFFFFFF) == (c & 0xFFFFFF)) return static_cast<int>(i);
  ADD_FAILURE() << "colour not in the palette";
  return 0;
}

// One row run-length packed: a literal run of the first three pixels (when
// the row has that many), then runs of equal pixels, then end of line.
inline void PackRow(std::string& out, const std::vector<int>& row, bool rle8) {
  std::size_t x = 0;
  if (row.size() >= 3) {
    out += '\0';
    out += static_cast<char>(3);
    if (rle8) {
      for (int k = 0; k < 3; ++k) out += static_cast<char>(row[k]);
      out += '\0';  // pad to an even count
    } else {
      out += static_cast<char>((row[0] << 4) | row[1]);
      out += static_cast<char>(row[2] << 4);
    }
    x = 3;
  }
  while (x < row.size()) {
    std::size_t n = 1;
    while (x + n < row.size() && row[x + n] == row[x] && n < 255) ++n;
    out += static_cast<char>(n);
    out += static_cast<char>(rle8 ? row[x] : (row[x] << 4) | row[x]);
    x += n;
  }
  out += '\0';
  out += '\0';
}

}  // namespace detail

// The picture as a bitmap of the given layout. Palette depths take their
// colours from `palette`, which must hold every colour of the picture.
inline std::string BuildBmp(const QImage& image, const BmpLayout& layout, const std::vector<QRgb>& palette = {}) {
  const int w = image.width(), h = image.height();
  std::array<std::uint32_t, 4> masks = layout.masks;
  if (layout.compression != 3 && layout.bitCount == 16) masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (layout.compression != 3 && layout.bitCount == 32) masks = {0xFF0000, 0xFF00, 0xFF, 0};

  // Pixel data.
  std::string pixels;
  const std::size_t stride = ((static_cast<std::size_t>(w) * layout.bitCount + 31) / 32) * 4;
  for (int r = 0; r < h; ++r) {
    const int y = layout.topDown ? r : h - 1 - r;
    if (layout.compression == 1 || layout.compression == 2) {
      std::vector<int> row;
      for (int x = 0; x < w; ++x) row.push_back(detail::IndexOf(palette, image.pixel(x, y)));
      detail::PackRow(pixels, row, layout.compression == 1);
      continue;
    }
    std::string line;
    if (layout.bitCount <= 8) {
      int acc = 0, bits = 0;
      for (int x = 0; x < w; ++x) {
        acc = (acc << layout.bitCount) | detail::IndexOf(palette, image.pixel(x, y));
        bits += layout.bitCount;
        if (bits == 8) {
          line += static_cast<char>(acc);
          acc = bits = 0;
        }
      }
      if (bits) line += static_cast<char>(acc << (8 - bits));
    } else {
      for (int x = 0; x < w; ++x) {
        const QRgb c = image.pixel(x, y);
        if (layout.bitCount == 24) {
          line += static_cast<char>(qBlue(c));
          line += static_cast<char>(qGreen(c));
          line += static_cast<char>(qRed(c));
          continue;
        }
        const int alpha = layout.storeAlpha || layout.compression == 3 ? qAlpha(c) : 0;
        const std::uint32_t v =
            detail::Pack(masks[0], qRed(c)) | detail::Pack(masks[1], qGreen(c)) | detail::Pack(masks[2], qBlue(c)) |
            (layout.compression == 3 ? detail::Pack(masks[3], alpha) : static_cast<std::uint32_t>(alpha) << 24);
        if (layout.bitCount == 16) {
          Put16(line, v);
        } else {
          Put32(line, v);
        }
      }
    }
    line.resize(stride, '\0');
    pixels += line;
  }
  if (layout.compression == 1 || layout.compression == 2) {
    pixels += '\0';
    pixels += '\1';
  }

  // Header, masks and palette.
  std::string info;
  const bool core = layout.infoSize == 12;
  Put32(info, layout.infoSize);
  if (core) {
    Put16(info, w);
    Put16(info, h);
    Put16(info, 1);
    Put16(info, layout.bitCount);
  } else {
    Put32(info, w);
    Put32(info, layout.topDown ? static_cast<std::uint32_t>(-h) : h);
    Put16(info, 1);
    Put16(info, layout.bitCount);
    Put32(info, layout.compression);
    Put32(info, static_cast<std::uint32_t>(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, layout.bitCount <= 8 ? static_cast<std::uint32_t>(palette.size()) : 0);
    Put32(info, 0);
    if (layout.infoSize >= 108) {
      for (std::uint32_t m : masks) Put32(info, m);
      Put32(info, 0x73524742);  // 'sRGB'
      info.resize(layout.infoSize, '\0');
    } else if (layout.compression == 3) {
      for (int i = 0; i < 3; ++i) Put32(info, masks[i]);
    }
  }
  if (layout.bitCount <= 8) {
    std::vector<QRgb> colours = palette;
    if (core) colours.resize(std::size_t{1} << layout.bitCount, 0);  // no colour count in that header: all of them
    for (QRgb c : colours) {
      info += static_cast<char>(qBlue(c));
      info += static_cast<char>(qGreen(c));
      info += static_cast<char>(qRed(c));
      if (!core) info += '\0';
    }
  }
  if (!layout.fileHeader) return info + pixels;
  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + info.size()));
  return file + info + pixels;
}

// A GIF of a picture with at most four colours, packed without compression
// (a clear code before every pixel keeps the codes three bits wide).
inline std::string BuildGif(const QImage& image, const std::vector<QRgb>& palette) {
  std::string g = "GIF89a";
  Put16(g, image.width());
  Put16(g, image.height());
  g += static_cast<char>(0xF1);  // global table of 4 colours
  g += '\0';
  g += '\0';
  for (int i = 0; i < 4; ++i) {
    const QRgb c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    g += static_cast<char>(qRed(c));
    g += static_cast<char>(qGreen(c));
    g += static_cast<char>(qBlue(c));
  }
  g += ',';
  Put16(g, 0);
  Put16(g, 0);
  Put16(g, image.width());
  Put16(g, image.height());
  g += '\0';
  g += static_cast<char>(2);  // minimum code size
  std::string data;
  std::uint32_t acc = 0;
  int bits = 0;
  auto code = [&](std::uint32_t c) {
    acc |= c << bits;
    bits += 3;
    while (bits >= 8) {
      data += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      code(4);
      code(static_cast<std::uint32_t>(detail::IndexOf(palette, image.pixel(x, y))));
    }
  code(5);
  if (bits) data += static_cast<char>(acc & 0xFF);
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const std::string part = data.substr(i, 255);
    g += static_cast<char>(part.size());
    g += part;
  }
  g += '\0';
  g += ';';
  return g;
}

inline std::string Encoded(const QImage& image, const char* format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

// A button glyph of `states` states of `size` x `size` side by side on
// `background`: state s holds a square of colour (255 - 60 s, 0, 60 s) from
// size / 4 to 3 size / 4.
inline QImage GlyphStrip(int states, int size, QRgb background) {
  QImage img(size * states, size, QImage::Format_RGB32);
  img.fill(background);
  for (int s = 0; s < states; ++s)
    for (int y = size / 4; y < 3 * size / 4; ++y)
      for (int x = size / 4; x < 3 * size / 4; ++x) img.setPixel(size * s + x, y, qRgb(255 - 60 * s, 0, 60 * s));
  return img;
}

// The strip's first state as a button shows it: its square, the rest clear.
inline QImage GlyphFirstState(int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(qRgba(0, 0, 0, 0));
  for (int y = size / 4; y < 3 * size / 4; ++y)
    for (int x = size / 4; x < 3 * size / 4; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
  return img;
}

// An opaque picture as a button shows it as its glyph: every pixel of the
// bottom-left pixel's colour clear.
inline QImage BottomLeftColourClear(const QImage& picture) {
  QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = img.pixel(0, img.height() - 1);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == key) img.setPixel(x, y, qRgba(0, 0, 0, 0));
  return img;
}

inline void Put32Big(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// A PNG chunk: its length, type, data and checksum (`badChecksum`: one off).
inline std::string PngChunk(const std::string& type, const std::string& data, bool badChecksum = false) {
  std::string chunk;
  Put32Big(chunk, static_cast<std::uint32_t>(data.size()));
  const std::string typed = type + data;
  const auto crc = static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
  Put32Big(chunk, crc + (badChecksum ? 1 : 0));
  chunk.insert(4, typed);
  return chunk;
}

struct PngHeader {
  std::uint32_t width = 2;
  std::uint32_t height = 2;
  int bitDepth = 8;
  int colourType = 2;  // RGB
  bool badChecksum = false;
};

// A PNG of the header's fields whose image data is `idat`; by default the
// rows of a 2 x 2 RGB picture (red, green / blue, white), compressed.
inline std::string BuildPng(const PngHeader& h, std::string idat = {}) {
  if (idat.empty()) {
    const std::string rows = std::string("\0\xFF\0\0\0\xFF\0", 7) + std::string("\0\0\0\xFF\xFF\xFF\xFF", 7);
    uLongf size = compressBound(rows.size());
    idat.resize(size);
    compress(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
    idat.resize(size);
  }
  std::string header;
  Put32Big(header, h.width);
  Put32Big(header, h.height);
  header += static_cast<char>(h.bitDepth);
  header += static_cast<char>(h.colourType);
  header += std::string(3, '\0');  // compression, filter, interlace
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header, h.badChecksum) + PngChunk("IDAT", idat) +
         PngChunk("IEND", "");
}

// The first 88 bytes of an enhanced metafile: its header record.
inline std::string EmfHeader() {
  std::string e(88, '\0');
  e[0] = 1;
  e[4] = 88;
  e.replace(40, 4, " EMF");
  return e;
}

// A placeable Windows metafile header and a standard header after it.
inline std::string WmfPlaceable() {
  std::string w("\xD7\xCD\xC6\x9A", 4);
  w.resize(22, '\0');
  w += std::string("\x01\x00\x09\x00\x00\x03", 6);
  w.resize(40, '\0');
  return w;
}

// A VCL image-list stream: header, the images four to a row in one bitmap
// of `bitCount` bits, and (masked) the one-bit mask with the pixels of zero
// alpha set. At 32 bits the images listed in `withoutAlpha` are stored with
// every alpha byte zero, as images added without alpha are.
inline std::string BuildImageList(const std::vector<QImage>& images, int cx, int cy, int capacity, bool masked,
                                  int bitCount, const std::vector<std::size_t>& withoutAlpha = {}) {
  const int rows = (capacity + 3) / 4;
  QImage all(4 * cx, rows * cy, QImage::Format_ARGB32);
  all.fill(qRgba(0, 0, 0, 0));
  QImage mask(4 * cx, rows * cy, QImage::Format_ARGB32);
  mask.fill(qRgb(255, 255, 255));
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int left = static_cast<int>(i % 4) * cx, top = static_cast<int>(i / 4) * cy;
    const bool noAlpha = std::find(withoutAlpha.begin(), withoutAlpha.end(), i) != withoutAlpha.end();
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        const QRgb c = images[i].pixel(x, y);
        if (qAlpha(c) == 0) continue;
        all.setPixel(left + x, top + y,
                     noAlpha ? (c & 0x00FFFFFFu) : masked && bitCount != 32 ? (c | 0xFF000000u) : c);
        mask.setPixel(left + x, top + y, qRgb(0, 0, 0));
      }
  }
  std::string s = "IL";
  Put16(s, 0x0101);
  Put16(s, static_cast<std::uint32_t>(images.size()));
  Put16(s, capacity);
  Put16(s, 4);
  Put16(s, cx);
  Put16(s, cy);
  Put32(s, 0xFFFFFFFF);
  Put16(s, (masked ? 1 : 0) | (bitCount == 32 ? 0x20 : 0x18));
  for (int i = 0; i < 4; ++i) Put16(s, 0xFFFF);
  BmpLayout layout;
  layout.bitCount = bitCount;
  layout.storeAlpha = bitCount == 32;
  std::string bitmap = BuildBmp(all, layout);
  bitmap.replace(2, 4, std::string(4, '\0'));  // the file size field is not to be relied on
  s += bitmap;
  if (masked) {
    BmpLayout maskLayout;
    maskLayout.bitCount = 1;
    s += BuildBmp(mask, maskLayout, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
  }
  return s;
}

// Each channel within `tolerance` of the colour's.
inline bool Near(QRgb pixel, QRgb colour, int tolerance = 40) {
  return std::abs(qRed(pixel) - qRed(colour)) <= tolerance && std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
         std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// The smallest rectangle holding every pixel near the colour inside `area`
// (its right and bottom pixels included, as QRect has them); empty when there
// is none.
inline QRect PixelsNear(const QImage& image, QRgb colour, const QRect& area, int tolerance = 40) {
  int left = area.right() + 1, top = area.bottom() + 1, right = area.left() - 1, bottom = area.top() - 1;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Near(image.pixel(x, y), colour, tolerance)) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Same size and the same (not premultiplied) ARGB value in every pixel.
inline ::testing::AssertionResult SamePixels(const QImage& actualImage, const QImage& expectedImage) {
  const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32);
  const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32);
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                         << expected.width() << "x" << expected.height();
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if (actual.pixel(x, y) != expected.pixel(x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << actual.pixel(x, y)
                                             << ", expected " << expected.pixel(x, y);
  return ::testing::AssertionSuccess();
}

}  // namespace vexa::graphics::testing
