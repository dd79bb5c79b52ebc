// The program's command line: a project folder or project file, optionally
// followed by a destination, or "/CONFIG:" and a batch file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::app {

// The argument starts with "/CONFIG:" in any case.
bool IsConfigArgument(std::string_view argument);

// The folder an argument names: the argument ("\" taken as "/"); for a
// project file (a name ending in ".dproj" or ".cbproj" in any case that is
// not a folder), the text up to its last separator; a non-empty result ends
// with a separator. A relative argument is taken from the current folder.
std::string ArgumentFolder(std::string_view argument);

struct CommandLineFolders {
  std::string source;
  std::string destination;
};

// The folder edits that the arguments (the program name excluded) set:
// nullopt with no argument, three or more, or a "/CONFIG:" first argument.
// One argument: its folder, and that folder + "FireMonkey" as destination.
// Two: the folder of each.
std::optional<CommandLineFolders> FoldersFromCommandLine(const std::vector<std::string>& arguments);

// What the arguments ask before anything starts: a run, the usage text
// ("--help", "-h" or "/?" anywhere), or nothing because they are wrong (an
// option the program does not know; an argument starting with "-" is taken
// for an option). A "/CONFIG:" first argument is the batch's, whatever
// follows it.
struct CommandLineRequest {
  enum class Kind { Run, Help, Wrong };
  Kind kind = Kind::Run;
  std::string problem;  // Wrong: what is wrong, naming the argument
};
CommandLineRequest CheckCommandLine(const std::vector<std::string>& arguments);

// The usage text: the command-line forms, the batch file's sections and
// keys, the exit codes.
std::string UsageText();

}  // namespace vexa::app
