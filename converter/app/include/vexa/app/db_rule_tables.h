// The engine's view of the user's rule tables, read from the rule database.
#pragma once

#include "vexa/db/rule_database.h"
#include "vexa/engine/rule_tables.h"

namespace vexa::app {

class DbRuleTables final : public engine::RuleTables {
 public:
  // The database may be set later and cleared again; without an open one
  // every walk visits nothing.
  void SetDatabase(db::RuleDatabase* database) { db_ = database; }

  void WalkCustomProperties(const std::function<void(const engine::CustomPropertyRow&)>& visit) override;
  void WalkCustomComponents(const std::function<void(const engine::CustomComponentRow&)>& visit) override;
  void WalkObsoleteUnits(const std::function<void(const engine::ObsoleteUnitRow&)>& visit) override;
  void WalkUserSource(const std::function<void(const engine::UserSourceRow&)>& visit) override;
  void WalkClearProperties(const std::function<void(const engine::ClearPropertyRow&)>& visit) override;
  void WalkPositions(const std::function<void(const engine::PositionRow&)>& visit) override;

 private:
  bool Ready() const { return db_ != nullptr && db_->IsOpen(); }
  db::RuleDatabase* db_ = nullptr;
};

}  // namespace vexa::app
