// Layouts, rectangles and texts, with the brushes and fonts they draw with.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "vexa/fmx/alpha_color.h"
#include "vexa/fmx/control.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

enum class TBrushKind { None, Solid, Gradient, Bitmap, Resource, Grab };
std::span<const std::string_view> EnumNames(TBrushKind);
constexpr std::string_view EnumPrefix(TBrushKind) { return "bk"; }

enum class TFontStyle { Bold, Italic, Underline, StrikeOut };
std::span<const std::string_view> EnumNames(TFontStyle);

enum class TTextAlign { Center, Leading, Trailing };
std::span<const std::string_view> EnumNames(TTextAlign);
constexpr std::string_view EnumPrefix(TTextAlign) { return "ta"; }

// The family the layer draws text with unless told otherwise.
inline constexpr std::string_view kDefaultFontFamily = "DejaVu Sans";

extern const streaming::ClassInfo kGradientPointClass;

class TGradientPoint : public streaming::Persistent {
 public:
  TAlphaColor Color;
  double Offset = 0;
};

class TGradient : public streaming::Persistent {
 public:
  streaming::Collection<TGradientPoint, &kGradientPointClass> Points;
};

// A fill (and, with a thickness, a stroke): none, one colour or a gradient
// from top to bottom.
class TBrush : public streaming::Persistent {
 public:
  TBrushKind Kind = TBrushKind::Solid;
  TAlphaColor Color;
  TGradient Gradient;
  double Thickness = 1;  // strokes only
};

class TFont : public streaming::Persistent {
 public:
  std::string Family{kDefaultFontFamily};
  double Size = 12;
  streaming::SetOf<TFontStyle> Style;
};

class TLayout : public TControl {};

class TRectangle : public TControl {
 public:
  TBrush Fill;
  TBrush Stroke;
  double XRadius = 0;
  double YRadius = 0;
  void Paint(QPainter& painter) override;
};

class TText : public TControl {
 public:
  std::string Text() const { return text_; }
  void SetText(std::string text);
  TAlphaColor Color;
  TFont Font;
  TTextAlign HorzTextAlign = TTextAlign::Center;
  TTextAlign VertTextAlign = TTextAlign::Center;
  bool WordWrap = false;
  void Paint(QPainter& painter) override;

 private:
  std::string text_;
};

extern const streaming::ClassInfo kFontClass;
extern const streaming::ClassInfo kFillClass;  // a fill: solid white unless told otherwise

}  // namespace vexa::fmx
