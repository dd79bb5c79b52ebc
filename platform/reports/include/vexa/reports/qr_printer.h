// The report printer stand-in: the canvas a printable prints on and the
// mapping of report positions to printer pixels.
#pragma once

#include <cmath>

#include "vexa/graphics/canvas.h"

namespace vexa::reports {

// Report positions and sizes are screen pixels at this resolution.
inline constexpr int kScreenPixelsPerInch = 96;

class TQRPrinter {
 public:
  explicit TQRPrinter(graphics::Canvas& canvas) : Canvas(canvas) {}
  // The printer pixel of a horizontal or vertical report position.
  int XPos(double position) const {
    return static_cast<int>(std::lround(position * Canvas.DpiX() / kScreenPixelsPerInch));
  }
  int YPos(double position) const {
    return static_cast<int>(std::lround(position * Canvas.DpiY() / kScreenPixelsPerInch));
  }

  graphics::Canvas& Canvas;
};

}  // namespace vexa::reports
