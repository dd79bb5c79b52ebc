// Shared pieces of the exchange-file tests: a rule database and the window's
// controls in a temporary folder, rows written and read as plain text, and
// golden files compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vexa/app/exchange_file.h"
#include "vexa/app/window_controls.h"
#include "vexa/db/rule_database.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/golden.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app::exchange_test {

using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// The fields of one new row, by name (the record number is the table's).
using Fields = std::vector<std::pair<std::string, db::Value>>;

inline void Insert(db::Table& table, const Fields& fields) {
  table.Append();
  for (const auto& [name, value] : fields) {
    if (value.IsBool())
      table.SetBool(name, value.AsBool());
    else
      table.SetString(name, value.AsString());
  }
  table.Post();
}

// Every row of a table in its record-number order, its fields but the record
// number joined by "|" (Booleans as 1 and 0).
inline std::vector<std::string> Rows(db::Table& table) {
  std::vector<std::string> out;
  const db::TableDef& def = table.Definition();
  for (const db::Table::Record& r : table.Records()) {
    std::string row;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
      if (def.fields[i].type == db::FieldType::AutoInc) continue;
      if (!row.empty()) row += "|";
      row += def.fields[i].type == db::FieldType::Boolean ? (r.values[i].AsBool() ? "1" : "0") : r.values[i].AsString();
    }
    out.push_back(row);
  }
  return out;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

inline std::string FixturePath(const std::string& name) {
  return std::string(VEXA_SOURCE_DIR) + "/converter/app/exchange_file/tests/fixtures/" + name;
}

// Byte for byte; a difference is reported by its first line. With
// VEXA_UPDATE_GOLDENS=1 the golden is written instead, to be read by hand.
inline void ExpectGolden(const std::string& actual, const std::string& name) {
  vexa::testing::ExpectGolden(actual, FixturePath(name));
}

// A rule database and the window's controls, with a host that records the
// boxes and the log.
class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest() {
    AddMainWindowControls(controls);
    database = OpenDatabase("db");
  }

  std::unique_ptr<db::RuleDatabase> OpenDatabase(const std::string& name) {
    std::filesystem::create_directories(dir / name);
    return db::RuleDatabase::Open(dir / name);
  }

  ExchangeFileHost Host(db::RuleDatabase& db) {
    return {db, controls, messages, [this](const std::string& line) { log.push_back(line); },
            [] { return std::time_t(1700000000); }};
  }

  // The texts of the boxes shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& m : messages.shown) out.push_back(m.text);
    return out;
  }

  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  TempDir dir;
  ui::OptionControls controls;
  std::unique_ptr<db::RuleDatabase> database;
  ui::RecordingMessageService messages;
  std::vector<std::string> log;
};

}  // namespace vexa::app::exchange_test
