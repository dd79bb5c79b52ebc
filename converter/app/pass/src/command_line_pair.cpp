// The folder pair of the command line, converted when no one is at the window.
#include "vexa/app/command_line.h"
#include "vexa/app/convert_command.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

void Run_CommandLinePair(TfrmVexaMain& window) {
  // At the window the folders wait for the user's Convert.
  if (window.Watched() || !FoldersFromCommandLine(window.CommandLine())) return;
  ui::OptionControls& c = window.Controls();
  const std::string source = rtl::Trim(c.Text("ediDir_Partenza"));
  if (!rtl::DirectoryExists(source)) {
    window.Messages().Show("The source folder " + rtl::PrintableName(source) + " does not exist; nothing was converted",
                           "Error", ui::MessageIcon::Error);
    return;
  }
  if (c.Enabled("btnConvertFM")) window.btnConvertFMClick();
}

}  // namespace vexa::app
