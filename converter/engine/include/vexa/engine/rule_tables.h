// What the unit converter reads of the user's rule tables. The database layer
// implements it over the real tables; tests use the in-memory form. Texts are
// in the engine's 8-bit code page, as the unit files they are matched with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vexa/rtl/text.h"

namespace vexa::engine {

struct CustomPropertyRow {
  bool active = true;
  std::string vclComponent;  // NAME_VCL_COMPONENT
  std::string vclProperty;   // NAME_VCL_PROPERTY
  std::string fmxProperty;   // NAME_FIREMONKEY_PROPERTY (empty: remove the property)
};

struct CustomComponentRow {
  bool active = true;
  std::string vclComponent;  // NAME_VCL_COMPONENT
  std::string fmxComponent;  // NAME_FIREMONKEY_COMPONENT
  bool visual = false;       // VISUAL
  // NAME_FIREMONKEY_COMPONENT_UNIT: unit names separated by commas or blanks.
  std::string fmxComponentUnit;
};

// Vexa_Custom_Components_old_uses: a unit to drop from uses clauses and
// include blocks.
struct ObsoleteUnitRow {
  bool active = true;
  std::string unitName;  // NAME_UNIT
};

// Vexa_Custom_UserSource: a text to replace in source lines.
struct UserSourceRow {
  std::int64_t id = 0;  // ID: rules are tried in ascending order
  bool active = true;
  std::string originalLine;     // ORIGINAL_SOURCE_LINE (empty: the row is skipped)
  std::string destinationLine;  // DESTINATION_SOURCE_LINE (empty: the text is removed)
  bool partial = false;         // PARTIAL: the text may be part of the line
  bool caseSensitive = false;   // CASE_SENSITIVE
};

// Conv_clear_pro: an old property to clear from the objects of a class, per
// target. The columns say which targets the row serves: XE2, XE3, and XE4
// with every later target.
struct ClearPropertyRow {
  std::int64_t id = 0;       // ID
  bool active = true;        // ACTIVE (the readers do not consult it)
  std::string className;     // CLASS
  std::string propertyName;  // PROPERTY
  bool ideXE2 = false;       // IDE_XE2
  bool ideXE3 = false;       // IDE_XE3
  bool ideXE4 = false;       // IDE_XE4
};

// Conv_Position: a class whose positions are converted, per target.
struct PositionRow {
  std::int64_t id = 0;    // ID
  bool active = true;     // ACTIVE (the readers do not consult it)
  std::string className;  // CLASS
  bool ideXE2 = false;    // IDE_XE2
  bool ideXE3 = false;    // IDE_XE3
  bool ideXE4 = false;    // IDE_XE4
};

class RuleTables {
 public:
  virtual ~RuleTables() = default;
  // Each walk visits every row, active or not, from the first to the last in
  // the table's current index order (by default ascending ID); the table's
  // grid is locked for the length of it.
  virtual void WalkCustomProperties(const std::function<void(const CustomPropertyRow&)>& visit) = 0;
  virtual void WalkCustomComponents(const std::function<void(const CustomComponentRow&)>& visit) = 0;
  virtual void WalkObsoleteUnits(const std::function<void(const ObsoleteUnitRow&)>& visit) = 0;
  virtual void WalkUserSource(const std::function<void(const UserSourceRow&)>& visit) = 0;

  // The two in-memory tables filled from the rule-data service. Empty until
  // a reader overrides them: an empty table clears and converts nothing.
  // Conv_clear_pro in the order of its index "CLASS_PROPERTY": class, then
  // property, both ignoring case; rows that tie keep their table order.
  virtual void WalkClearProperties(const std::function<void(const ClearPropertyRow&)>& visit) {}
  // A number that changes whenever the rows WalkClearProperties visits may
  // have changed, never reused; 0 when the reader cannot tell. While it stays
  // the same, what a step derived from those rows may be used again.
  virtual std::uint64_t ClearPropertiesVersion() { return 0; }
  // Conv_Position in the order of its index "ID"; rows that tie keep their
  // table order.
  virtual void WalkPositions(const std::function<void(const PositionRow&)>& visit) {}
};

class MemoryRuleTables final : public RuleTables {
 public:
  void WalkCustomProperties(const std::function<void(const CustomPropertyRow&)>& visit) override {
    for (const auto& r : properties) visit(r);
  }
  void WalkCustomComponents(const std::function<void(const CustomComponentRow&)>& visit) override {
    for (const auto& r : components) visit(r);
  }
  void WalkObsoleteUnits(const std::function<void(const ObsoleteUnitRow&)>& visit) override {
    for (const auto& r : obsoleteUnits) visit(r);
  }
  void WalkUserSource(const std::function<void(const UserSourceRow&)>& visit) override {
    for (const auto& r : userSource) visit(r);
  }
  void WalkClearProperties(const std::function<void(const ClearPropertyRow&)>& visit) override {
    std::vector<const ClearPropertyRow*> order;
    for (const auto& r : clearProperties) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](const ClearPropertyRow* a, const ClearPropertyRow* b) {
      if (int c = rtl::CompareIgnoreCase(a->className, b->className)) return c < 0;
      return rtl::CompareIgnoreCase(a->propertyName, b->propertyName) < 0;
    });
    for (const auto* r : order) visit(*r);
  }
  void WalkPositions(const std::function<void(const PositionRow&)>& visit) override {
    std::vector<const PositionRow*> order;
    for (const auto& r : positions) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(),
                     [](const PositionRow* a, const PositionRow* b) { return a->id < b->id; });
    for (const auto* r : order) visit(*r);
  }
  std::vector<CustomPropertyRow> properties;
  std::vector<CustomComponentRow> components;
  std::vector<ObsoleteUnitRow> obsoleteUnits;
  std::vector<UserSourceRow> userSource;
  std::vector<ClearPropertyRow> clearProperties;  // Conv_clear_pro, in table order
  std::vector<PositionRow> positions;             // Conv_Position, in table order
};

}  // namespace vexa::engine
