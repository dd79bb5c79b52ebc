// The engine's view of the user's rule tables, read from the rule database.
#pragma once

#include <cstdint>
#include <vector>

#include "vexa/db/rule_database.h"
#include "vexa/engine/rule_tables.h"

namespace vexa::app {

class DbRuleTables final : public engine::RuleTables {
 public:
  // The database may be set later and cleared again; without an open one
  // every walk visits nothing.
  void SetDatabase(db::RuleDatabase* database) {
    db_ = database;
    positionTable_ = nullptr;
  }

  void WalkCustomProperties(const std::function<void(const engine::CustomPropertyRow&)>& visit) override;
  void WalkCustomComponents(const std::function<void(const engine::CustomComponentRow&)>& visit) override;
  void WalkObsoleteUnits(const std::function<void(const engine::ObsoleteUnitRow&)>& visit) override;
  void WalkUserSource(const std::function<void(const engine::UserSourceRow&)>& visit) override;
  void WalkClearProperties(const std::function<void(const engine::ClearPropertyRow&)>& visit) override;
  void WalkPositions(const std::function<void(const engine::PositionRow&)>& visit) override;
  std::uint64_t ClearPropertiesVersion() override { return Ready() ? db_->ClearPro().Generation() : 0; }

 private:
  bool Ready() const { return db_ != nullptr && db_->IsOpen(); }
  db::RuleDatabase* db_ = nullptr;

  // The positions are read for every unit of a pass: their rows are kept
  // until the table is read anew (a new generation).
  const db::Table* positionTable_ = nullptr;
  std::uint64_t positionGeneration_ = 0;
  std::vector<engine::PositionRow> positionRows_;
};

}  // namespace vexa::app
