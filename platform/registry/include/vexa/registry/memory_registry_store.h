// A registry store that lives only in memory, for tests: it also records
// every key it made and every value it wrote.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexa/registry/registry_store.h"

namespace vexa::registry {

namespace detail {
class RegistryTree;
}

class MemoryRegistryStore final : public RegistryStore {
 public:
  struct Write {
    std::string keyPath;
    std::string name;
    std::string value;
    friend bool operator==(const Write&, const Write&) = default;
  };

  MemoryRegistryStore();
  ~MemoryRegistryStore() override;

  bool OpenKey(std::string_view keyPath, bool create) override;
  std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name) const override;
  void WriteString(std::string_view keyPath, std::string_view name, std::string_view value) override;

  std::vector<std::string> createdKeys;
  std::vector<Write> writes;

 private:
  std::unique_ptr<detail::RegistryTree> tree_;
};

}  // namespace vexa::registry
