// The keys and values of a registry store in memory, in the order they were
// made, found ignoring case. Both stores keep their data in one; it checks
// every name and value it is given (RegistryError).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexa::registry::detail {

class RegistryTree {
 public:
  struct Key {
    std::string path;  // as first spelled
    std::vector<std::pair<std::string, std::string>> values;
    friend bool operator==(const Key&, const Key&) = default;
  };
  enum class Opened { Missing, Existing, Created };

  // The key itself or one below it exists.
  bool Exists(std::string_view keyPath) const;
  Opened Open(std::string_view keyPath, bool create);
  std::optional<std::string> Read(std::string_view keyPath, std::string_view name) const;
  // Sets a value; false when the key does not exist.
  bool Write(std::string_view keyPath, std::string_view name, std::string_view value);

  const std::vector<Key>& Keys() const { return keys_; }

 private:
  template <class Self>
  static auto* Find(Self& self, std::string_view keyPath);
  Key& Add(std::string_view keyPath);

  std::vector<Key> keys_;
};

}  // namespace vexa::registry::detail
