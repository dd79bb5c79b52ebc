// The size chart of the Convert page, painted straight from the model's progress-bar controls.
#include "vexa/app/ui/size_chart.h"

#include <QPainter>
#include <algorithm>

#include "vexa/app/ui/qt_services.h"

namespace vexa::app::gui {

namespace {

const QColor kBarColours[] = {QColor(70, 130, 180), QColor(237, 125, 49)};

}  // namespace

SizeChart::SizeChart(const ui::OptionControls& controls, std::vector<std::string> bars, QWidget* parent)
    : QWidget(parent), controls_(controls), bars_(std::move(bars)) {
  setMinimumSize(260, 160);
}

void SizeChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Qt::white);

  const QFontMetrics fm = fontMetrics();
  const int line = fm.height();
  const QRect plot = rect().adjusted(12, line + 12, -12, -(line + 10));
  p.setPen(Qt::black);
  p.drawText(QRect(0, 4, width(), line), Qt::AlignHCenter, QStringLiteral("Size (KB)"));
  p.setPen(QColor(160, 160, 160));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());

  int top = 1;
  for (const auto& name : bars_) top = std::max(top, controls_.State(name).position);
  const double scale = (plot.height() - line - 4) / static_cast<double>(top);

  barRects_.clear();
  const int n = static_cast<int>(bars_.size());
  const int slot = n > 0 ? plot.width() / n : plot.width();
  for (int i = 0; i < n; ++i) {
    const ui::ControlState& s = controls_.State(bars_[static_cast<std::size_t>(i)]);
    const int value = std::max(s.position, 0);
    const int h = static_cast<int>(value * scale);
    const int barWidth = slot / 2;
    const QRect bar(plot.left() + i * slot + (slot - barWidth) / 2, plot.bottom() - h, barWidth, h);
    barRects_.push_back(bar);
    p.fillRect(bar, kBarColours[i % 2]);
    p.setPen(Qt::black);
    p.drawText(QRect(bar.left() - slot / 4, bar.top() - line - 2, barWidth + slot / 2, line), Qt::AlignHCenter,
               QString::number(value));
    p.drawText(QRect(plot.left() + i * slot, plot.bottom() + 4, slot, line), Qt::AlignHCenter, ToQt(s.caption));
  }
}

}  // namespace vexa::app::gui
