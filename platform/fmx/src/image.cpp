// Image controls and multi-resolution bitmaps.
#include "vexa/fmx/image.h"

#include <QPainter>
#include <algorithm>
#include <array>

#include "vexa/fmx/classes.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

constexpr std::array<std::string_view, 6> kWrapModeNames{"iwOriginal", "iwFit",    "iwStretch",
                                                         "iwTile",     "iwCenter", "iwPlace"};

TBitmap& ItemBitmap(st::Persistent& object) { return dynamic_cast<TFixedBitmapItem&>(object).Bitmap; }
TBitmap& ImageBitmap(st::Persistent& object) { return dynamic_cast<TImage&>(object).Bitmap(); }

template <int TFixedBitmapItem::*Stored, int (TBitmap::*Size)() const>
bool SetItemSize(st::Persistent& object, const st::Value& value, st::LoadContext& context, std::string& error) {
  return st::FromValue(value, dynamic_cast<TFixedBitmapItem&>(object).*Stored, context, error);
}
template <int TFixedBitmapItem::*Stored, int (TBitmap::*Size)() const>
bool GetItemSize(const st::Persistent& object, st::Value& out) {
  const auto& item = dynamic_cast<const TFixedBitmapItem&>(object);
  const int size = item.Bitmap.IsEmpty() ? item.*Stored : (item.Bitmap.*Size)();
  if (size == 0) return false;
  out = st::IntegerValue(size);
  return true;
}

// clang-format off
constexpr st::PropertyInfo kItemProps[] = {
    st::Prop<&TFixedBitmapItem::Scale>("Scale", "1"),
    {"Width", &SetItemSize<&TFixedBitmapItem::StoredWidth, &TBitmap::Width>, nullptr, nullptr, {},
        &GetItemSize<&TFixedBitmapItem::StoredWidth, &TBitmap::Width>},
    {"Height", &SetItemSize<&TFixedBitmapItem::StoredHeight, &TBitmap::Height>, nullptr, nullptr, {},
        &GetItemSize<&TFixedBitmapItem::StoredHeight, &TBitmap::Height>},
    PngProp<&ItemBitmap>("PNG"),
};

constexpr st::PropertyInfo kImageProps[] = {
    st::Prop<&TImage::MultiResBitmap>("MultiResBitmap"),
    PngProp<&ImageBitmap>("Bitmap.PNG", false),  // the older single bitmap; written as MultiResBitmap
    st::Prop<&TImage::WrapMode>("WrapMode", "iwFit"),
};
// clang-format on

}  // namespace

constexpr st::ClassInfo kFixedBitmapItemClass{"TFixedBitmapItem", nullptr, &st::MakeObject<TFixedBitmapItem>,
                                              kItemProps};
constexpr st::ClassInfo kImageClass{"TImage", &kControlClass, &st::MakeObject<TImage>, kImageProps};

std::span<const std::string_view> EnumNames(TImageWrapMode) { return kWrapModeNames; }

const TBitmap* BitmapAtScale1(const TFixedMultiResBitmap& bitmaps) {
  for (const auto& item : bitmaps.items)
    if (item->Scale == 1 && !item->Bitmap.IsEmpty()) return &item->Bitmap;
  for (const auto& item : bitmaps.items)
    if (!item->Bitmap.IsEmpty()) return &item->Bitmap;
  return nullptr;
}

TImage::TImage() {
  SetWidth(100);
  SetHeight(100);
}

TBitmap& TImage::Bitmap() {
  for (const auto& item : MultiResBitmap.items)
    if (item->Scale == 1) return item->Bitmap;
  auto item = std::make_unique<TFixedBitmapItem>();
  item->Bitmap.OnChange = [this] { Repaint(); };
  MultiResBitmap.items.push_back(std::move(item));
  return MultiResBitmap.items.back()->Bitmap;
}

void TImage::Paint(QPainter& painter) {
  const TBitmap* bitmap = BitmapAtScale1(MultiResBitmap);
  if (!bitmap) return;
  const QImage& image = bitmap->Image();
  const QRectF local = LocalRect();
  const QSizeF size = image.size();
  QRectF target;
  switch (WrapMode) {
    case TImageWrapMode::Original:
      target = QRectF(QPointF(0, 0), size);
      break;
    case TImageWrapMode::Stretch:
      target = local;
      break;
    case TImageWrapMode::Tile:
      painter.fillRect(local, QBrush(image));  // one texture fill, however small the picture
      return;
    case TImageWrapMode::Center:
      target = QRectF(QPointF(0, 0), size);
      target.moveCenter(local.center());
      break;
    case TImageWrapMode::Fit:
    case TImageWrapMode::Place: {
      double scale = std::min(local.width() / size.width(), local.height() / size.height());
      if (WrapMode == TImageWrapMode::Place) scale = std::min(scale, 1.0);
      target = QRectF(QPointF(0, 0), size * scale);
      target.moveCenter(local.center());
      break;
    }
  }
  painter.drawImage(target, image);
}

}  // namespace vexa::fmx
