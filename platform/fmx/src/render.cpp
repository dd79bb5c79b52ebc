// Painting controls and forms.
#include "vexa/fmx/render.h"

#include <QPainter>

#include "vexa/fmx/control.h"
#include "vexa/fmx/form.h"

namespace vexa::fmx {

void PaintControl(TControl& control, QPainter& painter) {
  if (!control.Visible() || control.Opacity <= 0) return;
  painter.save();
  painter.translate(control.Position.X(), control.Position.Y());
  painter.setOpacity(painter.opacity() * std::min(control.Opacity, 1.0));
  control.Paint(painter);
  for (TControl* child : control.LayoutChildren()) PaintControl(*child, painter);
  painter.restore();
}

QImage RenderForm(TForm& form) {
  constexpr int kMaxSide = 16384;
  if (form.ClientWidth() <= 0 || form.ClientHeight() <= 0 || form.ClientWidth() > kMaxSide ||
      form.ClientHeight() > kMaxSide)
    return QImage();
  form.ApplyStyleLookups();
  QImage image(form.ClientWidth(), form.ClientHeight(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  if (form.Fill.Kind == TBrushKind::Solid) painter.fillRect(form.ClientRect(), ToQColor(form.Fill.Color));
  for (const auto& child : form.children())
    if (auto* control = dynamic_cast<TControl*>(child.get())) PaintControl(*control, painter);
  painter.end();
  return image;
}

}  // namespace vexa::fmx
