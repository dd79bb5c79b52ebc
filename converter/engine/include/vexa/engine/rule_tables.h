// What the unit converter reads of the user's rule tables. The database layer
// implements it over the real tables; tests use the in-memory form. Texts are
// in the engine's 8-bit code page, as the unit files they are matched with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  std::int64_t id = 0;          // ID: rules are tried in ascending order
  bool active = true;
  std::string originalLine;     // ORIGINAL_SOURCE_LINE (empty: the row is skipped)
  std::string destinationLine;  // DESTINATION_SOURCE_LINE (empty: the text is removed)
  bool partial = false;         // PARTIAL: the text may be part of the line
  bool caseSensitive = false;   // CASE_SENSITIVE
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
  std::vector<CustomPropertyRow> properties;
  std::vector<CustomComponentRow> components;
  std::vector<ObsoleteUnitRow> obsoleteUnits;
  std::vector<UserSourceRow> userSource;
};

}  // namespace vexa::engine
