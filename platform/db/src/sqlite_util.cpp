// Thin RAII over the SQLite C API: statements with bound parameters, savepoints and the folding collation.
#include "sqlite_util.h"

#include "vexa/rtl/text.h"

namespace vexa::db::detail {

namespace {

int CompareFolded(void*, int na, const void* a, int nb, const void* b) {
  return rtl::CompareIgnoreCase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(na)),
                                std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(nb)));
}

}  // namespace

void RegisterCollation(sqlite3* db) {
  if (sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, CompareFolded, nullptr) != SQLITE_OK)
    ThrowSqlite(db, "registering the collation");
}

std::string QuoteIdent(std::string_view name) {
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

void ThrowSqlite(sqlite3* db, std::string_view what) {
  std::string msg(what);
  msg += ": ";
  msg += db ? sqlite3_errmsg(db) : "no database";
  throw DbError(msg);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
  if (sqlite3_prepare_v2(db, sql_.c_str(), static_cast<int>(sql_.size()), &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    ThrowSqlite(db, sql_);
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, const Value& v) {
  int rc;
  if (v.IsNull())
    rc = sqlite3_bind_null(stmt_, index);
  else if (v.IsBool())
    rc = sqlite3_bind_int64(stmt_, index, v.AsBool() ? 1 : 0);
  else if (v.IsInt())
    rc = sqlite3_bind_int64(stmt_, index, v.AsInt());
  else
    return BindText(index, v.AsString());
  if (rc != SQLITE_OK) ThrowSqlite(db_, sql_);
  return *this;
}

Statement& Statement::BindText(int index, std::string_view text) {
  // Bytes go in as they are: SQLite neither checks nor converts UTF-8 when
  // the database encoding is UTF-8, so 8-bit text round-trips.
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    ThrowSqlite(db_, sql_);
  return *this;
}

Statement& Statement::BindInt(int index, std::int64_t v) {
  if (sqlite3_bind_int64(stmt_, index, v) != SQLITE_OK) ThrowSqlite(db_, sql_);
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) {
    sqlite3_reset(stmt_);
    return false;
  }
  std::string msg = sql_ + ": " + sqlite3_errmsg(db_);
  sqlite3_reset(stmt_);
  throw DbError(msg);
}

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

bool Statement::ColumnIsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

std::int64_t Statement::ColumnInt(int col) const { return sqlite3_column_int64(stmt_, col); }

std::string Statement::ColumnText(int col) const {
  const auto* p = sqlite3_column_text(stmt_, col);
  int n = sqlite3_column_bytes(stmt_, col);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

void Exec(sqlite3* db, std::string_view sql) {
  std::string err = TryExec(db, sql);
  if (!err.empty()) throw DbError(std::string(sql) + ": " + err);
}

std::string TryExec(sqlite3* db, std::string_view sql) {
  std::string text(sql);
  char* err = nullptr;
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return {};
  std::string msg = err ? err : sqlite3_errmsg(db);
  sqlite3_free(err);
  return msg.empty() ? "failed" : msg;
}

Savepoint::Savepoint(sqlite3* db) : db_(db) { Exec(db_, "SAVEPOINT vexa_sp"); }

Savepoint::~Savepoint() {
  if (!done_) {
    TryExec(db_, "ROLLBACK TO vexa_sp");
    TryExec(db_, "RELEASE vexa_sp");
  }
}

void Savepoint::Release() {
  Exec(db_, "RELEASE vexa_sp");
  done_ = true;
}

}  // namespace vexa::db::detail
