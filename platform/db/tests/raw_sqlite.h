// Direct SQLite access for the tests: builds databases of older layouts and
// reads back what the layer wrote, independently of the layer itself.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vexa::dbtest {

class RawSqlite {
 public:
  explicit RawSqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path);
  }
  ~RawSqlite() { sqlite3_close_v2(db_); }
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;

  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error(sql + ": " + msg);
    }
  }

  // Every row of the query, its columns joined by "|" (NULL as "<null>").
  std::vector<std::string> Rows(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        if (i) row += "|";
        if (sqlite3_column_type(st, i) == SQLITE_NULL) {
          row += "<null>";
        } else {
          auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          row.append(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        }
      }
      out.push_back(row);
    }
    sqlite3_finalize(st);
    return out;
  }

  // "NAME TYPE" per column, in the table's physical order.
  std::vector<std::string> Columns(const std::string& table) {
    return Rows("SELECT name || ' ' || type FROM pragma_table_info('" + table + "')");
  }

  // "index name: field, field" per index of the table, sorted by name.
  std::vector<std::string> Indexes(const std::string& table) {
    std::vector<std::string> out;
    for (const auto& name : Rows("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + table +
                                 "' AND sql IS NOT NULL ORDER BY name")) {
      std::string line = name + ":";
      auto cols = Rows("SELECT name FROM pragma_index_info('" + name + "') ORDER BY seqno");
      for (std::size_t i = 0; i < cols.size(); ++i) line += (i ? ", " : " ") + cols[i];
      out.push_back(line);
    }
    return out;
  }

  // The tables of the file in the order they were created.
  std::vector<std::string> Tables() {
    return Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid");
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace vexa::dbtest
