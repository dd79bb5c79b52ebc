// A helper program started for one job and watched without blocking: an
// argument list (no shell, no search of PATH), its own process group so that
// it can be ended with everything it started, no inherited files but the
// standard ones.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vexa::engine::detail {

class ModuleProcess {
 public:
  ModuleProcess() = default;
  // A process still running is ended.
  ~ModuleProcess();
  ModuleProcess(const ModuleProcess&) = delete;
  ModuleProcess& operator=(const ModuleProcess&) = delete;

  // Starts `program` with `args` in `workFolder`, with this process's
  // environment and `environment` ("NAME=value" entries, replacing those of
  // the same names). Returns why it could not be started; empty on success.
  std::string Start(const std::string& program, const std::vector<std::string>& args, const std::string& workFolder,
                    const std::vector<std::string>& environment);

  // Whether the process has ended; collects it without waiting.
  bool Exited();
  // How it ended: "exit code N" or "signal N".
  std::string EndText() const;
  // Ends the process and its group at once and collects it; nothing once it
  // has been collected.
  void Kill();

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace vexa::engine::detail
