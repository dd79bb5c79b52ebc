// The rule-table grid model: the columns of each table and the rows of its cursor, edited in place.
#include "vexa/app/ui/rule_grid_model.h"

#include <QPointer>
#include <algorithm>
#include <functional>

#include "vexa/app/ui/qt_services.h"
#include "vexa/db/schema.h"

namespace vexa::app::gui {

// ---------------------------------------------------------------- columns

namespace {

struct ColumnLook {
  db::TableId table;
  std::string_view field;
  std::string_view title;  // "" keeps the field name
  int widthChars;          // 0 takes the width from the field
};

// clang-format off
constexpr ColumnLook kLooks[] = {
    {db::TableId::Components, "ID_COMPONENT", "ID", 5},
    {db::TableId::Components, "NAME_VCL_COMPONENT", "SOURCE COMPONENT", 0},
    {db::TableId::Components, "NAME_FIREMONKEY_COMPONENT", "DESTINATION COMPONENT", 0},
    {db::TableId::Components, "NAME_FIREMONKEY_COMPONENT_UNIT", "UNIT DESTINATION COMPONENT", 0},
    {db::TableId::Components, "VISUAL", "FMX", 0},
    {db::TableId::Property, "ID_PROPERTY", "ID", 5},
    {db::TableId::Property, "NAME_VCL_COMPONENT", "SOURCE COMPONENT", 0},
    {db::TableId::Property, "NAME_VCL_PROPERTY", "SOURCE PROPERTY", 0},
    {db::TableId::Property, "NAME_FIREMONKEY_PROPERTY", "DESTINATION PROPERTY", 0},
    {db::TableId::OldUses, "ID", "ID", 5},
    {db::TableId::OldUses, "NAME_UNIT", "UNIT NAME", 0},
    {db::TableId::UserSource, "ID", "ID", 5},
    {db::TableId::UserSource, "ORIGINAL_SOURCE_LINE", "ORIGINAL SOURCE LINE", 45},
    {db::TableId::UserSource, "DESTINATION_SOURCE_LINE", "DESTINATION SOURCE LINE", 45},
    {db::TableId::UserSource, "CASE_SENSITIVE", "CASE SENS.", 0},
};
// clang-format on

// Kept by the table, never shown.
constexpr std::string_view kHiddenField = "STRING_OPERATION";

}  // namespace

std::vector<GridColumn> GridColumns(db::TableId table) {
  std::vector<GridColumn> columns;
  for (const db::FieldDef& f : db::Definition(table).fields) {
    if (f.name == kHiddenField) continue;
    GridColumn c{.field = f.name, .title = f.name, .type = f.type, .size = f.size};
    for (const ColumnLook& look : kLooks)
      if (look.table == table && look.field == f.name) {
        if (!look.title.empty()) c.title = std::string(look.title);
        c.widthChars = look.widthChars;
      }
    if (c.widthChars == 0) {
      // As wide as the value or the title, within reason.
      int value = f.type == db::FieldType::String ? std::min(f.size, 24) : 5;
      c.widthChars = std::max(value, static_cast<int>(c.title.size()) + 2);
    }
    c.copyable = f.type == db::FieldType::String;
    columns.push_back(std::move(c));
  }
  return columns;
}

// ---------------------------------------------------------------- model

class RuleGridModel::Quiet {
 public:
  explicit Quiet(RuleGridModel& m) : m_(m) { ++m_.quiet_; }
  ~Quiet() { --m_.quiet_; }

 private:
  RuleGridModel& m_;
};

RuleGridModel::RuleGridModel(db::TableId table, ui::MessageService& messages, QObject* parent)
    : QAbstractTableModel(parent), id_(table), messages_(messages), columns_(GridColumns(table)) {
  const db::TableDef& def = db::Definition(table);
  for (const GridColumn& c : columns_) fieldIndex_.push_back(def.FieldIndex(c.field));
  activeField_ = def.FieldIndex("ACTIVE");
}

void RuleGridModel::SetTable(db::Table* table) {
  beginResetModel();
  table_ = table;
  if (table_) {
    QPointer<RuleGridModel> self(this);
    table_->SetChangeHandler([self] {
      if (self && self->quiet_ == 0) self->Reload();
    });
  }
  endResetModel();
}

void RuleGridModel::Reload() {
  beginResetModel();
  endResetModel();
}

void RuleGridModel::Report(const std::exception& e) { messages_.Show(e.what(), "Error", ui::MessageIcon::Error); }

int RuleGridModel::Stored() const {
  if (!table_) return 0;
  try {
    return static_cast<int>(table_->Records().size());
  } catch (const db::DbError&) {
    return 0;  // the database went away under the grid
  }
}

bool RuleGridModel::Inserting() const { return table_ && table_->State() == db::TableState::Insert; }

int RuleGridModel::EditingRow() const {
  if (!table_) return -1;
  switch (table_->State()) {
    case db::TableState::Insert:
      return Stored();
    case db::TableState::Edit:
      return static_cast<int>(table_->RecNo());
    case db::TableState::Browse:
      break;
  }
  return -1;
}

int RuleGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !table_) return 0;
  return Stored() + (Inserting() ? 1 : 0);
}

int RuleGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

db::Value RuleGridModel::ValueAt(int row, int field) const {
  if (!table_ || field < 0) return {};
  try {
    if (row == EditingRow()) return table_->GetValue(db::Definition(id_).fields[static_cast<std::size_t>(field)].name);
    const auto& rows = table_->Records();
    if (row >= 0 && static_cast<std::size_t>(row) < rows.size())
      return rows[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(field)];
  } catch (const db::DbError&) {
  }
  return {};
}

QVariant RuleGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !table_) return {};
  const GridColumn& c = columns_[static_cast<std::size_t>(index.column())];
  const db::Value v = ValueAt(index.row(), fieldIndex_[static_cast<std::size_t>(index.column())]);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      switch (c.type) {
        case db::FieldType::String:
          return ToQt(v.AsString());
        case db::FieldType::AutoInc:
        case db::FieldType::Integer:
          return v.IsNull() ? QVariant() : QVariant(static_cast<qlonglong>(v.AsInt()));
        case db::FieldType::Boolean:
          return {};
      }
      return {};
    case Qt::CheckStateRole:
      if (c.type == db::FieldType::Boolean) return v.AsBool() ? Qt::Checked : Qt::Unchecked;
      return {};
    case kInactiveRole:
      return activeField_ >= 0 && !ValueAt(index.row(), activeField_).AsBool();
    default:
      return {};
  }
}

QVariant RuleGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || static_cast<std::size_t>(section) >= columns_.size()) return {};
    return ToQt(columns_[static_cast<std::size_t>(section)].title);
  }
  // The record indicator: "*" a new record, ">" a record being edited.
  if (section == EditingRow()) return Inserting() ? QStringLiteral("*") : QStringLiteral(">");
  return QString();
}

Qt::ItemFlags RuleGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  switch (columns_[static_cast<std::size_t>(index.column())].type) {
    case db::FieldType::String:
      f |= Qt::ItemIsEditable;
      break;
    case db::FieldType::Boolean:
      f |= Qt::ItemIsUserCheckable;
      break;
    default:
      break;  // the record number is the table's
  }
  return f;
}

void RuleGridModel::RowChanged(int row) {
  if (row < 0 || row >= rowCount()) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit headerDataChanged(Qt::Vertical, row, row);
}

void RuleGridModel::AllRowsChanged() {
  const int rows = rowCount();
  if (rows == 0) return;
  emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

bool RuleGridModel::BeginEdit(int row) {
  if (!table_) return false;
  const int editing = EditingRow();
  if (editing == row) return true;
  if (editing >= 0) LeaveRow(editing);
  if (row < 0 || row >= Stored()) return false;
  try {
    Quiet quiet(*this);
    table_->MoveTo(static_cast<std::size_t>(row));
    table_->Edit();
  } catch (const db::DbError& e) {
    Report(e);
    return false;
  }
  emit headerDataChanged(Qt::Vertical, row, row);
  return true;
}

bool RuleGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !table_) return false;
  const GridColumn& c = columns_[static_cast<std::size_t>(index.column())];
  const bool text = c.type == db::FieldType::String && role == Qt::EditRole;
  const bool check = c.type == db::FieldType::Boolean && role == Qt::CheckStateRole;
  if (!text && !check) return false;
  if (!BeginEdit(index.row())) return false;
  try {
    Quiet quiet(*this);
    if (text)
      table_->SetString(c.field, FromQt(value.toString()));
    else
      table_->SetBool(c.field, value.toInt() == Qt::Checked);
  } catch (const db::DbError& e) {
    Report(e);
    return false;
  }
  RowChanged(EditingRow());  // ACTIVE colours the whole row
  return true;
}

bool RuleGridModel::PostCurrent() {
  const int row = EditingRow();
  if (row < 0) return true;
  const int before = rowCount();
  try {
    Quiet quiet(*this);
    table_->Post();
  } catch (const db::DbError& e) {
    Report(e);
    DropCurrent();
    return false;
  }
  // A posted new record takes the place of the new row at the end.
  if (rowCount() == before)
    AllRowsChanged();
  else
    Reload();
  return true;
}

void RuleGridModel::DropCurrent() {
  const int row = EditingRow();
  if (row < 0) return;
  Quiet quiet(*this);
  if (Inserting()) {
    beginRemoveRows({}, row, row);
    table_->Cancel();
    endRemoveRows();
  } else {
    table_->Cancel();
    RowChanged(row);
  }
}

bool RuleGridModel::LeaveRow(int row) {
  // A row change the view reports while this model moves rows itself (a
  // dropped new row takes the current row with it) is not the user's.
  if (quiet_ > 0) return true;
  if (row < 0 || row != EditingRow()) return true;
  if (table_->Modified()) return PostCurrent();
  DropCurrent();
  return true;
}

bool RuleGridModel::Post() { return EditingRow() < 0 || PostCurrent(); }

void RuleGridModel::CancelEdit() { DropCurrent(); }

int RuleGridModel::AppendRow() {
  if (!table_) return -1;
  if (Inserting()) return EditingRow();
  if (const int editing = EditingRow(); editing >= 0) LeaveRow(editing);
  const int row = Stored();
  try {
    Quiet quiet(*this);
    beginInsertRows({}, row, row);
    table_->Append();
    endInsertRows();
  } catch (const db::DbError& e) {
    endInsertRows();
    Report(e);
    Reload();
    return -1;
  }
  return row;
}

bool RuleGridModel::DeleteRows(std::vector<int> rows) {
  if (!table_) return false;
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  try {
    for (int row : rows) {
      const int editing = EditingRow();
      if (row == editing && Inserting()) {
        DropCurrent();
        continue;
      }
      if (row < 0 || row >= Stored()) continue;
      if (row == editing) {
        Quiet quiet(*this);
        table_->Cancel();  // the record goes; its changes with it
      } else if (editing >= 0) {
        LeaveRow(editing);
      }
      Quiet quiet(*this);
      table_->MoveTo(static_cast<std::size_t>(row));
      beginRemoveRows({}, row, row);
      table_->Delete();
      endRemoveRows();
    }
  } catch (const db::DbError& e) {
    Report(e);
    Reload();
    return false;
  }
  return true;
}

std::optional<std::string> RuleGridModel::CopyText(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return std::nullopt;
  if (!columns_[static_cast<std::size_t>(column)].copyable) return std::nullopt;
  return ValueAt(row, fieldIndex_[static_cast<std::size_t>(column)]).AsString();
}

bool RuleGridModel::Paste(int row, int column, const std::string& text) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
  if (!BeginEdit(row)) return false;
  const GridColumn& c = columns_[static_cast<std::size_t>(column)];
  if (c.copyable) {
    try {
      Quiet quiet(*this);
      table_->SetString(c.field, text);
    } catch (const db::DbError& e) {
      Report(e);
      DropCurrent();
      return false;
    }
  }
  RowChanged(EditingRow());
  return PostCurrent();
}

}  // namespace vexa::app::gui
