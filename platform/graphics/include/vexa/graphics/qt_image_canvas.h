// The canvas on a QImage: pixels exact for rectangles and one-pixel lines
// (no antialiasing), text through Qt's fonts when a QGuiApplication exists.
#pragma once

#include <QImage>

#include "vexa/graphics/canvas.h"

namespace vexa::graphics {

class QtImageCanvas : public Canvas {
 public:
  // A white picture of that size; the resolution says how large a point is.
  QtImageCanvas(int width, int height, int dpiX = 96, int dpiY = 96);

  void LineTo(int x, int y) override;
  void Polyline(std::span<const CanvasPoint> points) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  // Without a QGuiApplication there is no font database: text is then left out.
  void TextOut(int x, int y, std::string_view text) override;
  TextSize TextExtent(std::string_view text) override;

  const QImage& image() const { return image_; }

 private:
  void Fill(int left, int top, int right, int bottom, CanvasColor color);
  void Line(CanvasPoint from, CanvasPoint to);

  QImage image_;
};

}  // namespace vexa::graphics
