// The window's life: start-up, the settings file, closing and the fatal
// stops.
#include <iostream>

#include "vexa/app/command_line.h"
#include "vexa/app/main_window.h"
#include "vexa/app/settings.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

constexpr std::string_view kHistoryText =
    "Vexa 6.5\r\n"
    "  - target \"RIO / 12.x\" for RIO and every later IDE\r\n"
    "  - Custom Conversion: user source rules, obsolete units and project options\r\n"
    "  - rule data from the Vexa rule-data service at every start\r\n"
    "  - batch conversion of many projects with /CONFIG:";

// The locator's answer replaces the service address only when it is an
// http(s) address on one line.
bool IsServiceAddress(std::string_view text) {
  if (!rtl::StartsWithIgnoreCase(text, "http://") && !rtl::StartsWithIgnoreCase(text, "https://")) return false;
  for (unsigned char c : text)
    if (c <= 32 || c == 127) return false;
  return true;
}

}  // namespace

std::string TfrmVexaMain::SettingsFile() const {
  return UserDataFolder.empty() ? std::string() : UserDataFolder + std::string(kSettingsFileName);
}

void TfrmVexaMain::FormCreate() {
  state_ = WindowState::Creating;

  // 1. Run state.
  context_.bMessaggio_Files_CPP = false;
  context_.slClassiUnique.clear();

  // 2. The rule-data service address, perhaps moved by the locator page.
  K_VEXA_SERVER_ASP = std::string(kDefaultServiceAddress);
  if (hooks.fetchLocator) {
    const std::string answer = rtl::Trim(hooks.fetchLocator());
    if (!answer.empty() && IsServiceAddress(answer)) {
      controls_.SetCaption("Label1", "Blog and info");
      K_VEXA_SERVER_ASP = answer;
    }
  }

  // 3. The per-user folder.
  UserDataFolder = engine::Get_UserDataFolder(messages_, kUserFolderName);
  services_.userDataFolder = UserDataFolder;
  controls_.SetCaption("lblIniFiles", "Path Ini : " + UserDataFolder);

  // 4. The controls were made in their start states; the History tab gets
  // its text.
  controls_.SetText("mmHistory", std::string(kHistoryText));

  // 5. Program and database folders. A folder that cannot be made shows up
  // as the database step's failure.
  K_GLOBAL_EXENAME = programFolder_;
  services_.programFolder = K_GLOBAL_EXENAME;
  K_GLOBAL_DB = db::ResolveDatabaseFolder(K_GLOBAL_EXENAME);
  controls_.SetCaption("lblDB_Files", "DB DIR : " + K_GLOBAL_DB);
  rtl::ForceDirectories(K_GLOBAL_DB);

  // 6. The rule database.
  OpenRuleDatabase();

  // 7. The IDE's Tools menu.
  Aggiorna_TOOLS_IDE();

  // 8. The settings.
  ReadSettings();

  // 9. The folders read end with a separator.
  for (const char* edit : {"ediDir_Partenza", "ediDestDir"})
    if (!controls_.Text(edit).empty()) controls_.SetText(edit, engine::Add_Backslash(controls_.Text(edit)));

  // 10. The command line wins over the settings.
  ApplyCommandLine();

  // 11. Shown; then the service exchange, which ends with the batch. Closing
  // stays refused until both are done.
  state_ = WindowState::CreatingShown;
  if (hooks.showWindow) hooks.showWindow();
  {
    auto busy = Busy();
    Load_ServerData();
  }
  state_ = WindowState::Running;
}

void TfrmVexaMain::OpenRuleDatabase() {
  try {
    db_ = db::RuleDatabase::Open(K_GLOBAL_DB);
  } catch (const db::DatabaseStop& stop) {
    // The cause also goes to the error stream, for the log of a headless run.
    if (!stop.detail().empty()) std::cerr << "Vexa: rule database: " << rtl::PrintableText(stop.detail()) << std::endl;
    messages_.Show(stop.text(), stop.caption(), ui::MessageIcon::Warning);
    Stop_Program();
  }
  rules_.SetDatabase(db_.get());
  context_.K_GLOBAL_REM_VEXA = "//** VEXA : ";
  ExchangeFileFolder = K_GLOBAL_EXENAME;
}

void TfrmVexaMain::ReadSettings() {
  const std::string ini = SettingsFile();
  // Without a per-user folder there is no settings file: nothing is read,
  // and closing writes nothing (not into the current folder either).
  if (ini.empty()) return;
  for (const SettingsKey& k : SettingsKeys()) {
    if (k.edit.empty()) {
      engine::Ini_Write(messages_, ini, k.section, k.key, "Open");
      continue;
    }
    std::string value = engine::Ini_Read(messages_, ini, k.section, k.key);
    if (k.folder) value = rtl::NormalizePath(value);
    controls_.SetText(k.edit, value);
  }
  settingsLoaded_ = true;
}

void TfrmVexaMain::ApplyCommandLine() {
  if (auto folders = FoldersFromCommandLine(commandLine_)) {
    controls_.SetText("ediDir_Partenza", folders->source);
    controls_.SetText("ediDestDir", folders->destination);
  }
}

void TfrmVexaMain::WriteSettings() {
  const std::string ini = SettingsFile();
  if (ini.empty()) return;
  for (const SettingsKey& k : SettingsKeys())
    if (!k.edit.empty()) engine::Ini_Write(messages_, ini, k.section, k.key, controls_.Text(k.edit));
}

// ------------------------------------------------------------ closing

bool TfrmVexaMain::FormCloseQuery() const { return controls_.Tag("lblInfoImage") == 0 && !busy_; }

void TfrmVexaMain::PostPendingRuleEdits() {
  for (db::TableId id : db::kCustomTables) {
    db::Table& table = db_->GetTable(id);
    if (table.State() == db::TableState::Browse) continue;
    try {
      table.Post();
    } catch (const db::DbError& e) {
      // A refused record must not keep the window from closing.
      std::cerr << "Vexa: " << table.Name() << ": edit not saved: " << rtl::PrintableText(e.what()) << std::endl;
      table.Cancel();
    }
  }
}

void TfrmVexaMain::FormClose() {
  // A stop before the settings were read must not write the empty edits
  // over the stored ones.
  if (settingsLoaded_) WriteSettings();
  if (db_) {
    PostPendingRuleEdits();
    db_->Close();  // deletes the in-memory tables, closes the four
    rules_.SetDatabase(nullptr);
    db_.reset();
  }
  state_ = WindowState::Closed;
  if (hooks.closed) hooks.closed();
}

void TfrmVexaMain::FormDestroy() {
  context_.slClassiUnique.clear();
  rules_.SetDatabase(nullptr);
  db_.reset();
}

bool TfrmVexaMain::Close() {
  if (state_ == WindowState::Closed || state_ == WindowState::Stopped) return true;
  if (!FormCloseQuery()) return false;
  FormClose();
  return true;
}

void TfrmVexaMain::Stop_Program() {
  // The program's own stop is no user's close request: the close steps run
  // even while the start-up exchange keeps the window busy.
  if (state_ != WindowState::Closed && state_ != WindowState::Stopped) FormClose();
  state_ = WindowState::Stopped;
  throw ProgramStopped(kExitStartupStop);
}

void TfrmVexaMain::TerminateProgram() {
  state_ = WindowState::Stopped;
  throw ProgramStopped(kExitStartupStop);
}

}  // namespace vexa::app
