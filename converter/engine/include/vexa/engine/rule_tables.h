// What the unit converter reads of the user's rule tables. The database layer
// implements it over the real tables; tests use the in-memory form.
#pragma once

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
};

class RuleTables {
 public:
  virtual ~RuleTables() = default;
  // Each walk visits every row from the first to the last in the table's
  // current index order; the table's grid is locked for the length of it.
  virtual void WalkCustomProperties(const std::function<void(const CustomPropertyRow&)>& visit) = 0;
  virtual void WalkCustomComponents(const std::function<void(const CustomComponentRow&)>& visit) = 0;
};

class MemoryRuleTables final : public RuleTables {
 public:
  void WalkCustomProperties(const std::function<void(const CustomPropertyRow&)>& visit) override {
    for (const auto& r : properties) visit(r);
  }
  void WalkCustomComponents(const std::function<void(const CustomComponentRow&)>& visit) override {
    for (const auto& r : components) visit(r);
  }
  std::vector<CustomPropertyRow> properties;
  std::vector<CustomComponentRow> components;
};

}  // namespace vexa::engine
