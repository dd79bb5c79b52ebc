// The size chart of the Convert page: one bar per named progress-bar control
// of the model, labelled with its caption, as tall as its position (KB).
// It paints straight from the model.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "vexa/ui/option_controls.h"

namespace vexa::app::gui {

class SizeChart : public QWidget {
  Q_OBJECT

 public:
  SizeChart(const ui::OptionControls& controls, std::vector<std::string> bars, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {360, 220}; }

  // The bars' rectangles as last painted, in bar order (for tests).
  const std::vector<QRect>& BarRects() const { return barRects_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ui::OptionControls& controls_;
  std::vector<std::string> bars_;
  std::vector<QRect> barRects_;
};

}  // namespace vexa::app::gui
