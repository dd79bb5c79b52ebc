// Where the exchange puts the rows of the two in-memory rule tables,
// Conv_clear_pro and Conv_Position. The main window gives the real tables of
// the rule database; tests and headless tools use the in-memory form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexa::app {

struct ClearPropertyRow {    // Conv_clear_pro
  std::int64_t id = 0;       // ID: the row number of the reply
  bool active = true;        // ACTIVE: true in every new row
  std::string className;     // CLASS (50 characters)
  std::string propertyName;  // PROPERTY (50 characters)
  bool ideXE2 = false;       // IDE_XE2
  bool ideXE3 = false;       // IDE_XE3
  bool ideXE4 = false;       // IDE_XE4: XE4 and every later target
  bool operator==(const ClearPropertyRow&) const = default;
};

struct PositionRow {      // Conv_Position
  std::int64_t id = 0;    // ID
  bool active = true;     // ACTIVE
  std::string className;  // CLASS (50 characters)
  bool ideXE2 = false;
  bool ideXE3 = false;
  bool ideXE4 = false;
  bool operator==(const PositionRow&) const = default;
};

class ServiceTables {
 public:
  virtual ~ServiceTables() = default;
  // Empties Conv_clear_pro.
  virtual void EmptyClearProperties() = 0;
  // Appends one row to Conv_clear_pro and posts it.
  virtual void AppendClearProperty(const ClearPropertyRow& row) = 0;
  // Empties Conv_Position.
  virtual void EmptyPositions() = 0;
  // Appends one row to Conv_Position and posts it.
  virtual void AppendPosition(const PositionRow& row) = 0;
};

class MemoryServiceTables final : public ServiceTables {
 public:
  void EmptyClearProperties() override { clearProperties.clear(); }
  void AppendClearProperty(const ClearPropertyRow& row) override { clearProperties.push_back(row); }
  void EmptyPositions() override { positions.clear(); }
  void AppendPosition(const PositionRow& row) override { positions.push_back(row); }

  std::vector<ClearPropertyRow> clearProperties;
  std::vector<PositionRow> positions;
};

}  // namespace vexa::app
