// The cell delegate of the rule-table grids.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

namespace vexa::app::gui {

// Draws the rows of inactive rules grey; a selected or focused cell of such
// a row is filled with the colour (231, 249, 255) instead of the selection
// colours. Enter in a cell editor stores the cell, then posts.
class RuleGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static inline const QColor kInactiveText{128, 128, 128};
  static inline const QColor kInactiveSelected{231, 249, 255};

  using QStyledItemDelegate::QStyledItemDelegate;
  std::function<void()> onEnter;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace vexa::app::gui
