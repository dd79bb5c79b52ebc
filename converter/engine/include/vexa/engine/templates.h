// The project templates: files in "Template_Project" in the per-user folder
// (searched first) or beside the program, named by the user (settings,
// exchange files) and so taken only as plain file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// A name with no folder part: no separator of either kind, no "..".
bool IsPlainFileName(std::string_view name);

// The template file of that name, found ignoring case; nullopt when the name
// is not a plain file name or no such file exists.
std::optional<std::string> Template_FindFile(const EngineServices& services, std::string_view name);

}  // namespace vexa::engine
