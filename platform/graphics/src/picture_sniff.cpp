// Picture formats told from their magic, with their headers checked.
#include <cstdint>
#include <string>

#include "bmp.h"
#include "bytes.h"
#include "crc32.h"
#include "magic.h"
#include "vexa/graphics/picture_data.h"

namespace vexa::graphics {

using detail::Fits;
using detail::U16;
using detail::U32;
using detail::U32BE;
using detail::U8;

namespace {

bool StartsWith(std::string_view b, std::string_view magic) { return b.substr(0, magic.size()) == magic; }

SniffResult Known(PictureFormat f) { return {f, {}}; }
SniffResult Refused(std::string reason) { return {PictureFormat::Unknown, std::move(reason)}; }

constexpr std::string_view kPngMagic{"\x89PNG\r\n\x1A\n", 8};

// A chunk type as a reader names it; four letters, or its place in the data.
std::string ChunkName(std::string_view type, std::size_t at) {
  for (char c : type)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "at byte " + std::to_string(at);
  return std::string(type);
}

// The bit depths each colour type allows.
bool DepthFits(int colourType, int depth) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// The header's fields, and every chunk up to the end chunk: each within the
// data, and the critical ones (header, palette, image data, end) with the
// checksum they carry, as a reader refuses them otherwise. Whether the image
// data inflates shows only when the pixels are decoded.
SniffResult CheckPng(std::string_view b) {
  if (b.size() < 8 + 25 || b.substr(12, 4) != "IHDR") return Refused("the PNG header is cut short");
  if (U32BE(b, 8) != 13)
    return Refused("the PNG header is damaged: its chunk holds " + std::to_string(U32BE(b, 8)) + " bytes, not 13");
  const std::uint32_t width = U32BE(b, 16), height = U32BE(b, 20);
  const int depth = U8(b, 24), colourType = U8(b, 25);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    return Refused("the PNG header is damaged: a picture of " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels");
  if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 && colourType != 6)
    return Refused("the PNG header is damaged: unknown colour type " + std::to_string(colourType));
  if (!DepthFits(colourType, depth))
    return Refused("the PNG header is damaged: bit depth " + std::to_string(depth) + " does not exist for colour type " +
                   std::to_string(colourType));
  if (U8(b, 26) != 0 || U8(b, 27) != 0 || U8(b, 28) > 1)
    return Refused("the PNG header is damaged: unknown compression, filter or interlace method (" +
                   std::to_string(U8(b, 26)) + ", " + std::to_string(U8(b, 27)) + ", " + std::to_string(U8(b, 28)) +
                   ")");
  bool imageData = false;
  for (std::size_t at = 8; Fits(b, at, 12);) {
    const std::uint32_t length = U32BE(b, at);
    const std::string_view type = b.substr(at + 4, 4);
    if (length > 0x7FFFFFFF || !Fits(b, at + 8, std::uint64_t{length} + 4))
      return Refused("the PNG is cut short in its chunk " + ChunkName(type, at));
    const bool critical = (U8(b, at + 4) & 0x20) == 0;
    const std::string_view typeAndData = b.substr(at + 4, 4 + std::size_t{length});
    if (critical && detail::Crc32(typeAndData) != U32BE(b, at + 8 + length))
      return Refused("the PNG chunk " + ChunkName(type, at) + " is damaged (its checksum is wrong)");
    if (type == "IDAT") imageData = true;
    if (type == "IEND") return imageData ? Known(PictureFormat::Png) : Refused("the PNG holds no image data");
    at += 12 + std::size_t{length};
  }
  return Refused("the PNG is cut short (no IEND chunk)");
}

SniffResult CheckJpeg(std::string_view b) {
  if (b.rfind(std::string_view("\xFF\xD9", 2)) == std::string_view::npos || b.size() < 4)
    return Refused("the JPEG is cut short (no end-of-image marker)");
  return Known(PictureFormat::Jpeg);
}

SniffResult CheckGif(std::string_view b) {
  if (b.size() < 13) return Refused("the GIF header is cut short");
  if (U16(b, 6) == 0 || U16(b, 8) == 0) return Refused("the GIF has no pixels");
  return Known(PictureFormat::Gif);
}

SniffResult CheckIco(std::string_view b) {
  if (b.size() < 6 || U16(b, 4) == 0) return Refused("the icon holds no image");
  const std::uint16_t count = U16(b, 4);
  const std::size_t dir = 6 + 16 * static_cast<std::size_t>(count);
  if (!Fits(b, 0, dir)) return Refused("the icon directory is cut short");
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = 6 + 16 * i;
    const std::uint32_t size = U32(b, e + 8), offset = U32(b, e + 12);
    if (offset < dir || !Fits(b, offset, size))
      return Refused("icon image " + std::to_string(i) + " lies outside the data");
  }
  return Known(PictureFormat::Ico);
}

}  // namespace

namespace detail {

PictureFormat FormatByMagic(std::string_view b) {
  if (StartsWith(b, kPngMagic)) return PictureFormat::Png;
  if (StartsWith(b, std::string_view("\xFF\xD8\xFF", 3))) return PictureFormat::Jpeg;
  if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return PictureFormat::Gif;
  if (StartsWith(b, std::string_view("\0\0\1\0", 4))) return PictureFormat::Ico;
  if (b.size() >= 44 && U32(b, 0) == 1 && b.substr(40, 4) == " EMF") return PictureFormat::Emf;
  if (StartsWith(b, std::string_view("\xD7\xCD\xC6\x9A", 4))) return PictureFormat::Wmf;  // placeable
  if (b.size() >= 18 && (U16(b, 0) == 1 || U16(b, 0) == 2) && U16(b, 2) == 9 &&
      (U16(b, 4) == 0x0100 || U16(b, 4) == 0x0300))
    return PictureFormat::Wmf;
  if (StartsWith(b, "BM")) return PictureFormat::Bmp;
  // A bitmap without its file header: a known header size and one plane.
  if (b.size() >= 16 && IsBmpInfoSize(U32(b, 0)) && U16(b, U32(b, 0) == 12 ? 8 : 12) == 1) return PictureFormat::Bmp;
  return PictureFormat::Unknown;
}

}  // namespace detail

std::string_view FormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp:
      return "BMP";
    case PictureFormat::Png:
      return "PNG";
    case PictureFormat::Jpeg:
      return "JPEG";
    case PictureFormat::Gif:
      return "GIF";
    case PictureFormat::Ico:
      return "ICO";
    case PictureFormat::Emf:
      return "EMF";
    case PictureFormat::Wmf:
      return "WMF";
    case PictureFormat::Unknown:
      break;
  }
  return "unknown";
}

SniffResult SniffPicture(std::string_view b) {
  if (b.empty()) return Refused("no picture data");
  switch (detail::FormatByMagic(b)) {
    case PictureFormat::Png:
      return CheckPng(b);
    case PictureFormat::Jpeg:
      return CheckJpeg(b);
    case PictureFormat::Gif:
      return CheckGif(b);
    case PictureFormat::Ico:
      return CheckIco(b);
    case PictureFormat::Emf:
      return Known(PictureFormat::Emf);
    case PictureFormat::Wmf:
      return Known(PictureFormat::Wmf);
    case PictureFormat::Bmp: {
      detail::BmpHeader header;
      std::string reason;
      if (detail::ReadBmpHeader(b, header, reason)) return Known(PictureFormat::Bmp);
      return Refused(std::move(reason));
    }
    case PictureFormat::Unknown:
      break;
  }
  std::string start;
  for (std::size_t i = 0; i < b.size() && i < 4; ++i) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    start += i ? " " : "";
    start += kDigits[detail::U8(b, i) >> 4];
    start += kDigits[detail::U8(b, i) & 15];
  }
  return Refused("no known picture format (the data begins " + start + ")");
}

}  // namespace vexa::graphics
