// The desktop host of the main window and the choice between a window run
// and a headless one.
//
// A run shows the window when Qt would put it in front of a user: a
// QT_QPA_PLATFORM naming a real platform, or, without QT_QPA_PLATFORM, a
// DISPLAY or WAYLAND_DISPLAY. Every other run is headless: Qt works on the
// offscreen platform, boxes go to the error stream with their default
// answer, and the program ends after start-up with its exit code. So
// QT_QPA_PLATFORM=offscreen (as the test scripts set it) never leaves a
// process waiting for a user, whatever DISPLAY says.
#pragma once

#include <QGuiApplication>
#include <memory>
#include <optional>

#include "vexa/app/program.h"
#include "vexa/app/ui/qt_services.h"

class QApplication;

namespace vexa::app::gui {

class MainWindowView;

// True when this run shows the window (see above); reads the environment.
bool ShowsWindow();

// Before any Qt object exists: a run that shows no window gets the offscreen
// platform (QT_QPA_PLATFORM=offscreen unless it names "offscreen" or
// "minimal" already).
void ChooseQtPlatform();

// The factory main() hands to VexaMain: the window host for a window run,
// the offscreen host otherwise.
GuiHostFactory QtHostFactory();

// Shows the window on the desktop and runs Qt's event loop until the window
// is closed. Uses the running QApplication, or makes one.
class QtWindowHost final : public WindowHost {
 public:
  QtWindowHost(int& argc, char** argv);
  ~QtWindowHost() override;

  ui::MessageService& Messages() override { return messages_; }
  ui::EventPump& Pump() override { return pump_; }
  DesktopServices& Desktop() override { return desktop_; }
  void Attach(TfrmVexaMain& window) override;
  void Show() override;
  int Run(TfrmVexaMain& window) override;

  MainWindowView* View() const { return view_.get(); }

 private:
  std::unique_ptr<QApplication> app_;  // first member: outlives the widgets
  QtMessageService messages_;
  QtEventPump pump_;
  QtDesktopServices desktop_;
  std::unique_ptr<MainWindowView> view_;
};

// A headless run with Qt on the offscreen platform (pictures and fonts work;
// nothing is shown): the headless services, and the window closed as soon as
// its start-up is done.
class OffscreenHost final : public WindowHost {
 public:
  OffscreenHost(int& argc, char** argv);
  ~OffscreenHost() override;

  ui::MessageService& Messages() override { return headless_.Messages(); }
  ui::EventPump& Pump() override { return headless_.Pump(); }
  DesktopServices& Desktop() override { return headless_.Desktop(); }
  void Attach(TfrmVexaMain& window) override { headless_.Attach(window); }
  void Show() override { headless_.Show(); }
  int Run(TfrmVexaMain& window) override { return headless_.Run(window); }
  bool Watched() const override { return headless_.Watched(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
  HeadlessHost headless_;
};

}  // namespace vexa::app::gui
