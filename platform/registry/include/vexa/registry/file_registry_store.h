// The registry store of the program: an INI file ("registry.ini" in the
// per-user folder) with one section per key, named by its key path, and one
// line per value. Every change rewrites the file whole through a temporary
// file, so it is never left half written and a link at its place is replaced,
// never written through. Values are written in quotes, so that blanks and
// quotes at their ends come back as they were.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vexa/registry/registry_store.h"

namespace vexa::registry {

namespace detail {
class RegistryTree;
}

inline constexpr std::string_view kRegistryFileName = "registry.ini";

class FileRegistryStore final : public RegistryStore {
 public:
  // Reads the file when it exists. Throws RegistryError naming the file when
  // it exists but cannot be read.
  explicit FileRegistryStore(std::string path);
  ~FileRegistryStore() override;

  const std::string& path() const { return path_; }

  bool OpenKey(std::string_view keyPath, bool create) override;
  std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name) const override;
  // Throws RegistryError naming the file when it cannot be written; the file
  // then keeps what it held.
  void WriteString(std::string_view keyPath, std::string_view name, std::string_view value) override;

 private:
  // Applies a change to a copy of the keys, writes the file when the keys
  // changed and only then takes the copy.
  void Change(const std::function<void(detail::RegistryTree&)>& change);

  std::string path_;
  std::unique_ptr<detail::RegistryTree> tree_;
};

}  // namespace vexa::registry
