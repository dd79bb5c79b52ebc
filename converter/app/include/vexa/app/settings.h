// The per-user settings file "Vexa.Ini": its keys, the edits that hold them,
// and the deletion of the project options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vexa/ui/message_service.h"

namespace vexa::app {

inline constexpr std::string_view kUserFolderName = "VexaConverter";
inline constexpr std::string_view kSettingsFileName = "Vexa.Ini";

struct SettingsKey {
  std::string_view section;
  std::string_view key;
  std::string_view edit;  // "" for "Debug"/"LastOperation", which no edit holds
  bool folder = false;    // a folder path: "\" is accepted and turned into "/"
};

// Every key, in the order start-up reads them.
const std::vector<SettingsKey>& SettingsKeys();
// The ten project options (sections "Custom_Conversion_...").
std::vector<SettingsKey> ProjectOptionKeys();

// Deletes the keys from the INI file and writes it once. A failure beeps
// and leaves the file as it was; a missing file is left missing.
void Ini_DeleteKeys(ui::MessageService& messages, const std::string& path, const std::vector<SettingsKey>& keys);

}  // namespace vexa::app
