// The program's entry: it makes the one main window, runs its start-up and
// then either hands it to the window host's message loop or, without a
// display, closes it and ends with an exit code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexa/app/desktop_services.h"
#include "vexa/app/main_window.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"

namespace vexa::app {

// What shows the window: the services the window uses while it lives, the
// view bound to it, and the message loop.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual ui::MessageService& Messages() = 0;
  virtual ui::EventPump& Pump() = 0;
  virtual DesktopServices& Desktop() = 0;
  // Binds the view to the window before its start-up runs.
  virtual void Attach(TfrmVexaMain& window) = 0;
  // Start-up step 11: the window becomes visible.
  virtual void Show() = 0;
  // After start-up: runs until the window is closed; gives the exit code.
  virtual int Run(TfrmVexaMain& window) = 0;
  // Whether anyone can watch the window.
  virtual bool Watched() const { return true; }
};

// No display: boxes go to the error stream with their default answer,
// dialogs are cancelled, and the window is closed as soon as its start-up
// is done. The exit code is 0, or 1 when a box with the error or warning
// icon was shown.
class HeadlessHost final : public WindowHost {
 public:
  ui::MessageService& Messages() override { return messages_; }
  ui::EventPump& Pump() override { return pump_; }
  DesktopServices& Desktop() override { return desktop_; }
  void Attach(TfrmVexaMain&) override {}
  void Show() override {}
  int Run(TfrmVexaMain& window) override;
  bool Watched() const override { return false; }
  bool RaisedProblem() const { return messages_.raisedProblem(); }

 private:
  ui::HeadlessMessageService messages_;
  ui::NullEventPump pump_;
  HeadlessDesktopServices desktop_;
};

// A display is there when DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set
// and not empty.
bool HasDisplay();

// Makes the window host of the desktop; its arguments are the program's.
using GuiHostFactory = std::function<std::unique_ptr<WindowHost>(int& argc, char** argv)>;

// Fills the window's hooks with the modules of the program that supply them
// (the service exchange, the Tools menu, the batch, the Convert command).
void InstallProgramHooks(TfrmVexaMain& window);

// Runs the program with the given host: the window, its start-up, the
// host's loop, the end. Returns the exit code (2 when start-up stopped).
int RunProgram(const std::vector<std::string>& arguments, WindowHost& host);

// The program's entry. With a display and a factory the factory's host
// shows the window; otherwise the run is headless.
int VexaMain(int argc, char** argv, const GuiHostFactory& gui);

}  // namespace vexa::app
