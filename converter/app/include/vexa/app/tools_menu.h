// The converter's entries in the Tools menu of the Delphi / C++Builder IDE,
// kept in the current user's registry (here the registry store of the
// per-user folder): one key per IDE version with the values "Params",
// "Path", "Title" and "WorkingDir", each written only when it differs.
#pragma once

#include <string>
#include <string_view>

#include "vexa/registry/registry_store.h"
#include "vexa/ui/message_service.h"

namespace vexa::app {

class TfrmVexaMain;

struct ToolsMenuEntry {
  std::string_view version;
  std::string_view entry;  // the key's name under "Transfer"
  std::string_view title;  // the menu text
};

// clang-format off
inline constexpr ToolsMenuEntry kToolsMenuEntries[] = {
    {"12.0", "Vexa - VCL To FireMonkey", "Vexa - VCL To FireMonkey"},
    {"14.0", "Vexa - VCL To FireMonkey", "Vexa - VCL To FireMonkey"},
    {"16.0", "Vexa - VCL To FireMonkey", "Vexa Converter"},
    {"17.0", "Vexa - VCL To FireMonkey", "Vexa Converter"},
    {"18.0", "Vexa - VCL To FireMonkey", "Vexa Converter"},
    {"19.0", "Vexa - VCL To FireMonkey", "Vexa Converter"},
    {"20.0", "Vexa Converter",           "Vexa Converter"},
};
// clang-format on

// The IDE puts the current project file in its place.
inline constexpr std::string_view kToolsMenuParams = "$PROJECT";
inline constexpr std::string_view kIdeUpdatedText = "IDE Updated ( use Vexa from Tools menu )";
inline constexpr std::string_view kIdeUpdatedCaption = "Vexa";

// "Software\Embarcadero\BDS\" + version + "\Transfer\" + entry.
std::string ToolsMenuKeyPath(const ToolsMenuEntry& entry);

// Opens (or makes) each entry's key and writes the values that differ, in
// the table's order. True when a "WorkingDir" was written, that is when an
// entry was set up for this program folder. Store failures pass through.
bool UpdateToolsMenuEntries(registry::RegistryStore& store, const std::string& programFile,
                            const std::string& programFolder);

// `Aggiorna_TOOLS_IDE`: the entries, then one box when a "WorkingDir" was
// written. `programFolder` ends with a separator.
void Aggiorna_TOOLS_IDE(registry::RegistryStore& store, ui::MessageService& messages, const std::string& programFile,
                        const std::string& programFolder);

// Fills the window's Tools-menu hook: the entries go into the registry store
// of the per-user folder, for the running program in the window's program
// folder. A store that fails is reported on the error stream, naming its
// file and the cause, and start-up goes on.
void InstallToolsMenuHook(TfrmVexaMain& window);

}  // namespace vexa::app
