// Thin RAII over the SQLite C API. Every value goes in as a bound parameter;
// only identifiers from the schema definitions are ever part of SQL text.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "vexa/db/table.h"

namespace vexa::db::detail {

inline constexpr const char* kCollation = "VEXA_NOCASE";

// Compares text "ignoring case by the user's locale" (ASCII and the
// Latin-1 / Windows-1252 letters).
void RegisterCollation(sqlite3* db);

// "name" with embedded quotes doubled.
std::string QuoteIdent(std::string_view name);

[[noreturn]] void ThrowSqlite(sqlite3* db, std::string_view what);

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const Value& v);  // 1-based
  Statement& BindText(int index, std::string_view text);
  Statement& BindInt(int index, std::int64_t v);
  // true while a row is ready; false when done. Errors throw DbError.
  bool Step();
  void Run() {
    while (Step()) {
    }
  }

  int ColumnCount() const;
  bool ColumnIsNull(int col) const;
  std::int64_t ColumnInt(int col) const;
  std::string ColumnText(int col) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::string sql_;
};

// Runs a statement without parameters; throws DbError on failure.
void Exec(sqlite3* db, std::string_view sql);
// The same, returning the error text instead of throwing ("" when it ran).
std::string TryExec(sqlite3* db, std::string_view sql);

// A savepoint: nests inside an open transaction and starts one otherwise.
class Savepoint {
 public:
  explicit Savepoint(sqlite3* db);
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  void Release();

 private:
  sqlite3* db_;
  bool done_ = false;
};

}  // namespace vexa::db::detail
