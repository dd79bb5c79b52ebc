// The program's command line: the folders it names, or the "/CONFIG:" batch file.
#include "vexa/app/command_line.h"

#include <filesystem>

#include "vexa/app/batch_file.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

bool IsConfigArgument(std::string_view argument) { return rtl::UpperAscii(argument.substr(0, 8)) == "/CONFIG:"; }

namespace {

// The IDE names its project file: a name that ends in ".dproj" or ".cbproj".
// Any other name is a folder ("Old.cbproj_backup", "MyApp.dproj.fmx"), and
// so is a folder whose name ends so: cut to its parent, the conversion would
// land among the user's files.
bool NamesProjectFile(const std::string& path) {
  const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(path));
  return (ext == ".DPROJ" || ext == ".CBPROJ") && !rtl::DirectoryExists(path);
}

}  // namespace

std::string ArgumentFolder(std::string_view argument) {
  std::string path = rtl::NormalizePath(argument);
  const bool projectFile = NamesProjectFile(path);
  // A bare project file name would otherwise give no folder at all.
  if (!path.empty() && path.front() != rtl::kPathSeparator) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) path = rtl::IncludeTrailingSeparator(cwd.string()) + path;
  }
  if (projectFile) path = rtl::ExtractFilePath(path);
  if (!path.empty()) path = rtl::IncludeTrailingSeparator(path);
  return path;
}

std::optional<CommandLineFolders> FoldersFromCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.size() > 2) return std::nullopt;
  if (IsConfigArgument(arguments[0])) return std::nullopt;  // the batch reads it
  CommandLineFolders folders;
  folders.source = ArgumentFolder(arguments[0]);
  folders.destination = arguments.size() == 1 ? folders.source + "FireMonkey" : ArgumentFolder(arguments[1]);
  return folders;
}

CommandLineRequest CheckCommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a == "--help" || a == "-h" || a == "/?") return {CommandLineRequest::Kind::Help, {}};
  if (!arguments.empty() && IsConfigArgument(arguments.front())) return {};
  for (const std::string& a : arguments)
    if (a.starts_with("-")) return {CommandLineRequest::Kind::Wrong, "unknown option " + a};
  return {};
}

std::string UsageText() {
  return "Usage:\n"
         "  Vexa [<project folder or .dproj/.cbproj file> [<destination folder>]]\n"
         "  Vexa /CONFIG:<batch file>\n"
         "  Vexa --help | -h | /?\n"
         "\n"
         "With one folder the destination is that folder followed by \"FireMonkey\".\n"
         "With a display the window opens with these folders. Without one (no DISPLAY or\n"
         "WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen) the program converts the pair of\n"
         "the command line with the window's start options (VCL to FireMonkey, RIO / 12.x),\n"
         "or runs the batch file, and ends; boxes go to standard error as \"[caption] text\".\n"
         "\n"
         "Batch file: an INI file (names found ignoring case) with three sections:\n" +
         BatchFileUsage() +
         "\n"
         "Exit codes (without a display):\n"
         "  0  done, no warning or error shown\n"
         "  1  a warning or an error was shown: a refused batch or pair, a source folder that\n"
         "     does not exist, a file that could not be converted\n"
         "  2  the command line is wrong, or start-up stopped (rule database in use, rule-data\n"
         "     service unreachable)\n";
}

}  // namespace vexa::app
