// The registry store in memory, with its record of changes.
#include "vexa/registry/memory_registry_store.h"

#include "registry_tree.h"

namespace vexa::registry {

MemoryRegistryStore::MemoryRegistryStore() : tree_(std::make_unique<detail::RegistryTree>()) {}

MemoryRegistryStore::~MemoryRegistryStore() = default;

bool MemoryRegistryStore::OpenKey(std::string_view keyPath, bool create) {
  const auto opened = tree_->Open(keyPath, create);
  if (opened == detail::RegistryTree::Opened::Created) createdKeys.emplace_back(keyPath);
  return opened != detail::RegistryTree::Opened::Missing;
}

std::optional<std::string> MemoryRegistryStore::ReadString(std::string_view keyPath, std::string_view name) const {
  return tree_->Read(keyPath, name);
}

void MemoryRegistryStore::WriteString(std::string_view keyPath, std::string_view name, std::string_view value) {
  if (!tree_->Write(keyPath, name, value))
    throw RegistryError("registry key \"" + std::string(keyPath) + "\" is not open");
  writes.push_back({std::string(keyPath), std::string(name), std::string(value)});
}

}  // namespace vexa::registry
