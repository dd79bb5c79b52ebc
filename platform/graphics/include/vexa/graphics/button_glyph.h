// Button glyphs as the VCL draws them. A glyph bitmap holds up to four states
// side by side (up, disabled, down, held down), NumGlyphs of them, and is
// drawn without its transparent colour: the colour of its bottom-left pixel.
#pragma once

#include <QImage>

namespace vexa::graphics {

// The glyph's first state (its first width / `numGlyphs` columns; the count
// held to 1..4 as the VCL holds it) with the pixels of the transparent colour
// made transparent. A glyph with alpha of its own keeps its alpha instead.
// ARGB32; a null image stays null.
QImage ButtonGlyphFirstState(const QImage& glyph, int numGlyphs);

}  // namespace vexa::graphics
