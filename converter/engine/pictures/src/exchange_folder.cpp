// The private folders of the FM-module exchanges.
#include "exchange_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vexa::engine::detail {

namespace {

namespace fs = std::filesystem;

// mkdtemp makes the folder with mode 0700 and a name nobody can guess.
bool MakePrivateFolder(const std::string& parent, const char* prefix, std::string& path, std::string& error) {
  std::string pattern = parent + "/" + prefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot create a private folder in " + parent + ": " + std::strerror(errno);
    return false;
  }
  path = pattern;
  return true;
}

class RunFolder {
 public:
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  // Made at the first exchange; made again when something removed it.
  bool Get(std::string& path, std::string& error) {
    std::error_code ec;
    if (path_.empty() || !fs::is_directory(fs::symlink_status(path_, ec))) {
      std::string parent = fs::temp_directory_path(ec).string();
      if (ec) parent = "/tmp";
      if (!MakePrivateFolder(parent, "vexa-fm-", path_, error)) {
        path_.clear();
        return false;
      }
    }
    path = path_;
    return true;
  }

 private:
  std::string path_;
};

RunFolder& TheRunFolder() {
  static RunFolder folder;
  return folder;
}

}  // namespace

std::unique_ptr<ExchangeFolder> ExchangeFolder::Create(std::string& error) {
  std::string run, path;
  if (!TheRunFolder().Get(run, error) || !MakePrivateFolder(run, "exchange-", path, error)) return nullptr;
  return std::unique_ptr<ExchangeFolder>(new ExchangeFolder(path + "/"));
}

ExchangeFolder::~ExchangeFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace vexa::engine::detail
