// Device-independent bitmaps: every bit depth, with or without the file header.
#include "bmp.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "bytes.h"
#include "limits_check.h"

namespace vexa::graphics::detail {

namespace {

bool Fail(std::string& reason, std::string text) {
  reason = std::move(text);
  return false;
}

bool ReadMasks(std::string_view b, std::size_t info, std::size_t& afterHeader, BmpHeader& h, std::string& reason) {
  if (h.compression == kBiBitFields || h.compression == kBiAlphaBitFields) {
    if (h.infoSize == 40) {
      // The masks follow the short header.
      const std::size_t n = h.compression == kBiAlphaBitFields ? 4 : 3;
      if (!Fits(b, afterHeader, 4 * n)) return Fail(reason, "the bitmap's colour masks are cut short");
      for (std::size_t i = 0; i < n; ++i) h.masks[i] = U32(b, afterHeader + 4 * i);
      afterHeader += 4 * n;
      h.alphaMask = n == 4;
    } else {
      for (std::size_t i = 0; i < 3; ++i) h.masks[i] = U32(b, info + 40 + 4 * i);
      if (h.infoSize >= 56) {
        h.masks[3] = U32(b, info + 52);
        h.alphaMask = true;
      }
    }
    if (h.masks[0] == 0 && h.masks[1] == 0 && h.masks[2] == 0)
      return Fail(reason, "the bitmap's colour masks are all empty");
  } else if (h.bitCount == 16) {
    h.masks[0] = 0x7C00;
    h.masks[1] = 0x03E0;
    h.masks[2] = 0x001F;
  } else if (h.bitCount == 32) {
    h.masks[0] = 0x00FF0000;
    h.masks[1] = 0x0000FF00;
    h.masks[2] = 0x000000FF;
    h.masks[3] = 0xFF000000;
    h.alphaMask = true;  // used only when some pixel has a non-zero alpha byte
  }
  if (!h.alphaMask) h.masks[3] = 0;
  return true;
}

bool CheckCompression(const BmpHeader& h, std::string& reason) {
  switch (h.compression) {
    case kBiRgb:
      return true;
    case kBiRle8:
      if (h.bitCount != 8)
        return Fail(reason, "8-bit run-length packing on a " + std::to_string(h.bitCount) + "-bit bitmap");
      break;
    case kBiRle4:
      if (h.bitCount != 4)
        return Fail(reason, "4-bit run-length packing on a " + std::to_string(h.bitCount) + "-bit bitmap");
      break;
    case kBiBitFields:
    case kBiAlphaBitFields:
      if (h.bitCount != 16 && h.bitCount != 32)
        return Fail(reason, "colour masks on a " + std::to_string(h.bitCount) + "-bit bitmap");
      return true;
    case 4:
    case 5:
      return Fail(reason, "bitmaps that hold JPEG or PNG data are not supported");
    default:
      return Fail(reason, "unknown bitmap compression " + std::to_string(h.compression));
  }
  if (h.topDown) return Fail(reason, "a run-length packed bitmap cannot be stored top-down");
  return true;
}

struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
};

Channel MakeChannel(std::uint32_t mask) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  return {mask, shift, mask >> shift};
}

int Scale(const Channel& c, std::uint32_t v) {
  if (c.max == 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>((v & c.mask) >> c.shift) * 255 + c.max / 2) / c.max);
}

using Palette = std::array<QRgb, 256>;

Palette ReadPalette(std::string_view b, const BmpHeader& h) {
  Palette pal;
  pal.fill(qRgb(0, 0, 0));
  const std::uint32_t n = std::min<std::uint32_t>(h.paletteEntries, 256);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t at = h.paletteOffset + static_cast<std::size_t>(i) * h.paletteEntrySize;
    pal[i] = qRgb(U8(b, at + 2), U8(b, at + 1), U8(b, at));
  }
  return pal;
}

QRgb* Line(QImage& img, const BmpHeader& h, std::int64_t fileRow) {
  const std::int64_t y = h.topDown ? fileRow : h.height - 1 - fileRow;
  return reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
}

// Uncompressed rows; returns true when some pixel carries a non-zero alpha.
bool DecodeRows(std::string_view b, const BmpHeader& h, const Palette& pal, QImage& img) {
  const std::size_t stride = ((static_cast<std::size_t>(h.width) * h.bitCount + 31) / 32) * 4;
  const Channel r = MakeChannel(h.masks[0]), g = MakeChannel(h.masks[1]), bl = MakeChannel(h.masks[2]),
                a = MakeChannel(h.masks[3]);
  bool anyAlpha = false;
  const auto w = static_cast<std::size_t>(h.width);
  for (std::int64_t row = 0; row < h.height; ++row) {
    const std::size_t start = h.pixelOffset + static_cast<std::size_t>(row) * stride;
    QRgb* out = Line(img, h, row);
    switch (h.bitCount) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / h.bitCount;
        const unsigned mask = (1u << h.bitCount) - 1;
        for (std::size_t x = 0; x < w; ++x) {
          const unsigned byte = U8(b, start + x / perByte);
          const int shift = 8 - h.bitCount * static_cast<int>(x % perByte + 1);
          out[x] = pal[(byte >> shift) & mask];
        }
        break;
      }
      case 24:
        for (std::size_t x = 0; x < w; ++x) {
          const std::size_t at = start + 3 * x;
          out[x] = qRgb(U8(b, at + 2), U8(b, at + 1), U8(b, at));
        }
        break;
      case 16:
      case 32:
        for (std::size_t x = 0; x < w; ++x) {
          const std::uint32_t v = h.bitCount == 16 ? U16(b, start + 2 * x) : U32(b, start + 4 * x);
          const int alpha = Scale(a, v);
          anyAlpha = anyAlpha || alpha != 0;
          out[x] = qRgba(Scale(r, v), Scale(g, v), Scale(bl, v), alpha);
        }
        break;
    }
  }
  return anyAlpha;
}

void DecodeRle(std::string_view b, const BmpHeader& h, const Palette& pal, QImage& img) {
  img.fill(pal[0]);
  const bool rle8 = h.compression == kBiRle8;
  std::int64_t x = 0, y = 0;
  auto put = [&](unsigned index) {
    if (x >= 0 && x < h.width && y >= 0 && y < h.height) Line(img, h, y)[x] = pal[index & 0xFF];
    ++x;
  };
  std::size_t p = h.pixelOffset;
  const std::size_t end = h.pixelOffset + h.pixelSize;
  while (p + 1 < end && y < h.height) {
    const unsigned n = U8(b, p), c = U8(b, p + 1);
    p += 2;
    if (n > 0) {  // a run of one or two alternating indexes
      for (unsigned k = 0; k < n && x < h.width; ++k) put(rle8 ? c : (k % 2 == 0 ? c >> 4 : c & 15));
      continue;
    }
    if (c == 0) {  // end of line
      x = 0;
      ++y;
    } else if (c == 1) {  // end of bitmap
      break;
    } else if (c == 2) {  // move right and up
      if (p + 1 >= end) break;
      x += U8(b, p);
      y += U8(b, p + 1);
      p += 2;
    } else {  // c literal indexes, padded to an even byte count
      const std::size_t bytes = rle8 ? c : (c + 1) / 2;
      if (p + bytes > end) break;
      for (unsigned k = 0; k < c; ++k) {
        const unsigned byte = U8(b, p + (rle8 ? k : k / 2));
        put(rle8 ? byte : (k % 2 == 0 ? byte >> 4 : byte & 15));
      }
      p += bytes + (bytes & 1);
    }
  }
}

}  // namespace

bool ReadBmpHeader(std::string_view b, BmpHeader& h, std::string& reason) {
  h = {};
  std::size_t info = 0;
  std::uint32_t offBits = 0;
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
    if (!Fits(b, 0, 14)) return Fail(reason, "the bitmap file header is cut short");
    h.fileHeader = true;
    offBits = U32(b, 10);
    info = 14;
  }
  if (!Fits(b, info, 4)) return Fail(reason, "the bitmap header is cut short");
  h.infoSize = U32(b, info);
  if (!IsBmpInfoSize(h.infoSize))
    return Fail(reason, "unsupported bitmap header of " + std::to_string(h.infoSize) + " bytes");
  if (!Fits(b, info, h.infoSize)) return Fail(reason, "the bitmap header is cut short");

  unsigned planes = 0;
  std::uint32_t colorsUsed = 0;
  std::int64_t height = 0;
  if (h.infoSize == 12) {
    h.width = U16(b, info + 4);
    height = U16(b, info + 6);
    planes = U16(b, info + 8);
    h.bitCount = U16(b, info + 10);
    h.paletteEntrySize = 3;
  } else {
    h.width = I32(b, info + 4);
    height = I32(b, info + 8);
    planes = U16(b, info + 12);
    h.bitCount = U16(b, info + 14);
    h.compression = U32(b, info + 16);
    colorsUsed = U32(b, info + 32);
  }
  if (planes != 1) return Fail(reason, "a bitmap has one colour plane, this one " + std::to_string(planes));
  h.topDown = height < 0;
  h.height = height < 0 ? -height : height;
  if (h.width <= 0 || h.height == 0)
    return Fail(reason, "the bitmap has no pixels (" + std::to_string(h.width) + " x " + std::to_string(height) + ")");
  const int depth = h.bitCount;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
    return Fail(reason, "unsupported bitmap depth of " + std::to_string(depth) + " bits");
  if (!CheckCompression(h, reason)) return false;

  std::size_t afterHeader = info + h.infoSize;
  if (!ReadMasks(b, info, afterHeader, h, reason)) return false;

  // The palette: the colours used, or all of them for 8 bits and fewer;
  // wider pixels may carry an optional palette that only shifts the data.
  const std::uint64_t entries = colorsUsed != 0 ? colorsUsed : (h.bitCount <= 8 ? (1u << h.bitCount) : 0);
  std::uint64_t paletteBytes = entries * h.paletteEntrySize;
  // The file header's offset of the pixels wins when it is sensible; a
  // palette that would run into the pixels is cut there.
  const bool offsetGiven = h.fileHeader && offBits >= afterHeader;
  if (offsetGiven) {
    if (offBits > b.size()) return Fail(reason, "the bitmap's pixel data is missing");
    paletteBytes = std::min<std::uint64_t>(paletteBytes, offBits - afterHeader);
  }
  h.paletteOffset = afterHeader;
  if (!Fits(b, h.paletteOffset, paletteBytes)) return Fail(reason, "the bitmap's palette is cut short");
  h.paletteEntries =
      h.bitCount <= 8 ? static_cast<std::uint32_t>(std::min<std::uint64_t>(paletteBytes / h.paletteEntrySize, 256)) : 0;
  h.pixelOffset = offsetGiven ? offBits : h.paletteOffset + static_cast<std::size_t>(paletteBytes);

  const std::size_t rest = b.size() - h.pixelOffset;
  if (h.compression == kBiRle8 || h.compression == kBiRle4) {
    const std::uint32_t sizeImage = U32(b, info + 20);
    if (sizeImage > rest)
      return Fail(reason, "the packed pixel data is cut short: " + std::to_string(sizeImage) + " bytes declared, " +
                              std::to_string(rest) + " present");
    h.pixelSize = sizeImage != 0 ? sizeImage : rest;
    return true;
  }
  const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32) * 4;
  if (static_cast<std::uint64_t>(h.height) > std::numeric_limits<std::uint64_t>::max() / 2 / stride)
    return Fail(reason, "the bitmap is too large");
  // The last row may go without its padding.
  const std::uint64_t lastRow = (static_cast<std::uint64_t>(h.width) * h.bitCount + 7) / 8;
  const std::uint64_t need = stride * static_cast<std::uint64_t>(h.height - 1) + lastRow;
  if (need > rest)
    return Fail(reason, "the bitmap's pixel rows are cut short: " + std::to_string(need) + " bytes needed, " +
                            std::to_string(rest) + " present");
  h.pixelSize = static_cast<std::size_t>(std::min<std::uint64_t>(stride * static_cast<std::uint64_t>(h.height), rest));
  return true;
}

DecodedPicture DecodeBmp(std::string_view b, const PictureLimits& limits) {
  DecodedPicture out;
  out.format = PictureFormat::Bmp;
  BmpHeader h;
  if (!ReadBmpHeader(b, h, out.reason)) return out;
  if (!WithinLimits(h.width, h.height, limits, out.reason)) return out;
  QImage img(static_cast<int>(h.width), static_cast<int>(h.height), QImage::Format_ARGB32);
  if (img.isNull()) {
    out.reason = "cannot hold a bitmap of " + std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels";
    return out;
  }
  const Palette pal = ReadPalette(b, h);
  bool anyAlpha = false;
  if (h.compression == kBiRle8 || h.compression == kBiRle4) {
    DecodeRle(b, h, pal, img);
  } else {
    anyAlpha = DecodeRows(b, h, pal, img);
  }
  if (!anyAlpha) {
    // No alpha was stored (or none was meant: all zero): the bitmap is opaque.
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) line[x] |= 0xFF000000u;
    }
    img.reinterpretAsFormat(QImage::Format_RGB32);
  }
  out.image = std::move(img);
  return out;
}

std::string BmpFileFromDib(std::string_view dib, const BmpHeader& header) {
  std::string file = "BM";
  PutU32(file, static_cast<std::uint32_t>(14 + dib.size()));
  PutU32(file, 0);
  PutU32(file, static_cast<std::uint32_t>(14 + header.pixelOffset));
  file.append(dib);
  return file;
}

}  // namespace vexa::graphics::detail
