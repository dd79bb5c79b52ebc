// Bitmaps: a picture with a change notice, streamed as its "PNG" data.
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "vexa/streaming/object_model.h"

namespace vexa::fmx {

class TBitmap : public streaming::Persistent {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool IsEmpty() const { return image_.isNull(); }
  const QImage& Image() const { return image_; }

  // Each of these raises OnChange.
  void Assign(const TBitmap& source);
  void SetImage(const QImage& image);
  void SetSize(int width, int height);  // transparent pixels
  void Clear();

  // The picture from a picture file (PNG or any format told by its content);
  // false with the reason in `error`, the bitmap unchanged.
  bool LoadFromFileData(std::string_view bytes, std::string& error);
  // The picture as a PNG file; empty for an empty bitmap.
  std::string SaveToPngData() const;

  std::function<void()> OnChange;

 private:
  void Changed();
  QImage image_;  // ARGB32 (kept unpremultiplied, so pixels survive a save), or null
};

// Property rows for a bitmap held by an object: "PNG" data read into the
// bitmap `Get` gives, and written from it unless it is empty.
bool SetPngData(TBitmap& bitmap, const streaming::Value& value, std::string& error);
bool GetPngData(const TBitmap& bitmap, streaming::Value& out);

template <auto Get>
bool SetPngOf(streaming::Persistent& object, const streaming::Value& value, streaming::LoadContext&,
              std::string& error) {
  return SetPngData(Get(object), value, error);
}
template <auto Get>
bool GetPngOf(const streaming::Persistent& object, streaming::Value& out) {
  return GetPngData(Get(const_cast<streaming::Persistent&>(object)), out);
}

// A property row `name` for the bitmap that `Get(object)` returns; read
// only unless `written`.
template <auto Get>
constexpr streaming::PropertyInfo PngProp(std::string_view name, bool written = true) {
  return streaming::PropertyInfo{name, &SetPngOf<Get>, nullptr, nullptr, {}, written ? &GetPngOf<Get> : nullptr};
}

}  // namespace vexa::fmx
