// The canvas on a QImage.
#include "vexa/graphics/qt_image_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace vexa::graphics {
namespace {

constexpr double kInchesPerMetre = 39.37007874015748;

QColor ToQColor(CanvasColor color) { return QColor::fromRgb(ColorToRgb(color)); }

Qt::PenStyle ToQtPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::psDash:
      return Qt::DashLine;
    case PenStyle::psDot:
      return Qt::DotLine;
    case PenStyle::psDashDot:
      return Qt::DashDotLine;
    case PenStyle::psDashDotDot:
      return Qt::DashDotDotLine;
    case PenStyle::psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

QFont ToQFont(const CanvasFont& font) {
  QFont f(QString::fromStdString(font.Name));
  f.setPixelSize(std::max(1, std::abs(font.Height)));
  f.setBold(font.Bold);
  return f;
}

}  // namespace

QtImageCanvas::QtImageCanvas(int width, int height, int dpiX, int dpiY)
    : Canvas(dpiX, dpiY), image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
  image_.fill(Qt::white);
  image_.setDotsPerMeterX(static_cast<int>(DpiX() * kInchesPerMetre + 0.5));
  image_.setDotsPerMeterY(static_cast<int>(DpiY() * kInchesPerMetre + 0.5));
}

void QtImageCanvas::Fill(int left, int top, int right, int bottom, CanvasColor color) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image_.width());
  bottom = std::min(bottom, image_.height());
  if (left >= right || top >= bottom) return;
  const QRgb rgb = 0xFF000000u | ColorToRgb(color);
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill(row + left, row + right, rgb);
  }
}

void QtImageCanvas::Line(CanvasPoint from, CanvasPoint to) {
  if (Pen.Style == PenStyle::psClear) return;
  if (Pen.Width <= 1 && Pen.Style == PenStyle::psSolid) {
    // One-pixel lines by hand, so the end point is left out exactly as on the VCL canvas.
    const QRgb rgb = 0xFF000000u | ColorToRgb(Pen.Color);
    const int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
    const int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
    int error = dx + dy, x = from.x, y = from.y;
    while (x != to.x || y != to.y) {
      if (image_.valid(x, y)) image_.setPixel(x, y, rgb);
      const int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y += sy;
      }
    }
    return;
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(ToQColor(Pen.Color), Pen.Width, ToQtPenStyle(Pen.Style), Qt::FlatCap, Qt::MiterJoin));
  painter.drawLine(from.x, from.y, to.x, to.y);
}

void QtImageCanvas::LineTo(int x, int y) {
  Line(PenPos(), {x, y});
  SetPenPos(x, y);
}

void QtImageCanvas::Polyline(std::span<const CanvasPoint> points) {
  for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i]);
}

void QtImageCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (Brush.Style == BrushStyle::bsSolid) Fill(left, top, right, bottom, Brush.Color);
  if (Pen.Style == PenStyle::psClear) return;
  // The outline lies inside the rectangle, one pen width thick.
  const int w = std::max(1, Pen.Width);
  Fill(left, top, right, top + w, Pen.Color);
  Fill(left, bottom - w, right, bottom, Pen.Color);
  Fill(left, top, left + w, bottom, Pen.Color);
  Fill(right - w, top, right, bottom, Pen.Color);
}

void QtImageCanvas::FillRect(int left, int top, int right, int bottom) {
  if (Brush.Style == BrushStyle::bsSolid) Fill(left, top, right, bottom, Brush.Color);
}

void QtImageCanvas::TextOut(int x, int y, std::string_view text) {
  if (!QGuiApplication::instance() || text.empty()) return;
  const TextSize size = TextExtent(text);
  if (!TransparentText && Brush.Style == BrushStyle::bsSolid) Fill(x, y, x + size.cx, y + size.cy, Brush.Color);
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  const QFont font = ToQFont(Font);
  painter.setFont(font);
  painter.setPen(ToQColor(Font.Color));
  painter.drawText(x, y + QFontMetrics(font).ascent(), QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

TextSize QtImageCanvas::TextExtent(std::string_view text) {
  if (!QGuiApplication::instance()) return FixedTextExtent(text);
  const QFontMetrics metrics(ToQFont(Font));
  return {metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))), metrics.height()};
}

}  // namespace vexa::graphics
