// Private folders for the exchanges with the FM module: one per run of the
// program, made in the temporary folder with mode 0700 and removed at exit,
// and in it a fresh one for each exchange, removed with its files when the
// exchange ends. Nobody else can plant or read a file there, and nothing an
// earlier exchange left (a late answer) can reach a later one.
#pragma once

#include <memory>
#include <string>

namespace vexa::engine::detail {

class ExchangeFolder {
 public:
  // A new folder for one exchange; nullptr when none can be made, with the
  // folder and the cause in `error`.
  static std::unique_ptr<ExchangeFolder> Create(std::string& error);
  ~ExchangeFolder();
  ExchangeFolder(const ExchangeFolder&) = delete;
  ExchangeFolder& operator=(const ExchangeFolder&) = delete;

  // The folder, with a trailing separator.
  const std::string& path() const { return path_; }

 private:
  explicit ExchangeFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace vexa::engine::detail
