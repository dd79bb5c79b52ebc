// The program's command line: the folders it names, or the "/CONFIG:" batch file.
#include "vexa/app/command_line.h"

#include <filesystem>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

bool IsConfigArgument(std::string_view argument) { return rtl::UpperAscii(argument.substr(0, 8)) == "/CONFIG:"; }

std::string ArgumentFolder(std::string_view argument) {
  std::string path = rtl::NormalizePath(argument);
  const std::string upper = rtl::UpperAscii(path);
  const bool projectFile = upper.find(".DPROJ") != std::string::npos || upper.find(".CBPROJ") != std::string::npos;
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

}  // namespace vexa::app
