// The program's entry: the main window, its start-up, then the window host or a headless end with an exit code.
#include "vexa/app/program.h"

#include <cstdlib>
#include <exception>
#include <iostream>

#include "vexa/app/command_line.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

int HeadlessHost::Run(TfrmVexaMain& window) {
  window.Close();
  return messages_.raisedProblem() ? kExitProblem : kExitOk;
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int RunProgram(const std::vector<std::string>& arguments, WindowHost& host) {
  TfrmVexaMain window(WindowEnvironment{.messages = host.Messages(),
                                        .pump = host.Pump(),
                                        .desktop = host.Desktop(),
                                        .commandLine = arguments,
                                        .watched = host.Watched()});
  InstallProgramHooks(window);
  window.hooks.showWindow = [&host] { host.Show(); };
  host.Attach(window);

  int code = kExitOk;
  try {
    try {
      window.FormCreate();
    } catch (const std::exception& e) {
      // A failure start-up does not handle itself ends it like a fatal stop.
      host.Messages().Show(rtl::PrintableName(e.what()), "Error", ui::MessageIcon::Error);
      window.Stop_Program();
    }
    code = host.Run(window);
  } catch (const ProgramStopped& stop) {
    code = stop.exitCode();
  }
  window.FormDestroy();
  return code;
}

int VexaMain(int argc, char** argv, const GuiHostFactory& gui) {
  // The arguments are taken before a toolkit strips its own options.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLineRequest request = CheckCommandLine(arguments);
  if (request.kind == CommandLineRequest::Kind::Help) {
    std::cout << UsageText();
    return kExitOk;
  }
  if (request.kind == CommandLineRequest::Kind::Wrong) {
    std::cerr << "Vexa: " << rtl::PrintableText(request.problem) << "\n\n" << UsageText();
    return kExitUsage;
  }
  // Three folders or more name no pair: the window would open on the stored
  // folders and say nothing, so the usage comes first, with or without one.
  if (arguments.size() > 2 && !IsConfigArgument(arguments.front())) {
    std::cerr << "Vexa: too many arguments: give a project folder and at most a destination folder\n\n" << UsageText();
    return kExitUsage;
  }
  std::unique_ptr<WindowHost> host;
  if (gui && HasDisplay()) host = gui(argc, argv);
  if (!host) host = std::make_unique<HeadlessHost>();
  return RunProgram(arguments, *host);
}

}  // namespace vexa::app
