// Drawing controls and forms with QPainter into a QImage. Text needs a
// QGuiApplication (the offscreen platform will do); shapes and pictures do not.
#pragma once

#include <QImage>

class QPainter;

namespace vexa::fmx {

class TControl;
class TForm;

// Draws a visible control and what it holds, in child order (a styled
// control's style first), at its position in the painter's coordinates.
void PaintControl(TControl& control, QPainter& painter);

// Loads the styles of the form's controls, lays it out and draws it at its
// client size on its fill. A null image when the client area is empty or
// larger than 16384 pixels a side.
QImage RenderForm(TForm& form);

}  // namespace vexa::fmx
