// The rule-table grid view: the table view of one rule table, with its keys, clipboard and context menu.
#include "vexa/app/ui/rule_grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <set>

#include "vexa/app/ui/qt_services.h"

namespace vexa::app::gui {

const char* GridName(db::TableId table) {
  switch (table) {
    case db::TableId::Components:
      return "dbgClassi";
    case db::TableId::Property:
      return "dbgProprieta";
    case db::TableId::OldUses:
      return "dbgOldUses";
    case db::TableId::UserSource:
      return "dbgUpdateUserCode";
    default:
      return "";
  }
}

// ---------------------------------------------------------------- grid

RuleGrid::RuleGrid(db::TableId table, ui::MessageService& messages, QWidget* parent)
    : QTableView(parent),
      messages_(messages),
      model_(new RuleGridModel(table, messages, this)),
      delegate_(new RuleGridDelegate(this)) {
  setObjectName(GridName(table));
  setModel(model_);
  setItemDelegate(delegate_);
  delegate_->onEnter = [this] { Enter(); };
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  for (std::size_t i = 0; i < model_->Columns().size(); ++i)
    setColumnWidth(static_cast<int>(i), model_->Columns()[i].widthChars * digit + 12);

  // Leaving a row posts or drops its pending edit, as the table's cursor does.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            if (previous.isValid() && current.row() != previous.row()) model_->LeaveRow(previous.row());
          });

  auto* add = new QAction(QStringLiteral("Add record"), this);
  connect(add, &QAction::triggered, this, [this] { AppendRow(); });
  auto* remove = new QAction(QStringLiteral("Delete record"), this);
  connect(remove, &QAction::triggered, this, [this] { DeleteSelected(); });
  addAction(add);
  addAction(remove);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void RuleGrid::SetTable(db::Table* table) { model_->SetTable(table); }

void RuleGrid::Enter() {
  if (onEnter)
    onEnter();
  else
    model_->Post();
}

void RuleGrid::CopyCell() {
  const QModelIndex at = currentIndex();
  if (auto text = model_->CopyText(at.row(), at.column())) QGuiApplication::clipboard()->setText(ToQt(*text));
}

void RuleGrid::PasteCell() {
  const QModelIndex at = currentIndex();
  if (!at.isValid()) return;
  model_->Paste(at.row(), at.column(), FromQt(QGuiApplication::clipboard()->text()));
}

void RuleGrid::AppendRow() {
  const int row = model_->AppendRow();
  if (row < 0) return;
  // The first column the user types in.
  int column = 0;
  for (std::size_t i = 0; i < model_->Columns().size(); ++i)
    if (model_->Columns()[i].type == db::FieldType::String) {
      column = static_cast<int>(i);
      break;
    }
  setCurrentIndex(model_->index(row, column));
  scrollTo(currentIndex());
}

bool RuleGrid::DeleteSelected() {
  std::set<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) rows.insert(i.row());
  if (rows.empty() && currentIndex().isValid()) rows.insert(currentIndex().row());
  if (rows.empty()) return false;
  const char* text = rows.size() == 1 ? kDeleteRecordText : kDeleteRecordsText;
  if (messages_.Show(text, kDeleteCaption, ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return false;
  return model_->DeleteRows(std::vector<int>(rows.begin(), rows.end()));
}

void RuleGrid::keyPressEvent(QKeyEvent* event) {
  if (state() != QAbstractItemView::EditingState) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && key == Qt::Key_C) return CopyCell();
    if (mods == Qt::ControlModifier && key == Qt::Key_V) return PasteCell();
    if (mods == Qt::NoModifier || mods == Qt::ControlModifier) {
      switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (mods == Qt::NoModifier) return Enter();
          break;
        case Qt::Key_Insert:
          return AppendRow();
        case Qt::Key_Delete:
          DeleteSelected();
          return;
        case Qt::Key_Escape:
          if (mods == Qt::NoModifier) return model_->CancelEdit();
          break;
        case Qt::Key_Down:
          // Down from the last row starts a new record.
          if (mods == Qt::NoModifier && currentIndex().row() == model_->rowCount() - 1 && !model_->Inserting())
            return AppendRow();
          break;
        default:
          break;
      }
    }
  }
  QTableView::keyPressEvent(event);
}

}  // namespace vexa::app::gui
