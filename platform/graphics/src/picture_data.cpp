// The picture file inside a VCL form value: class-name prefix and length unwrapped.
#include "vexa/graphics/picture_data.h"

#include <cstdint>
#include <optional>
#include <string>

#include "bmp.h"
#include "bytes.h"
#include "magic.h"

namespace vexa::graphics {

using detail::U32;

namespace {

bool IsIdentifierChar(unsigned char c, bool first) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  return letter || (!first && c >= '0' && c <= '9');
}

// A length byte followed by that many identifier characters: the graphic's
// class name. No picture format begins like this.
std::optional<std::string_view> ClassNamePrefix(std::string_view b) {
  if (b.empty()) return std::nullopt;
  const std::size_t n = static_cast<unsigned char>(b[0]);
  if (n < 1 || n > 63 || b.size() < 1 + n) return std::nullopt;
  const std::string_view name = b.substr(1, n);
  for (std::size_t i = 0; i < n; ++i)
    if (!IsIdentifierChar(static_cast<unsigned char>(name[i]), i == 0)) return std::nullopt;
  return name;
}

PictureData WithStatus(PictureData out, PictureStatus status, std::string reason) {
  out.status = status;
  out.reason = std::move(reason);
  return out;
}

bool HasMagic(std::string_view b) { return detail::FormatByMagic(b) != PictureFormat::Unknown; }

}  // namespace

PictureData ExtractPictureData(std::string_view value) {
  PictureData out;
  std::string_view rest = value;
  if (auto name = ClassNamePrefix(value)) {
    out.className = std::string(*name);
    rest.remove_prefix(1 + name->size());
  }
  const std::string noPicture =
      out.className.empty() ? "no picture data" : "the " + out.className + " holds no picture";
  if (rest.empty()) return WithStatus(std::move(out), PictureStatus::Empty, noPicture);

  // An optional length of what follows. When it equals the rest, it is taken
  // before the magic: a length can look like the start of an icon.
  std::string_view body;
  const std::uint32_t length = rest.size() >= 4 ? U32(rest, 0) : 0;
  const std::size_t after = rest.size() >= 4 ? rest.size() - 4 : 0;
  const std::string_view tail = rest.size() >= 4 ? rest.substr(4) : std::string_view();
  if (rest.size() >= 4 && length == 0 && after == 0) return WithStatus(std::move(out), PictureStatus::Empty, noPicture);
  if (rest.size() >= 4 && length == after && HasMagic(tail)) {
    body = tail;
  } else if (HasMagic(rest)) {
    body = rest;
  } else if (rest.size() >= 4 && HasMagic(tail)) {
    if (length > after)
      return WithStatus(std::move(out), PictureStatus::Invalid,
                        "the picture is cut short: its length says " + std::to_string(length) + " bytes, " +
                            std::to_string(after) + " follow");
    body = tail.substr(0, length);
  } else {
    return WithStatus(std::move(out), PictureStatus::Invalid, SniffPicture(rest).reason);
  }

  const SniffResult sniffed = SniffPicture(body);
  out.format = sniffed.format;
  switch (sniffed.format) {
    case PictureFormat::Unknown:
      return WithStatus(std::move(out), PictureStatus::Invalid, sniffed.reason);
    case PictureFormat::Emf:
    case PictureFormat::Wmf:
      return WithStatus(std::move(out), PictureStatus::Skipped,
                        std::string(FormatName(sniffed.format)) + " metafiles are not converted");
    case PictureFormat::Bmp:
      if (body.substr(0, 2) != "BM") {
        detail::BmpHeader header;
        std::string reason;
        detail::ReadBmpHeader(body, header, reason);  // it passed the sniffing
        out.bytes = detail::BmpFileFromDib(body, header);
        break;
      }
      [[fallthrough]];
    default:
      out.bytes = std::string(body);
  }
  out.status = PictureStatus::Picture;
  return out;
}

}  // namespace vexa::graphics
