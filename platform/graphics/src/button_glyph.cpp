// Button glyphs: the first of their states, their transparent colour cut out.
#include "vexa/graphics/button_glyph.h"

#include <algorithm>

namespace vexa::graphics {

QImage ButtonGlyphFirstState(const QImage& glyph, int numGlyphs) {
  if (glyph.isNull()) return {};
  const int states = std::clamp(numGlyphs, 1, 4);
  const int width = std::max(1, glyph.width() / states);
  QImage first = glyph.copy(0, 0, width, glyph.height()).convertToFormat(QImage::Format_ARGB32);
  if (glyph.hasAlphaChannel()) return first;
  const QRgb key = glyph.pixel(0, glyph.height() - 1) & 0x00FFFFFFu;
  for (int y = 0; y < first.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(first.scanLine(y));
    for (int x = 0; x < first.width(); ++x)
      if ((line[x] & 0x00FFFFFFu) == key) line[x] = qRgba(0, 0, 0, 0);
  }
  return first;
}

}  // namespace vexa::graphics
