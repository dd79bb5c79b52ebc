// Picture files to pixels and pixels to PNG, on QtGui's QImage. Works without
// a display and without an application object.
//
// Bitmaps are read by our own reader (every bit depth, with or without the
// file header, run-length packed, bit fields; 32-bit pixels keep their alpha
// unless every alpha byte is zero); PNG, JPEG, GIF and icons by Qt's readers.
// Metafiles are recognised and refused. Every picture is held to the limits
// before its pixels are allocated, so hostile data cannot exhaust memory.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vexa/graphics/picture_data.h"

namespace vexa::graphics {

struct PictureLimits {
  int maxSide = 16384;                       // width and height, each
  std::int64_t maxPixelBytes = 128LL << 20;  // width * height * 4
  std::size_t maxFileBytes = 64u << 20;      // the encoded picture
};

struct DecodedPicture {
  QImage image;  // RGB32 when opaque, ARGB32 with alpha (other formats as Qt reads them)
  PictureFormat format = PictureFormat::Unknown;
  std::string reason;  // when `image` is null: why
  bool ok() const { return !image.isNull(); }
};

// Decodes a picture file by its content. Never throws.
DecodedPicture DecodePicture(std::string_view bytes, const PictureLimits& limits = {});

// The image as a PNG file; empty for a null image.
std::string EncodePng(const QImage& image);

}  // namespace vexa::graphics
