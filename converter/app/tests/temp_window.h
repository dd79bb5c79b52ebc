// A main window model for the tests whose per-user folder and rule database
// lie in a private temporary folder, with recording services.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "vexa/app/main_window.h"
#include "vexa/testing/scoped_env.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app::testing_window {

using vexa::testing::ScopedEnv;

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
