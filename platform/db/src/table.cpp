// The cursor over one rule table: order, filter, navigation, field access and the one-record edit buffer.
#include "vexa/db/table.h"

#include <algorithm>

#include "sqlite_util.h"
#include "vexa/db/rule_database.h"
#include "vexa/rtl/text.h"

namespace vexa::db {

using detail::QuoteIdent;
using detail::Statement;

// ---------------------------------------------------------------- Value

bool Value::AsBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i != 0;
  return false;
}

std::int64_t Value::AsInt() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  return 0;
}

const std::string& Value::AsString() const {
  static const std::string empty;
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  return empty;
}

Filter ActiveOnly() { return {{"ACTIVE", true}}; }

// ---------------------------------------------------------------- Table

namespace {

const char* TypeName(FieldType t) {
  switch (t) {
    case FieldType::AutoInc:
      return "record number";
    case FieldType::Integer:
      return "integer";
    case FieldType::Boolean:
      return "Boolean";
    case FieldType::String:
      return "text";
  }
  return "?";
}

}  // namespace

Table::Table(RuleDatabase& db, const TableDef& def) : db_(&db), def_(def), indexName_(def.defaultIndex) {}

Table::~Table() = default;

sqlite3* Table::Handle() const {
  if (!db_ || !db_->conn_) throw DbError("table " + def_.name + " is closed");
  return db_->conn_;
}

void Table::Detach() {
  insert_.reset();
  state_ = TableState::Browse;
  modified_ = false;
  buffer_ = {};
  rows_.clear();
  pos_ = 0;
  eof_ = false;
  dirty_ = true;
}

std::string Table::QualifiedName() const {
  return std::string(def_.inMemory ? kMemorySchema : "main") + "." + QuoteIdent(def_.name);
}

int Table::FieldOrThrow(std::string_view field) const {
  int i = def_.FieldIndex(field);
  if (i < 0) throw DbError("field " + std::string(field) + " not found in table " + def_.name);
  return i;
}

void Table::Load() const {
  if (!dirty_) return;
  std::int64_t keep = (!rows_.empty() && pos_ < rows_.size()) ? rows_[pos_].rowid : 0;
  if (repositionTo_ != 0) keep = repositionTo_;
  repositionTo_ = 0;

  std::string sql = "SELECT rowid";
  for (const auto& f : def_.fields) sql += ", " + QuoteIdent(f.name);
  sql += " FROM " + QualifiedName() + " ORDER BY ";
  if (const IndexDef* ix = def_.FindIndex(indexName_)) {
    for (const auto& name : ix->fields) {
      const FieldDef* f = def_.FindField(name);
      if (f && f->type == FieldType::String)
        // An unset text sorts as "", as the readers see it.
        sql += "IFNULL(" + QuoteIdent(f->name) + ", '') COLLATE " + (ix->ignoreCase ? detail::kCollation : "BINARY") +
               ", ";
      else
        sql += QuoteIdent(name) + ", ";
    }
  }
  sql += "rowid";

  Statement st(Handle(), sql);
  std::vector<Record> rows;
  while (st.Step()) {
    Record r;
    r.rowid = st.ColumnInt(0);
    r.values.reserve(def_.fields.size());
    for (std::size_t i = 0; i < def_.fields.size(); ++i) {
      int col = static_cast<int>(i) + 1;
      if (st.ColumnIsNull(col)) {
        r.values.emplace_back();
        continue;
      }
      switch (def_.fields[i].type) {
        case FieldType::Boolean:
          r.values.emplace_back(st.ColumnInt(col) != 0);
          break;
        case FieldType::AutoInc:
        case FieldType::Integer:
          r.values.emplace_back(st.ColumnInt(col));
          break;
        case FieldType::String:
          r.values.emplace_back(st.ColumnText(col));
          break;
      }
    }
    bool pass = true;
    for (const auto& c : filter_) pass = pass && Matches(r, c);
    if (pass) rows.push_back(std::move(r));
  }
  rows_ = std::move(rows);
  dirty_ = false;
  // Never reused, also across tables: a reader never mistakes new rows for old.
  static std::uint64_t lastGeneration = 0;
  generation_ = ++lastGeneration;

  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Record& r) { return r.rowid == keep; });
  if (it != rows_.end())
    pos_ = static_cast<std::size_t>(it - rows_.begin());
  else if (pos_ >= rows_.size())
    pos_ = rows_.empty() ? 0 : rows_.size() - 1;
}

void Table::Reposition(std::int64_t rowid) {
  // The rows are read again when next needed, so that appending many records
  // in a row costs one read, not one per record.
  dirty_ = true;
  repositionTo_ = rowid;
  eof_ = false;
}

bool Table::Matches(const Record& r, const FieldCondition& c) const {
  int i = FieldOrThrow(c.field);
  const Value& stored = r.values[static_cast<std::size_t>(i)];
  switch (def_.fields[static_cast<std::size_t>(i)].type) {
    case FieldType::String:
      return c.ignoreCase ? rtl::EqualsIgnoreCase(stored.AsString(), c.value.AsString())
                          : stored.AsString() == c.value.AsString();
    case FieldType::Boolean:
      return stored.AsBool() == c.value.AsBool();
    case FieldType::AutoInc:
    case FieldType::Integer:
      if (c.value.IsNull() || stored.IsNull()) return c.value.IsNull() && stored.IsNull();
      return stored.AsInt() == c.value.AsInt();
  }
  return false;
}

void Table::CheckBrowseMode() {
  if (state_ == TableState::Browse) return;
  if (modified_)
    Post();
  else
    Cancel();
}

void Table::Changed() {
  if (onChange_) onChange_();
}

// ---- order and filter

void Table::SetIndexName(std::string_view index) {
  const IndexDef* ix = def_.FindIndex(index);
  if (!index.empty() && !ix) throw DbError("index " + std::string(index) + " not found in table " + def_.name);
  CheckBrowseMode();
  Load();  // so the current row is kept across the change of order
  indexName_ = index.empty() ? std::string() : ix->name;
  dirty_ = true;
  eof_ = false;
}

void Table::SetFilter(Filter filter) {
  for (const auto& c : filter) FieldOrThrow(c.field);
  CheckBrowseMode();
  filter_ = std::move(filter);
  dirty_ = true;
  repositionTo_ = 0;
  pos_ = 0;
  eof_ = false;
  rows_.clear();
}

void Table::ClearFilter() { SetFilter({}); }

// ---- navigation

void Table::First() {
  CheckBrowseMode();
  Load();
  pos_ = 0;
  eof_ = rows_.empty();
}

void Table::Next() {
  CheckBrowseMode();
  Load();
  if (pos_ + 1 < rows_.size())
    ++pos_;
  else
    eof_ = true;
}

void Table::Last() {
  CheckBrowseMode();
  Load();
  pos_ = rows_.empty() ? 0 : rows_.size() - 1;
  eof_ = true;
}

bool Table::Eof() const {
  Load();
  return eof_ || rows_.empty();
}

std::size_t Table::RecordCount() const {
  Load();
  return rows_.size();
}

std::size_t Table::RecNo() const {
  Load();
  return pos_;
}

void Table::MoveTo(std::size_t recNo) {
  CheckBrowseMode();
  Load();
  if (recNo >= rows_.size()) throw DbError("row " + std::to_string(recNo) + " is outside table " + def_.name);
  pos_ = recNo;
  eof_ = false;
}

bool Table::Locate(const Filter& conditions) {
  for (const auto& c : conditions) FieldOrThrow(c.field);
  CheckBrowseMode();
  Load();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    bool all = true;
    for (const auto& c : conditions) all = all && Matches(rows_[i], c);
    if (all) {
      pos_ = i;
      eof_ = false;
      return true;
    }
  }
  return false;
}

bool Table::FindKey(const std::vector<Value>& key) {
  const IndexDef* ix = def_.FindIndex(indexName_);
  if (!ix) throw DbError("table " + def_.name + " has no index to search");
  if (key.empty() || key.size() > ix->fields.size())
    throw DbError("key does not fit the index " + ix->name + " of table " + def_.name);
  Filter conditions;
  for (std::size_t i = 0; i < key.size(); ++i) conditions.push_back({ix->fields[i], key[i], ix->ignoreCase});
  return Locate(conditions);
}

// ---- fields

const Table::Record* Table::Current() const {
  Load();
  return rows_.empty() ? nullptr : &rows_[pos_];
}

Value Table::GetValue(std::string_view field) const {
  auto i = static_cast<std::size_t>(FieldOrThrow(field));
  if (state_ != TableState::Browse) return buffer_.values[i];
  const Record* r = Current();
  return r ? r->values[i] : Value();
}

std::string Table::GetString(std::string_view field) const {
  Value v = GetValue(field);
  switch (def_.fields[static_cast<std::size_t>(FieldOrThrow(field))].type) {
    case FieldType::String:
      return v.AsString();
    case FieldType::Boolean:
      return v.IsNull() ? std::string() : (v.AsBool() ? "True" : "False");
    case FieldType::AutoInc:
    case FieldType::Integer:
      return v.IsNull() ? std::string() : std::to_string(v.AsInt());
  }
  return {};
}

bool Table::GetBool(std::string_view field) const {
  const FieldDef& f = def_.fields[static_cast<std::size_t>(FieldOrThrow(field))];
  if (f.type != FieldType::Boolean) throw DbError("field " + f.name + " is not Boolean");
  return GetValue(field).AsBool();
}

std::int64_t Table::GetInt(std::string_view field) const {
  const FieldDef& f = def_.fields[static_cast<std::size_t>(FieldOrThrow(field))];
  if (f.type == FieldType::String) throw DbError("field " + f.name + " is not a number");
  return GetValue(field).AsInt();
}

bool Table::IsNull(std::string_view field) const { return GetValue(field).IsNull(); }

void Table::Assign(int field, Value value) {
  const FieldDef& f = def_.fields[static_cast<std::size_t>(field)];
  if (state_ == TableState::Browse) throw DbError("table " + def_.name + " is not in edit or insert mode");
  if (f.type == FieldType::AutoInc) throw DbError("field " + f.name + " is a record number and cannot be set");
  buffer_.values[static_cast<std::size_t>(field)] = std::move(value);
  modified_ = true;
}

void Table::SetString(std::string_view field, std::string_view value) {
  int i = FieldOrThrow(field);
  const FieldDef& f = def_.fields[static_cast<std::size_t>(i)];
  if (f.type != FieldType::String)
    throw DbError("field " + f.name + " takes a " + TypeName(f.type) + " value, not text");
  // The engine kept what fits and dropped the rest.
  if (value.size() > static_cast<std::size_t>(f.size)) value = value.substr(0, static_cast<std::size_t>(f.size));
  Assign(i, Value(value));
}

void Table::SetBool(std::string_view field, bool value) {
  int i = FieldOrThrow(field);
  const FieldDef& f = def_.fields[static_cast<std::size_t>(i)];
  if (f.type != FieldType::Boolean)
    throw DbError("field " + f.name + " takes a " + TypeName(f.type) + " value, not a Boolean");
  Assign(i, Value(value));
}

void Table::SetInt(std::string_view field, std::int64_t value) {
  int i = FieldOrThrow(field);
  const FieldDef& f = def_.fields[static_cast<std::size_t>(i)];
  if (f.type != FieldType::Integer && f.type != FieldType::AutoInc)
    throw DbError("field " + f.name + " takes a " + TypeName(f.type) + " value, not an integer");
  Assign(i, Value(value));
}

void Table::Clear(std::string_view field) { Assign(FieldOrThrow(field), Value()); }

// ---- editing

void Table::Append() {
  CheckBrowseMode();
  Handle();
  buffer_ = Record{0, std::vector<Value>(def_.fields.size())};
  // The new-record defaults of the rule tables.
  if (int i = def_.FieldIndex("ACTIVE"); i >= 0) buffer_.values[static_cast<std::size_t>(i)] = Value(true);
  if (def_.id == TableId::UserSource)
    buffer_.values[static_cast<std::size_t>(def_.FieldIndex("STRING_OPERATION"))] = Value("SR");
  state_ = TableState::Insert;
  modified_ = false;  // defaults alone do not make the record worth keeping
}

void Table::Edit() {
  if (state_ != TableState::Browse) return;
  Load();
  if (rows_.empty()) {
    Append();
    return;
  }
  buffer_ = rows_[pos_];
  state_ = TableState::Edit;
  modified_ = false;
}

void Table::Post() {
  if (state_ == TableState::Browse) throw DbError("table " + def_.name + " is not in edit or insert mode");
  // A value must stay one line: the exchange file and the line rules could
  // not carry it whole.
  for (std::size_t i = 0; i < def_.fields.size(); ++i) {
    if (def_.fields[i].type != FieldType::String) continue;
    const std::string& s = buffer_.values[i].AsString();
    if (s.find_first_of("\r\n") != std::string::npos)
      throw DbError("a line break is not allowed in a rule value: field " + def_.fields[i].name + " of table " +
                    def_.name + "; the record was not saved");
  }

  sqlite3* db = Handle();
  std::string sql;
  std::vector<std::size_t> cols;
  for (std::size_t i = 0; i < def_.fields.size(); ++i)
    if (def_.fields[i].type != FieldType::AutoInc) cols.push_back(i);

  std::int64_t rowid = buffer_.rowid;
  if (state_ == TableState::Insert) {
    if (!insert_) {
      std::string names, marks;
      for (std::size_t k = 0; k < cols.size(); ++k) {
        names += (k ? ", " : "") + QuoteIdent(def_.fields[cols[k]].name);
        marks += k ? ", ?" : "?";
      }
      insert_ =
          std::make_unique<Statement>(db, "INSERT INTO " + QualifiedName() + " (" + names + ") VALUES (" + marks + ")");
    }
    Statement& st = *insert_;
    for (std::size_t k = 0; k < cols.size(); ++k) st.Bind(static_cast<int>(k) + 1, buffer_.values[cols[k]]);
    st.Run();
    rowid = sqlite3_last_insert_rowid(db);
  } else {
    std::string sets;
    for (std::size_t k = 0; k < cols.size(); ++k)
      sets += (k ? ", " : "") + QuoteIdent(def_.fields[cols[k]].name) + " = ?";
    Statement st(db, "UPDATE " + QualifiedName() + " SET " + sets + " WHERE rowid = ?");
    for (std::size_t k = 0; k < cols.size(); ++k) st.Bind(static_cast<int>(k) + 1, buffer_.values[cols[k]]);
    st.BindInt(static_cast<int>(cols.size()) + 1, rowid);
    st.Run();
    if (sqlite3_changes(db) != 1) throw DbError("the record being edited in table " + def_.name + " no longer exists");
  }
  state_ = TableState::Browse;
  modified_ = false;
  buffer_ = {};
  Reposition(rowid);
  Changed();
}

void Table::Cancel() {
  state_ = TableState::Browse;
  modified_ = false;
  buffer_ = {};
}

void Table::Delete() {
  if (state_ == TableState::Insert) {
    Cancel();
    return;
  }
  Cancel();
  Load();
  if (rows_.empty()) throw DbError("table " + def_.name + " is empty: nothing to delete");
  std::size_t at = pos_;
  Statement st(Handle(), "DELETE FROM " + QualifiedName() + " WHERE rowid = ?");
  st.BindInt(1, rows_[at].rowid);
  st.Run();
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
  dirty_ = true;
  Load();
  pos_ = rows_.empty() ? 0 : std::min(at, rows_.size() - 1);
  eof_ = rows_.empty();
  Changed();
}

void Table::EmptyTable() {
  Cancel();
  sqlite3* db = Handle();
  {
    detail::Savepoint sp(db);
    detail::Exec(db, "DELETE FROM " + QualifiedName());
    // Numbering starts again from 1. A table made without AUTOINCREMENT
    // (an older file) has no counter to reset.
    if (!def_.inMemory && def_.fields.front().type == FieldType::AutoInc &&
        Statement(db, "SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'").Step()) {
      Statement st(db, "DELETE FROM main.sqlite_sequence WHERE name = ? COLLATE NOCASE");
      st.BindText(1, def_.name);
      st.Run();
    }
    sp.Release();
  }
  rows_.clear();
  dirty_ = true;
  pos_ = 0;
  eof_ = true;
  Changed();
}

const std::vector<Table::Record>& Table::Records() const {
  Load();
  return rows_;
}

}  // namespace vexa::db
