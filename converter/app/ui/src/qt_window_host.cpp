// The desktop host of the main window and the choice of a window run or a headless one.
#include "vexa/app/ui/qt_window_host.h"

#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <string_view>

#include "vexa/app/ui/main_window_view.h"
#include "vexa/app/window_controls.h"

namespace vexa::app::gui {

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// The platform part of QT_QPA_PLATFORM ("offscreen:fontengine=..." names
// "offscreen").
std::string_view PlatformName() {
  std::string_view platform = Env("QT_QPA_PLATFORM");
  return platform.substr(0, platform.find(':'));
}

bool InvisiblePlatform(std::string_view platform) { return platform == "offscreen" || platform == "minimal"; }

}  // namespace

bool ShowsWindow() {
  const std::string_view platform = PlatformName();
  if (!platform.empty()) return !InvisiblePlatform(platform);
  return !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
}

void ChooseQtPlatform() {
  if (ShowsWindow() || InvisiblePlatform(PlatformName())) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

GuiHostFactory QtHostFactory() {
  return [](int& argc, char** argv) -> std::unique_ptr<WindowHost> {
    if (ShowsWindow()) return std::make_unique<QtWindowHost>(argc, argv);
    return std::make_unique<OffscreenHost>(argc, argv);
  };
}

// ---------------------------------------------------------------- window host

QtWindowHost::QtWindowHost(int& argc, char** argv) {
  if (!QCoreApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
  QCoreApplication::setApplicationName(
      QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
}

QtWindowHost::~QtWindowHost() {
  messages_.SetParent(nullptr);
  desktop_.SetParent(nullptr);
  view_.reset();
}

void QtWindowHost::Attach(TfrmVexaMain& window) {
  view_ = std::make_unique<MainWindowView>(window);
  messages_.SetParent(view_.get());
  desktop_.SetParent(view_.get());
  // The close steps end the event loop (exit, not quit: quit would ask the
  // windows to close once more).
  auto before = std::move(window.hooks.closed);
  window.hooks.closed = [before = std::move(before)] {
    if (before) before();
    QCoreApplication::exit(kExitOk);
  };
}

void QtWindowHost::Show() {
  if (!view_) return;
  // Centred on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = view_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    view_->move(frame.topLeft());
  }
  view_->show();
  view_->raise();
  view_->activateWindow();
  QCoreApplication::processEvents();
}

int QtWindowHost::Run(TfrmVexaMain& window) {
  if (window.State() != WindowState::Closed && window.State() != WindowState::Stopped) {
    if (view_ && !view_->isVisible()) Show();
    QApplication::exec();
    if (view_ && view_->StopCode()) return *view_->StopCode();
    // The loop can end without the window's close (the session ends): the
    // close steps still run.
    window.Close();
  }
  return kExitOk;
}

// ---------------------------------------------------------------- offscreen host

OffscreenHost::OffscreenHost(int& argc, char** argv) {
  if (!QCoreApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc, argv);
}

OffscreenHost::~OffscreenHost() = default;

}  // namespace vexa::app::gui
