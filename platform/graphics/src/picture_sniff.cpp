// Picture formats told from their magic, with their headers checked.
#include <cstdint>
#include <string>

#include "bmp.h"
#include "bytes.h"
#include "magic.h"
#include "vexa/graphics/picture_data.h"

namespace vexa::graphics {

using detail::Fits;
using detail::U16;
using detail::U32;

namespace {

bool StartsWith(std::string_view b, std::string_view magic) { return b.substr(0, magic.size()) == magic; }

SniffResult Known(PictureFormat f) { return {f, {}}; }
SniffResult Refused(std::string reason) { return {PictureFormat::Unknown, std::move(reason)}; }

constexpr std::string_view kPngMagic{"\x89PNG\r\n\x1A\n", 8};

SniffResult CheckPng(std::string_view b) {
  if (b.size() < 8 + 25 || b.substr(12, 4) != "IHDR") return Refused("the PNG header is cut short");
  if (b.rfind("IEND") == std::string_view::npos) return Refused("the PNG is cut short (no IEND chunk)");
  return Known(PictureFormat::Png);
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
