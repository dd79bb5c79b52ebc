// Layouts, rectangles and texts: their tables and their drawing.
#include "vexa/fmx/shapes.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "vexa/fmx/classes.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

constexpr std::array<std::string_view, 6> kBrushKindNames{"bkNone",   "bkSolid",    "bkGradient",
                                                          "bkBitmap", "bkResource", "bkGrab"};
constexpr std::array<std::string_view, 4> kFontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array<std::string_view, 3> kTextAlignNames{"taCenter", "taLeading", "taTrailing"};

bool SetTextColor(st::Persistent& object, const st::Value& value, st::LoadContext& context, std::string& error) {
  return FromValue(value, dynamic_cast<TText&>(object).Color, context, error);
}

// clang-format off
constexpr st::PropertyInfo kGradientPointProps[] = {
    st::Prop<&TGradientPoint::Color>("Color"),
    st::Prop<&TGradientPoint::Offset>("Offset", "0"),
};
constexpr st::PropertyInfo kGradientProps[] = {
    st::Prop<&TGradient::Points>("Points"),
};
constexpr st::ClassInfo kGradientClass{"TGradient", nullptr, nullptr, kGradientProps};

constexpr st::PropertyInfo kFillProps[] = {
    st::Prop<&TBrush::Kind>("Kind", "bkSolid"),
    st::Prop<&TBrush::Color>("Color", "xFFFFFFFF"),
    st::Nested<&TBrush::Gradient>("Gradient", kGradientClass),
};

constexpr st::PropertyInfo kStrokeProps[] = {
    st::Prop<&TBrush::Kind>("Kind", "bkSolid"),
    st::Prop<&TBrush::Color>("Color", "xFF000000"),
    st::Prop<&TBrush::Thickness>("Thickness", "1"),
};
constexpr st::ClassInfo kStrokeClass{"TStrokeBrush", nullptr, nullptr, kStrokeProps};

constexpr st::PropertyInfo kFontProps[] = {
    st::Prop<&TFont::Family>("Family", "'DejaVu Sans'"),
    st::Prop<&TFont::Size>("Size", "12"),
    st::Prop<&TFont::Style>("Style", "[]"),
};

constexpr st::PropertyInfo kRectangleProps[] = {
    st::Nested<&TRectangle::Fill>("Fill", kFillClass),
    st::Nested<&TRectangle::Stroke>("Stroke", kStrokeClass),
    st::Prop<&TRectangle::XRadius>("XRadius", "0"),
    st::Prop<&TRectangle::YRadius>("YRadius", "0"),
};

constexpr st::PropertyInfo kTextProps[] = {
    st::Accessor<&TText::Text, &TText::SetText>("Text", "''"),
    st::Prop<&TText::Color>("Color", "xFF000000"),
    {"Fill.Color", &SetTextColor},  // the text colour as the first FMX version wrote it
    st::Nested<&TText::Font>("Font", kFontClass),
    st::Prop<&TText::HorzTextAlign>("HorzTextAlign", "taCenter"),
    st::Prop<&TText::VertTextAlign>("VertTextAlign", "taCenter"),
    st::Prop<&TText::WordWrap>("WordWrap", "False"),
};
// clang-format on

Qt::Alignment ToQt(TTextAlign horizontal, TTextAlign vertical) {
  Qt::Alignment a;
  a |= horizontal == TTextAlign::Leading    ? Qt::AlignLeft
       : horizontal == TTextAlign::Trailing ? Qt::AlignRight
                                            : Qt::AlignHCenter;
  a |= vertical == TTextAlign::Leading    ? Qt::AlignTop
       : vertical == TTextAlign::Trailing ? Qt::AlignBottom
                                          : Qt::AlignVCenter;
  return a;
}

QBrush ToQBrush(const TBrush& brush, const QRectF& r) {
  if (brush.Kind == TBrushKind::Gradient && !brush.Gradient.Points.items.empty()) {
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    for (const auto& point : brush.Gradient.Points.items)
      gradient.setColorAt(std::clamp(point->Offset, 0.0, 1.0), ToQColor(point->Color));
    return QBrush(gradient);
  }
  if (brush.Kind == TBrushKind::Solid) return QBrush(ToQColor(brush.Color));
  return Qt::NoBrush;
}

}  // namespace

constexpr st::ClassInfo kGradientPointClass{"TGradientPoint", nullptr, &st::MakeObject<TGradientPoint>,
                                            kGradientPointProps};
constexpr st::ClassInfo kFillClass{"TBrush", nullptr, nullptr, kFillProps};
constexpr st::ClassInfo kFontClass{"TFont", nullptr, nullptr, kFontProps};
constexpr st::ClassInfo kLayoutClass{"TLayout", &kControlClass, &st::MakeObject<TLayout>, {}};
constexpr st::ClassInfo kRectangleClass{"TRectangle", &kControlClass, &st::MakeObject<TRectangle>, kRectangleProps};
constexpr st::ClassInfo kTextClass{"TText", &kControlClass, &st::MakeObject<TText>, kTextProps};

std::span<const std::string_view> EnumNames(TBrushKind) { return kBrushKindNames; }
std::span<const std::string_view> EnumNames(TFontStyle) { return kFontStyleNames; }
std::span<const std::string_view> EnumNames(TTextAlign) { return kTextAlignNames; }

void TRectangle::Paint(QPainter& painter) {
  const bool stroked = Stroke.Kind != TBrushKind::None && Stroke.Thickness > 0;
  const double inset = stroked ? Stroke.Thickness / 2 : 0;
  const QRectF r = LocalRect().adjusted(inset, inset, -inset, -inset);
  painter.setPen(stroked ? QPen(ToQBrush(Stroke, r), Stroke.Thickness) : QPen(Qt::NoPen));
  painter.setBrush(ToQBrush(Fill, r));
  if (XRadius > 0 || YRadius > 0)
    painter.drawRoundedRect(r, XRadius, YRadius);
  else
    painter.drawRect(r);
}

void TText::SetText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  Repaint();
}

void TText::Paint(QPainter& painter) {
  if (text_.empty()) return;
  QFont font{QString::fromStdString(Font.Family)};
  // Sizes from a form file are bounded before they become pixel counts.
  font.setPixelSize(static_cast<int>(std::clamp(Font.Size, 1.0, 2048.0) + 0.5));
  font.setBold(Font.Style.Has(TFontStyle::Bold));
  font.setItalic(Font.Style.Has(TFontStyle::Italic));
  font.setUnderline(Font.Style.Has(TFontStyle::Underline));
  font.setStrikeOut(Font.Style.Has(TFontStyle::StrikeOut));
  painter.setFont(font);
  painter.setPen(ToQColor(Color));
  int flags = static_cast<int>(ToQt(HorzTextAlign, VertTextAlign));
  if (WordWrap) flags |= Qt::TextWordWrap;
  painter.drawText(LocalRect(), flags, QString::fromStdString(text_));
}

}  // namespace vexa::fmx
