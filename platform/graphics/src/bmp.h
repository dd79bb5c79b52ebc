// Device-independent bitmaps: header reading and decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vexa/graphics/picture_codec.h"

namespace vexa::graphics::detail {

struct BmpHeader {
  bool fileHeader = false;  // the bytes begin with "BM" and the 14-byte file header
  std::uint32_t infoSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha (16 and 32 bits)
  bool alphaMask = false;       // masks[3] was given
  std::size_t paletteOffset = 0;
  std::uint32_t paletteEntries = 0;
  std::uint32_t paletteEntrySize = 4;
  std::size_t pixelOffset = 0;  // where the pixel data starts in the bytes
  std::size_t pixelSize = 0;    // its length; the bitmap ends at pixelOffset + pixelSize
};

// The sizes of the bitmap headers there are: core, info, with colour masks,
// with alpha mask, version 4, version 5.
constexpr bool IsBmpInfoSize(std::uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

inline constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3, kBiAlphaBitFields = 6;

// Reads and checks the headers, palette and the extent of the pixel data;
// false with the reason when the bitmap is cut short or malformed.
bool ReadBmpHeader(std::string_view bytes, BmpHeader& header, std::string& reason);

// Decodes a bitmap held to the limits.
DecodedPicture DecodeBmp(std::string_view bytes, const PictureLimits& limits);

// A bitmap file made of a bitmap stored without its file header.
std::string BmpFileFromDib(std::string_view dib, const BmpHeader& header);

}  // namespace vexa::graphics::detail
