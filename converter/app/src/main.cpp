// Vexa: converts VCL projects into FireMonkey projects.
//
//   Vexa [<project folder or .dproj/.cbproj file> [<destination folder>]]
//   Vexa /CONFIG:<batch file>
//
// With a display the window opens. Without one (no DISPLAY or
// WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen) the start-up runs headless
// on Qt's offscreen platform and the program ends with an exit code.
#include "vexa/app/program.h"

#if VEXA_QT_WINDOW
#include "vexa/app/ui/qt_window_host.h"
#endif

int main(int argc, char** argv) {
#if VEXA_QT_WINDOW
  vexa::app::gui::ChooseQtPlatform();
  return vexa::app::VexaMain(argc, argv, vexa::app::gui::QtHostFactory());
#else
  return vexa::app::VexaMain(argc, argv, nullptr);
#endif
}
