// Drawing of barcode symbols on a canvas: every bar and space a filled
// rectangle, bars in the bar colour and spaces in the background colour,
// from the area's origin to the right.
#pragma once

#include <string_view>

#include "vexa/graphics/canvas.h"

namespace vexa::report::barcodes {

struct DrawArea {
  graphics::Canvas& canvas;
  bool ownCanvas = false;  // the control's own canvas: a symbol that cannot be drawn shows an outline
  int x = 0, y = 0;        // origin
  int width = 0, height = 0;
  int resX = 96, resY = 96;  // pixels per inch
  graphics::CanvasColor barColor = graphics::kCanvasBlack;
  graphics::CanvasColor color = graphics::kCanvasWhite;
  bool clearZone = true;
};

// What is drawn instead of a symbol that does not fit or whose text the
// symbology cannot encode: the control's outline on its own canvas, nothing
// on any other.
void DrawOutline(const DrawArea& area);

void DrawCode39(const DrawArea& area, std::string_view text);
void DrawInterleaved2Of5(const DrawArea& area, std::string_view text);
void DrawItf14(const DrawArea& area, std::string_view text);
// POSTNET of `digits` (5, 9 or 11) digits: shorter texts get a check digit.
void DrawPostnet(const DrawArea& area, std::string_view text, int digits);
// Facing identification mark 0 (A), 1 (B) or 2 (C).
void DrawFim(const DrawArea& area, int mark);
// EAN-13 (12 or 13 digits; UPC-A when the first is 0) or EAN-8 (7 or 8).
void DrawEan(const DrawArea& area, std::string_view text);
void DrawCode128(const DrawArea& area, std::string_view text, bool ean128);

}  // namespace vexa::report::barcodes
