// A cursor over one rule table, in the manner of the original data sets:
// an order chosen by index name, an optional filter, First/Next/Eof, field
// access by name and a one-record edit buffer (Append/Edit, then Post or
// Cancel). Strings are 8-bit bytes and are stored without any conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vexa/db/schema.h"

struct sqlite3;

namespace vexa::db {

// Any failure of the database layer that the caller did not ask to be
// reported in another way (a refused value, a misuse, an SQLite error).
class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A field value or a search value. Empty (null) stands for a field never set.
class Value {
 public:
  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(std::int64_t i) : v_(i) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsInt() const { return std::holds_alternative<std::int64_t>(v_); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }

  // Null reads as false, 0 and the empty text.
  bool AsBool() const;
  std::int64_t AsInt() const;
  const std::string& AsString() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::int64_t, std::string> v_;
};

// One "field = value" test. Text compares exactly unless ignoreCase; an unset
// text field equals "" and an unset Boolean equals false.
struct FieldCondition {
  std::string field;
  Value value;
  bool ignoreCase = false;
};
using Filter = std::vector<FieldCondition>;

// The filter the readers of the rule tables use: "ACTIVE = TRUE".
Filter ActiveOnly();

enum class TableState { Browse, Edit, Insert };

class RuleDatabase;
namespace detail {
class Statement;
}

class Table {
 public:
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table();

  const TableDef& Definition() const { return def_; }
  const std::string& Name() const { return def_.name; }

  // --- order and filter -------------------------------------------------
  // "" selects the primary index (insertion order when the table has none).
  // Rows with equal keys keep their insertion order. Unknown name: DbError.
  void SetIndexName(std::string_view index);
  const std::string& IndexName() const { return indexName_; }

  // Only rows passing every condition are seen by the cursor, the count,
  // Locate and FindKey. The cursor goes to the first row.
  void SetFilter(Filter filter);
  void ClearFilter();
  bool Filtered() const { return !filter_.empty(); }

  // --- navigation --------------------------------------------------------
  // Moving away from a record being edited posts it when it was changed and
  // cancels it otherwise.
  void First();
  void Next();
  // The last row becomes current and Eof turns true, as with the original
  // data sets.
  void Last();
  // True when the table has no row or Next went past the last one.
  bool Eof() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  std::size_t RecordCount() const;
  // 0-based position of the current row in the current order.
  std::size_t RecNo() const;
  void MoveTo(std::size_t recNo);

  // The first row (in the current order) that meets every condition becomes
  // current; false leaves the cursor where it was.
  bool Locate(const Filter& conditions);
  // Looks up the leading fields of the current index, comparing as that index
  // does (ignoring case or exactly). Needs a named or primary index.
  bool FindKey(const std::vector<Value>& key);

  // --- fields ------------------------------------------------------------
  // Read from the edit buffer while editing, else from the current row; an
  // empty table reads as unset fields. Unknown field: DbError.
  std::string GetString(std::string_view field) const;
  bool GetBool(std::string_view field) const;
  std::int64_t GetInt(std::string_view field) const;
  bool IsNull(std::string_view field) const;
  Value GetValue(std::string_view field) const;

  // Only while editing. A text longer than the field is cut to its size, as
  // the original engine did on assignment; the type must match the field;
  // the record number field cannot be written.
  void SetString(std::string_view field, std::string_view value);
  void SetBool(std::string_view field, bool value);
  void SetInt(std::string_view field, std::int64_t value);
  void Clear(std::string_view field);

  // --- editing -----------------------------------------------------------
  // A new record with the table's defaults: ACTIVE true, and
  // STRING_OPERATION "SR" in the user-source table.
  void Append();
  // Edits the current row; on an empty table it appends instead.
  void Edit();
  // Writes the buffer. A text value holding a line break (CR or LF) is
  // refused with DbError and the record stays in edit; nothing is written.
  // The posted record becomes the current row.
  void Post();
  void Cancel();
  // Deletes the current row (cancels an insert); the next row becomes current.
  void Delete();
  TableState State() const { return state_; }
  bool Modified() const { return modified_; }

  // Removes every row; record numbers start again from 1.
  void EmptyTable();

  // Called after every change of the stored rows (post, delete, empty).
  void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

  // The current rows in the current order and filter, as stored (for the
  // plain-row readers and grids).
  struct Record {
    std::int64_t rowid = 0;
    std::vector<Value> values;  // in field order of the definition
  };
  const std::vector<Record>& Records() const;
  // Changes whenever the records are read anew from the database: readers
  // that keep rows derived from Records() know when to take them again.
  std::uint64_t Generation() const {
    Load();
    return generation_;
  }

 private:
  friend class RuleDatabase;
  Table(RuleDatabase& db, const TableDef& def);

  sqlite3* Handle() const;
  void Invalidate() { dirty_ = true; }
  void Detach();
  void Load() const;
  void CheckBrowseMode();
  int FieldOrThrow(std::string_view field) const;
  void Assign(int field, Value value);
  const Record* Current() const;
  bool Matches(const Record& r, const FieldCondition& c) const;
  void Reposition(std::int64_t rowid);
  void Changed();
  std::string QualifiedName() const;

  RuleDatabase* db_;
  const TableDef& def_;
  std::string indexName_;
  Filter filter_;

  mutable bool dirty_ = true;
  // The INSERT of Post, prepared once: start-up appends thousands of rows.
  std::unique_ptr<detail::Statement> insert_;
  mutable std::uint64_t generation_ = 0;
  mutable std::int64_t repositionTo_ = 0;  // the row to be current after the next read
  mutable std::vector<Record> rows_;
  mutable std::size_t pos_ = 0;
  mutable bool eof_ = false;

  TableState state_ = TableState::Browse;
  bool modified_ = false;
  Record buffer_;
  std::function<void()> onChange_;
};

}  // namespace vexa::db
