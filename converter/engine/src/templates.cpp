// Project templates found by plain file name, in the per-user folder first and then beside the program.
#include "vexa/engine/templates.h"

#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"

namespace vexa::engine {

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name != ".";
}

std::optional<std::string> Template_FindFile(const EngineServices& s, std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  for (const std::string& folder : {s.userDataFolder, s.programFolder}) {
    if (folder.empty()) continue;
    if (auto file = rtl::FindFileIgnoreCase(Add_Backslash(folder) + "Template_Project/" + std::string(name)))
      return file;
  }
  return std::nullopt;
}

}  // namespace vexa::engine
