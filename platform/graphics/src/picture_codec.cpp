// Picture files decoded by content and held to the size cap; PNG encoding.
#include "vexa/graphics/picture_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <optional>
#include <string>

#include "bmp.h"
#include "limits_check.h"
#include "png_writer.h"

namespace vexa::graphics {

namespace {

constexpr int kPngQuality = 80;

const char* QtFormat(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "png";
    case PictureFormat::Jpeg:
      return "jpeg";
    case PictureFormat::Gif:
      return "gif";
    case PictureFormat::Ico:
      return "ico";
    default:
      return nullptr;
  }
}

DecodedPicture DecodeWithQt(std::string_view bytes, PictureFormat format, const PictureLimits& limits) {
  DecodedPicture out;
  out.format = format;
  // The buffer only reads; QByteArray::fromRawData does not copy.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, QtFormat(format));
  const QSize size = reader.size();
  if (size.isValid() && !detail::WithinLimits(size.width(), size.height(), limits, out.reason)) return out;
  QImage image;
  if (!reader.read(&image)) {
    out.reason = "the " + std::string(FormatName(format)) + " cannot be read: " + reader.errorString().toStdString();
    return out;
  }
  if (!detail::WithinLimits(image.width(), image.height(), limits, out.reason)) return out;
  out.image = std::move(image);
  return out;
}

}  // namespace

DecodedPicture DecodePicture(std::string_view bytes, const PictureLimits& limits) {
  DecodedPicture out;
  if (bytes.size() > limits.maxFileBytes) {
    out.reason = "the picture file is too large: " + std::to_string(bytes.size()) + " bytes, at most " +
                 std::to_string(limits.maxFileBytes);
    return out;
  }
  const SniffResult sniffed = SniffPicture(bytes);
  out.format = sniffed.format;
  switch (sniffed.format) {
    case PictureFormat::Unknown:
      out.reason = sniffed.reason;
      return out;
    case PictureFormat::Emf:
    case PictureFormat::Wmf:
      out.reason = std::string(FormatName(sniffed.format)) + " metafiles are not converted";
      return out;
    case PictureFormat::Bmp:
      return detail::DecodeBmp(bytes, limits);
    default:
      return DecodeWithQt(bytes, sniffed.format, limits);
  }
}

std::string EncodePng(const QImage& image) {
  if (image.isNull()) return {};
  if (std::optional<std::string> png = detail::WritePng8(image)) return std::move(*png);
  // Channels of more than 8 bits: Qt's writer keeps them.
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  // Qt maps quality 80 to zlib's level 1: about a fifth of the time of the
  // default level for a photo, a few per cent larger.
  writer.setQuality(kPngQuality);
  if (!writer.write(image)) return {};
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

}  // namespace vexa::graphics
