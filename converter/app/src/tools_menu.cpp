// The converter's entries in the IDE's Tools menu.
#include "vexa/app/tools_menu.h"

#include <filesystem>
#include <iostream>

#include "vexa/app/main_window.h"
#include "vexa/registry/file_registry_store.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// The running program's file name; the IDE starts it from the program folder.
std::string ProgramFileName() {
  const std::optional<std::string> exe = rtl::ProgramPath();
  const std::filesystem::path name = exe ? std::filesystem::path(*exe).filename() : std::filesystem::path();
  return name.empty() ? std::string("Vexa") : name.string();
}

// Writes the value when it is not exactly the wanted one (a missing value
// reads as the empty text); true when it was written.
bool WriteWhenDifferent(registry::RegistryStore& store, const std::string& key, std::string_view name,
                        std::string_view wanted) {
  if (store.ReadString(key, name).value_or("") == wanted) return false;
  store.WriteString(key, name, wanted);
  return true;
}

}  // namespace

std::string ToolsMenuKeyPath(const ToolsMenuEntry& entry) {
  return "Software\\Embarcadero\\BDS\\" + std::string(entry.version) + "\\Transfer\\" + std::string(entry.entry);
}

bool UpdateToolsMenuEntries(registry::RegistryStore& store, const std::string& programFile,
                            const std::string& programFolder) {
  bool updated = false;
  for (const ToolsMenuEntry& entry : kToolsMenuEntries) {
    const std::string key = ToolsMenuKeyPath(entry);
    store.OpenKey(key, true);
    WriteWhenDifferent(store, key, "Params", kToolsMenuParams);
    WriteWhenDifferent(store, key, "Path", programFile);
    WriteWhenDifferent(store, key, "Title", entry.title);
    if (WriteWhenDifferent(store, key, "WorkingDir", programFolder)) updated = true;
  }
  return updated;
}

void Aggiorna_TOOLS_IDE(registry::RegistryStore& store, ui::MessageService& messages, const std::string& programFile,
                        const std::string& programFolder) {
  if (UpdateToolsMenuEntries(store, programFile, programFolder))
    messages.Show(std::string(kIdeUpdatedText), std::string(kIdeUpdatedCaption), ui::MessageIcon::Information);
}

void InstallToolsMenuHook(TfrmVexaMain& window) {
  window.hooks.registerToolsMenu = [&window] {
    if (window.UserDataFolder.empty()) {
      std::cerr << "Vexa: no per-user folder: the IDE's Tools menu entries are not written" << std::endl;
      return;
    }
    const std::string file = window.UserDataFolder + std::string(registry::kRegistryFileName);
    try {
      registry::FileRegistryStore store(file);
      Aggiorna_TOOLS_IDE(store, window.Messages(), window.K_GLOBAL_EXENAME + ProgramFileName(),
                         window.K_GLOBAL_EXENAME);
    } catch (const registry::RegistryError& e) {
      // The entries are a convenience: start-up goes on without them.
      std::cerr << "Vexa: the IDE's Tools menu entries are not written: " << rtl::PrintableText(e.what()) << std::endl;
    }
  };
}

}  // namespace vexa::app
