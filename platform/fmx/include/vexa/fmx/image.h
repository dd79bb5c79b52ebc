// Image controls: a multi-resolution bitmap (one bitmap per scale) drawn by
// the wrap mode, fitted by default.
#pragma once

#include <span>
#include <string_view>

#include "vexa/fmx/bitmap.h"
#include "vexa/fmx/control.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

enum class TImageWrapMode { Original, Fit, Stretch, Tile, Center, Place };
std::span<const std::string_view> EnumNames(TImageWrapMode);
constexpr std::string_view EnumPrefix(TImageWrapMode) { return "iw"; }

// One bitmap of a multi-resolution bitmap. Its Width and Height are those of
// its picture; read without a picture they are kept as they were written.
class TFixedBitmapItem : public streaming::Persistent {
 public:
  double Scale = 1;
  TBitmap Bitmap;
  int StoredWidth = 0;
  int StoredHeight = 0;
};
extern const streaming::ClassInfo kFixedBitmapItemClass;
using TFixedMultiResBitmap = streaming::Collection<TFixedBitmapItem, &kFixedBitmapItemClass>;

// The bitmap a multi-resolution bitmap shows at scale 1: the item of that
// scale, else the first item with a picture; nullptr when none has one.
const TBitmap* BitmapAtScale1(const TFixedMultiResBitmap& bitmaps);

class TImage : public TControl {
 public:
  TImage();
  TFixedMultiResBitmap MultiResBitmap;
  TImageWrapMode WrapMode = TImageWrapMode::Fit;

  // The bitmap of scale 1, made when there is none; a change repaints.
  TBitmap& Bitmap();
  void Paint(QPainter& painter) override;
};

}  // namespace vexa::fmx
