// The keys of the settings file "Vexa.Ini" and the deletion of the project options.
#include "vexa/app/settings.h"

#include "vexa/rtl/ini.h"
#include "vexa/rtl/paths.h"

namespace vexa::app {

const std::vector<SettingsKey>& SettingsKeys() {
  static const std::vector<SettingsKey> keys = {
      {"Main", "LastSourceDir", "ediDir_Partenza", true},
      {"Main", "LastDestinationDir", "ediDestDir", true},
      {"Debug", "LastOperation", ""},
      {"Custom_Conversion_DPR", "FirstUnits", "ediDPR_USES"},
      {"Custom_Conversion_DPR", "After_Initialize", "ediDPR_AFTERINITIALIZE"},
      {"Custom_Conversion_DPR", "After_Run", "ediDPR_AFTERRUN"},
      {"Custom_Conversion_DPR", "Class_TForm_Text", "ediDPR_NewClassTForm"},
      {"Custom_Conversion_DPR", "Options_Custom_Items", "ediDPR_DProjOptionItem"},
      {"Custom_Conversion_DPR", "Options_Custom_ItemGroup", "ediDPR_DProjOptionItemGroup"},
      {"Custom_Conversion_DPR", "Found_Text", "ediDPR_USES_FOUND"},
      {"Custom_Conversion_DPR", "Replace_Text", "ediDPR_USES_REPLACE"},
      {"Custom_Conversion_Add_Prj_File", "Project_File", "ediAddFiles_Project"},
      {"Custom_Conversion_Add_Unit_File", "Unit_File", "ediAddFiles_Unit"},
  };
  return keys;
}

std::vector<SettingsKey> ProjectOptionKeys() {
  std::vector<SettingsKey> keys;
  for (const SettingsKey& k : SettingsKeys())
    if (k.section.starts_with("Custom_Conversion_")) keys.push_back(k);
  return keys;
}

void Ini_DeleteKeys(ui::MessageService& messages, const std::string& path, const std::vector<SettingsKey>& keys) {
  if (path.empty() || !rtl::FileExists(path)) return;
  try {
    rtl::IniFile ini(path);
    for (const SettingsKey& k : keys) ini.DeleteKey(k.section, k.key);
    ini.Save();
  } catch (const std::exception&) {
    messages.Beep();
  }
}

}  // namespace vexa::app
