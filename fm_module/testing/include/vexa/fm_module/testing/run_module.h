// Starts the built FM module program as the converter does (an argument
// list, no shell) and waits for it; for the tests and the benchmark.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace vexa::fm_module::testing {

struct ModuleRun {
  int exitCode = -1;   // -1 when it could not be started or did not exit normally
  std::string errors;  // what it wrote to standard error
  double cpuMillis = 0;  // the processor time it used, user and system
};

// Runs `program` with `args`. With `exchangeFolder`, VEXA_FM_DIR names it;
// without, the variable is removed and the module uses its own folder.
// `environment` ("NAME=value") replaces variables of those names.
inline ModuleRun RunModule(const std::string& program, const std::vector<std::string>& args,
                           const std::optional<std::string>& exchangeFolder,
                           std::vector<std::string> environment = {}) {
  ModuleRun run;
  if (exchangeFolder) environment.push_back("VEXA_FM_DIR=" + *exchangeFolder);
  environment.emplace_back("VEXA_FM_DIR=");  // removed unless given above
  auto replaced = [&](const char* entry) {
    for (const std::string& e : environment)
      if (std::strncmp(entry, e.c_str(), e.find('=') + 1) == 0) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) env.emplace_back(*e);
  for (const std::string& e : environment)
    if (!e.ends_with('=')) env.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    run.errors = std::string("cannot start ") + program + ": " + std::strerror(rc);
    return run;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      run.errors.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  auto millis = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
  run.cpuMillis = millis(usage.ru_utime) + millis(usage.ru_stime);
  return run;
}

}  // namespace vexa::fm_module::testing
