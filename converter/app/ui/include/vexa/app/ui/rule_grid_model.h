// The model of a rule table's editing grid. It is a view of a db::Table
// cursor: the rows are the table's rows in its order, the row being edited
// shows the table's edit buffer, and a new row lives in the table's insert
// buffer until it is posted. The model keeps no copy of any value.
//
// As with a data-aware grid: typing in a cell puts the record into edit mode
// and it stays there until the user leaves the row (posted when changed,
// dropped otherwise), presses Enter (posted) or Escape (dropped). A record the
// table refuses (a line break in a value) is reported with the table's own
// error and dropped.
#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <vector>

#include "vexa/db/table.h"
#include "vexa/ui/message_service.h"

namespace vexa::app::gui {

struct GridColumn {
  std::string field;
  std::string title;
  int widthChars = 10;
  db::FieldType type = db::FieldType::String;
  int size = 0;  // text fields: most characters stored
  // Ctrl+C / Ctrl+V work on the column (the grid's own text fields).
  bool copyable = false;
};

// The columns of a table's grid: every field in field order with its title
// and width; "STRING_OPERATION" is not shown.
std::vector<GridColumn> GridColumns(db::TableId table);

class RuleGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // True for the cells of a row whose ACTIVE field is off.
  static constexpr int kInactiveRole = Qt::UserRole + 1;

  RuleGridModel(db::TableId table, ui::MessageService& messages, QObject* parent = nullptr);

  // nullptr detaches (the database was closed). The old table is not
  // touched: it may be gone already.
  void SetTable(db::Table* table);
  db::Table* Table() const { return table_; }
  db::TableId Id() const { return id_; }
  const std::vector<GridColumn>& Columns() const { return columns_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The row being edited or inserted; -1 when the table is browsing.
  int EditingRow() const;
  bool Inserting() const;

  // The cursor leaves `row`: when that row is being edited it is posted if
  // changed and dropped otherwise. False when the table refused the record.
  bool LeaveRow(int row);
  // Enter: the record being edited or inserted is posted.
  bool Post();
  // Escape: the record being edited or inserted is dropped.
  void CancelEdit();
  // A new record (with the table's defaults) as the last row; its row.
  int AppendRow();
  // Deletes the rows (no confirmation here); a new row is only dropped.
  bool DeleteRows(std::vector<int> rows);
  // Ctrl+C: the cell's text when its column is copyable.
  std::optional<std::string> CopyText(int row, int column) const;
  // Ctrl+V: the record enters edit mode, a copyable cell takes the text, and
  // the record is posted.
  bool Paste(int row, int column, const std::string& text);

  // Rereads the table after a change made elsewhere (import, clear-all, the
  // Convert command's posting).
  void Reload();

 private:
  // Held around this model's own table calls: the table's change handler
  // and the view's row-change reports are not acted on meanwhile.
  class Quiet;

  int Stored() const;
  db::Value ValueAt(int row, int field) const;
  bool BeginEdit(int row);
  bool PostCurrent();
  void DropCurrent();
  void RowChanged(int row);
  void AllRowsChanged();
  void Report(const std::exception& e);

  db::TableId id_;
  ui::MessageService& messages_;
  std::vector<GridColumn> columns_;
  std::vector<int> fieldIndex_;  // column -> field of the definition
  int activeField_ = -1;
  db::Table* table_ = nullptr;
  int quiet_ = 0;
};

}  // namespace vexa::app::gui
