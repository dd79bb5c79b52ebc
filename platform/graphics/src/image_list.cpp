// Image-list streams cut into images; the pictures of PNG image lists.
#include "vexa/graphics/image_list.h"

#include <cstdint>
#include <string>

#include "bmp.h"
#include "bytes.h"
#include "limits_check.h"

namespace vexa::graphics {

using detail::U16;

namespace {

constexpr std::size_t kHeaderSize = 28;
constexpr std::uint16_t kMaskedFlag = 0x0001;

ImageListImages Failed(std::string reason) {
  ImageListImages out;
  out.reason = std::move(reason);
  return out;
}

// The bitmap at the start of `bytes`, and where it ends (its file header's
// size field is not to be trusted, the extent comes from its own header).
DecodedPicture ReadBitmap(std::string_view bytes, const PictureLimits& limits, std::size_t& end) {
  detail::BmpHeader header;
  DecodedPicture out;
  if (bytes.substr(0, 2) != "BM") {
    out.reason = "it is missing";
    return out;
  }
  if (!detail::ReadBmpHeader(bytes, header, out.reason)) return out;
  end = header.pixelOffset + header.pixelSize;
  return detail::DecodeBmp(bytes.substr(0, end), limits);
}

bool HasAlpha(const QImage& tile) {
  for (int y = 0; y < tile.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
    for (int x = 0; x < tile.width(); ++x)
      if (qAlpha(line[x]) != 0) return true;
  }
  return false;
}

void MakeOpaque(QImage& tile) {
  for (int y = 0; y < tile.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
    for (int x = 0; x < tile.width(); ++x) line[x] |= 0xFF000000u;
  }
}

// Set bits of the mask are transparent.
void ApplyMask(QImage& tile, const QImage& mask, int left, int top) {
  for (int y = 0; y < tile.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
    const auto* bits = reinterpret_cast<const QRgb*>(mask.constScanLine(top + y));
    for (int x = 0; x < tile.width(); ++x)
      if (qGray(bits[left + x]) >= 128) line[x] = qRgba(0, 0, 0, 0);
  }
}

}  // namespace

ImageListImages ReadImageList(std::string_view s, const PictureLimits& limits) {
  if (s.size() < kHeaderSize) return Failed("the image-list header is cut short");
  if (s.substr(0, 2) != "IL") return Failed("not an image-list stream (it does not begin with \"IL\")");
  const int count = U16(s, 4), cx = U16(s, 10), cy = U16(s, 12);
  const std::uint16_t flags = U16(s, 18);
  if (count == 0) {
    ImageListImages empty;
    empty.width = cx;
    empty.height = cy;
    return empty;
  }
  std::string reason;
  if (!detail::WithinLimits(cx, cy, limits, reason)) return Failed("the list's images: " + reason);

  std::size_t end = 0;
  const std::string_view rest = s.substr(kHeaderSize);
  DecodedPicture images = ReadBitmap(rest, limits, end);
  if (!images.ok()) return Failed("the image bitmap: " + images.reason);
  QImage mask;
  if (flags & kMaskedFlag) {
    std::size_t maskEnd = 0;
    DecodedPicture m = ReadBitmap(rest.substr(end), limits, maskEnd);
    if (!m.ok()) return Failed("the mask bitmap: " + m.reason);
    mask = std::move(m.image);
  }

  const QImage& all = images.image;
  const int columns = all.width() / cx, rows = all.height() / cy;
  if (static_cast<std::int64_t>(columns) * rows < count)
    return Failed("the image bitmap of " + std::to_string(all.width()) + " x " + std::to_string(all.height()) +
                  " pixels holds fewer than " + std::to_string(count) + " images of " + std::to_string(cx) + " x " +
                  std::to_string(cy));
  // Alpha or mask is each image's own: a 32-bit list holds images drawn with
  // alpha beside images whose alpha is all zero, which the mask cuts out.
  const bool stripAlpha = all.hasAlphaChannel();
  ImageListImages out;
  out.width = cx;
  out.height = cy;
  out.images.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int left = (i % columns) * cx, top = (i / columns) * cy;
    QImage tile = all.copy(left, top, cx, cy).convertToFormat(QImage::Format_ARGB32);
    if (!(stripAlpha && HasAlpha(tile))) {
      MakeOpaque(tile);
      if (!mask.isNull()) {
        if (mask.width() < left + cx || mask.height() < top + cy)
          return Failed("the mask bitmap of " + std::to_string(mask.width()) + " x " + std::to_string(mask.height()) +
                        " pixels is smaller than the image bitmap");
        ApplyMask(tile, mask, left, top);
      }
    }
    out.images.push_back(std::move(tile));
  }
  return out;
}

std::vector<NamedPicture> PngImageListPictures(const streaming::ObjectNode& list) {
  std::vector<NamedPicture> out;
  const streaming::Property* images = streaming::FindProperty(list.properties, "PngImages");
  if (!images || images->value.kind != streaming::ValueKind::Collection) return out;
  for (const streaming::CollectionItem& item : images->value.collection) {
    NamedPicture picture;
    if (const auto* name = streaming::FindProperty(item.properties, "Name");
        name && name->value.kind == streaming::ValueKind::String)
      picture.name = name->value.text;
    const auto* data = streaming::FindProperty(item.properties, "PngImage.Data");
    if (data && data->value.kind == streaming::ValueKind::Binary) {
      picture.picture = ExtractPictureData(data->value.text);
    } else {
      picture.picture.status = PictureStatus::Empty;
      picture.picture.reason = "no picture data";
    }
    out.push_back(std::move(picture));
  }
  return out;
}

}  // namespace vexa::graphics
