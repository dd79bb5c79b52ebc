// The rule-table grid delegate: inactive rows drawn grey, text cells as long as their field, Enter posting.
#include "vexa/app/ui/rule_grid_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "vexa/app/ui/rule_grid_model.h"

namespace vexa::app::gui {

void RuleGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!index.data(RuleGridModel::kInactiveRole).toBool()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const bool marked = opt.state & (QStyle::State_Selected | QStyle::State_HasFocus);
  if (marked) {
    // Top and left edges one pixel in, as the grid's own cell lines stay.
    painter->fillRect(opt.rect.adjusted(1, 1, 0, 0), kInactiveSelected);
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = Qt::NoBrush;
  }
  opt.palette.setColor(QPalette::Text, kInactiveText);
  opt.palette.setColor(QPalette::HighlightedText, kInactiveText);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QWidget* RuleGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    const auto* model = qobject_cast<const RuleGridModel*>(index.model());
    if (model) {
      const GridColumn& c = model->Columns()[static_cast<std::size_t>(index.column())];
      if (c.size > 0) line->setMaxLength(c.size);
    }
  }
  return editor;
}

bool RuleGridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      // Stored at once (Qt would do it later), so Enter posts the new value.
      auto* editor = qobject_cast<QWidget*>(object);
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      if (onEnter) onEnter();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace vexa::app::gui
