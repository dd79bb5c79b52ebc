// Bitmaps and their PNG data.
#include "vexa/fmx/bitmap.h"

#include "vexa/graphics/picture_codec.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

void TBitmap::Changed() {
  if (OnChange) OnChange();
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  image_ = source.image_;
  Changed();
}

void TBitmap::SetImage(const QImage& image) {
  image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
  Changed();
}

void TBitmap::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    image_ = QImage();
  } else {
    image_ = QImage(width, height, QImage::Format_ARGB32);
    image_.fill(Qt::transparent);
  }
  Changed();
}

void TBitmap::Clear() {
  image_ = QImage();
  Changed();
}

bool TBitmap::LoadFromFileData(std::string_view bytes, std::string& error) {
  const graphics::DecodedPicture picture = graphics::DecodePicture(bytes);
  if (!picture.ok()) {
    error = "the picture cannot be read: " + picture.reason;
    return false;
  }
  SetImage(picture.image);
  return true;
}

std::string TBitmap::SaveToPngData() const { return graphics::EncodePng(image_); }

bool SetPngData(TBitmap& bitmap, const st::Value& value, std::string& error) {
  if (value.kind != st::ValueKind::Binary) {
    error = "expected binary data";
    return false;
  }
  return bitmap.LoadFromFileData(value.text, error);
}

bool GetPngData(const TBitmap& bitmap, st::Value& out) {
  if (bitmap.IsEmpty()) return false;
  out = st::BinaryValue(bitmap.SaveToPngData());
  return true;
}

}  // namespace vexa::fmx
