// The engine's view of the rule tables: the rule database's rows handed on as the engine's rows.
#include "vexa/app/db_rule_tables.h"

namespace vexa::app {

// Both namespaces name their rows alike: the database's rows are read, the
// engine's are handed on.

void DbRuleTables::WalkCustomProperties(const std::function<void(const engine::CustomPropertyRow&)>& visit) {
  if (!Ready()) return;
  for (const db::CustomPropertyRow& r : db_->CustomPropertyRows())
    visit(engine::CustomPropertyRow{.active = r.active,
                                    .vclComponent = r.vclComponent,
                                    .vclProperty = r.vclProperty,
                                    .fmxProperty = r.fmxProperty});
}

void DbRuleTables::WalkCustomComponents(const std::function<void(const engine::CustomComponentRow&)>& visit) {
  if (!Ready()) return;
  for (const db::CustomComponentRow& r : db_->CustomComponentRows())
    visit(engine::CustomComponentRow{.active = r.active,
                                     .vclComponent = r.vclComponent,
                                     .fmxComponent = r.fmxComponent,
                                     .visual = r.visual,
                                     .fmxComponentUnit = r.fmxComponentUnit});
}

void DbRuleTables::WalkObsoleteUnits(const std::function<void(const engine::ObsoleteUnitRow&)>& visit) {
  if (!Ready()) return;
  for (const db::ObsoleteUnitRow& r : db_->ObsoleteUnitRows())
    visit(engine::ObsoleteUnitRow{.active = r.active, .unitName = r.unitName});
}

void DbRuleTables::WalkUserSource(const std::function<void(const engine::UserSourceRow&)>& visit) {
  if (!Ready()) return;
  for (const db::UserSourceRow& r : db_->UserSourceRows())
    visit(engine::UserSourceRow{.id = r.id,
                                .active = r.active,
                                .originalLine = r.originalLine,
                                .destinationLine = r.destinationLine,
                                .partial = r.partial,
                                .caseSensitive = r.caseSensitive});
}

void DbRuleTables::WalkClearProperties(const std::function<void(const engine::ClearPropertyRow&)>& visit) {
  // Walked once per version of the table (the engine keeps what it derives).
  if (!Ready()) return;
  for (const db::ClearPropertyRow& r : db_->ClearPropertyRows())
    visit(engine::ClearPropertyRow{.id = r.id,
                                   .active = r.active,
                                   .className = r.className,
                                   .propertyName = r.propertyName,
                                   .ideXE2 = r.ideXE2,
                                   .ideXE3 = r.ideXE3,
                                   .ideXE4 = r.ideXE4});
}

void DbRuleTables::WalkPositions(const std::function<void(const engine::PositionRow&)>& visit) {
  if (!Ready()) return;
  const db::Table& table = db_->Position();
  if (positionTable_ != &table || positionGeneration_ != table.Generation()) {
    positionRows_.clear();
    for (const db::PositionRow& r : db_->PositionRows())
      positionRows_.push_back(engine::PositionRow{.id = r.id,
                                                  .active = r.active,
                                                  .className = r.className,
                                                  .ideXE2 = r.ideXE2,
                                                  .ideXE3 = r.ideXE3,
                                                  .ideXE4 = r.ideXE4});
    positionTable_ = &table;
    positionGeneration_ = table.Generation();
  }
  for (const auto& row : positionRows_) visit(row);
}

}  // namespace vexa::app
