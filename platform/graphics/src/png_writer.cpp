// PNG files of 8-bit channels written with libpng: one row filter, run-length deflate.
#include "png_writer.h"

#include <png.h>
#include <zlib.h>

namespace vexa::graphics::detail {

namespace {

// Formats whose channels hold 8 bits or fewer: RGB888 or RGBA8888 hold them
// exactly.
bool EightBitChannels(QImage::Format format) {
  switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
    case QImage::Format_ARGB4444_Premultiplied:
    case QImage::Format_RGB666:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
      return true;
    default:
      return false;
  }
}

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void Flush(png_structp) {}
// Errors end the write through its jump buffer; warnings are of no use here.
void Failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Warned(png_structp, png_const_charp) {}

}  // namespace

std::optional<std::string> WritePng8(const QImage& image) {
  if (image.isNull() || !EightBitChannels(image.format())) return std::nullopt;
  const bool alpha = image.hasAlphaChannel();
  // 32-bit pixels are read as they lie (blue first, the fourth byte alpha or
  // unused); any other format is converted first.
  const bool asStored = Q_BYTE_ORDER == Q_LITTLE_ENDIAN &&
                        (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
  const QImage rows =
      asStored ? image : image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  std::string out;
  // Room for the picture uncompressed: pages are touched only as it is written.
  out.reserve(static_cast<std::size_t>(rows.sizeInBytes()) + 1024);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &Failed, &Warned);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, &Append, &Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width()), static_cast<png_uint_32>(rows.height()), 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // One filter for every row instead of trying all five, and run-length
  // deflate: a photo in less than half the time of zlib's level 1 with
  // every filter, about as small.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  if (asStored) {
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  }
  for (int y = 0; y < rows.height(); ++y) png_write_row(png, rows.constScanLine(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace vexa::graphics::detail
