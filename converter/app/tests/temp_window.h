// A main window model for the tests whose per-user folder and rule database
// lie in a private temporary folder, with recording services.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "vexa/app/main_window.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app::testing_window {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct TempWindow {
  // A new window on the folder (not yet created); the program folder is
  // "prog" in it.
  std::unique_ptr<TfrmVexaMain> NewWindow() {
    return std::make_unique<TfrmVexaMain>(
        WindowEnvironment{.messages = messages, .pump = pump, .desktop = desktop, .programFolder = dir / "prog"});
  }
  std::string UserFolder() const { return dir / "cfg/VexaConverter/"; }

  testing::TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir / "cfg"};
  ScopedEnv database{"VEXA_DB_DIR", dir / "db"};
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  RecordingDesktopServices desktop;
};

}  // namespace vexa::app::testing_window
