// The registry store kept in an INI file of the per-user folder.
#include "vexa/registry/file_registry_store.h"

#include "registry_tree.h"
#include "vexa/rtl/ini.h"
#include "vexa/rtl/textfile.h"

namespace vexa::registry {

FileRegistryStore::FileRegistryStore(std::string path)
    : path_(std::move(path)), tree_(std::make_unique<detail::RegistryTree>()) {
  try {
    const rtl::IniFile ini(path_);
    for (const std::string& key : ini.Sections()) {
      tree_->Open(key, true);
      for (const std::string& name : ini.Keys(key)) tree_->Write(key, name, ini.ReadString(key, name));
    }
  } catch (const rtl::FileError& e) {
    throw RegistryError(std::string("registry store: ") + e.what());
  } catch (const RegistryError& e) {
    throw RegistryError("registry store " + path_ + ": " + e.what());
  }
}

FileRegistryStore::~FileRegistryStore() = default;

bool FileRegistryStore::OpenKey(std::string_view keyPath, bool create) {
  bool found = true;
  Change(
      [&](detail::RegistryTree& tree) { found = tree.Open(keyPath, create) != detail::RegistryTree::Opened::Missing; });
  return found;
}

std::optional<std::string> FileRegistryStore::ReadString(std::string_view keyPath, std::string_view name) const {
  return tree_->Read(keyPath, name);
}

void FileRegistryStore::WriteString(std::string_view keyPath, std::string_view name, std::string_view value) {
  Change([&](detail::RegistryTree& tree) {
    if (!tree.Write(keyPath, name, value))
      throw RegistryError("registry store " + path_ + ": key \"" + std::string(keyPath) + "\" is not open");
  });
}

void FileRegistryStore::Change(const std::function<void(detail::RegistryTree&)>& change) {
  detail::RegistryTree after = *tree_;
  change(after);
  if (after.Keys() == tree_->Keys()) return;
  rtl::StringList lines;
  for (const detail::RegistryTree::Key& key : after.Keys()) {
    if (!lines.empty()) lines.push_back("");
    lines.push_back("[" + key.path + "]");
    // The quotes keep blanks and quotes at the ends of a value.
    for (const auto& [name, value] : key.values) lines.push_back(name + "=\"" + value + "\"");
  }
  try {
    rtl::WriteLines(path_, lines);
  } catch (const rtl::FileError& e) {
    throw RegistryError(std::string("registry store: ") + e.what());
  }
  // Only what the file holds is taken.
  *tree_ = std::move(after);
}

}  // namespace vexa::registry
