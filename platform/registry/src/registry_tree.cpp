// The in-memory keys and values behind both registry stores.
#include "registry_tree.h"

#include "vexa/registry/registry_store.h"
#include "vexa/rtl/text.h"

namespace vexa::registry::detail {

template <class Self>
auto* RegistryTree::Find(Self& self, std::string_view keyPath) {
  using KeyPointer = decltype(&self.keys_.front());
  for (auto& k : self.keys_)
    if (rtl::EqualsIgnoreCase(k.path, keyPath)) return KeyPointer(&k);
  return KeyPointer(nullptr);
}

RegistryTree::Key& RegistryTree::Add(std::string_view keyPath) {
  if (Key* k = Find(*this, keyPath)) return *k;
  return keys_.emplace_back(Key{std::string(keyPath), {}});
}

bool RegistryTree::Exists(std::string_view keyPath) const {
  for (const Key& k : keys_) {
    const std::string_view path = k.path;
    if (path.size() >= keyPath.size() && rtl::EqualsIgnoreCase(path.substr(0, keyPath.size()), keyPath) &&
        (path.size() == keyPath.size() || path[keyPath.size()] == '\\'))
      return true;
  }
  return false;
}

RegistryTree::Opened RegistryTree::Open(std::string_view keyPath, bool create) {
  CheckKeyPath(keyPath);
  if (Exists(keyPath)) return Opened::Existing;
  if (!create) return Opened::Missing;
  Add(keyPath);
  return Opened::Created;
}

std::optional<std::string> RegistryTree::Read(std::string_view keyPath, std::string_view name) const {
  CheckKeyPath(keyPath);
  CheckValueName(name);
  if (const Key* k = Find(*this, keyPath))
    for (const auto& [n, v] : k->values)
      if (rtl::EqualsIgnoreCase(n, name)) return v;
  return std::nullopt;
}

bool RegistryTree::Write(std::string_view keyPath, std::string_view name, std::string_view value) {
  CheckKeyPath(keyPath);
  CheckValueName(name);
  CheckValue(name, value);
  // A key that exists only as the parent of another gets its own entry.
  if (!Exists(keyPath)) return false;
  Key& k = Add(keyPath);
  for (auto& [n, v] : k.values)
    if (rtl::EqualsIgnoreCase(n, name)) {
      v = std::string(value);
      return true;
    }
  k.values.emplace_back(std::string(name), std::string(value));
  return true;
}

}  // namespace vexa::registry::detail
