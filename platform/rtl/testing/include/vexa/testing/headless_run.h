// Test helper: a built program run as a child process with no display and
// no service address, its per-user folders in a test's own folder.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace vexa::testing {

struct HeadlessOptions {
  // TMPDIR moved into the "tmp" folder of `home` (made first); otherwise the
  // test's own TMPDIR is kept.
  bool tempFolderInHome = true;
  // Bytes, 0 for none: every write past it fails, as on a full disk.
  rlim_t fileSizeLimit = 0;
};

// Runs `program` with `args` in `folder`, the display variables and the
// service address removed and the per-user folders (XDG_CONFIG_HOME,
// VEXA_DB_DIR) moved into `home`; its output goes to `output`. Returns the
// exit code (-1 when it did not end normally).
inline int RunHeadless(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                       const std::string& home, const std::string& output, const HeadlessOptions& options = {}) {
  if (options.tempFolderInHome) std::filesystem::create_directories(home + "tmp");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (options.fileSizeLimit != 0) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VEXA_SERVICE_URL"}) ::unsetenv(name);
    if (options.tempFolderInHome) ::setenv("TMPDIR", (home + "tmp").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "cfg").c_str(), 1);
    ::setenv("VEXA_DB_DIR", (home + "db").c_str(), 1);
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vexa::testing
