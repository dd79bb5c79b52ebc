// The converter's main window as a model: the option controls with their
// interlocks, the run state, the log, the rule database and the engine
// services, the start-up and close steps and the small handlers of the
// window. A view (the Qt window, or nothing in a headless run) shows the
// controls and forwards the user's clicks; everything here runs without a
// display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/app/db_rule_tables.h"
#include "vexa/app/desktop_services.h"
#include "vexa/db/rule_database.h"
#include "vexa/engine/context.h"
#include "vexa/engine/run_services.h"
#include "vexa/engine/services.h"
#include "vexa/rtl/clock.h"
#include "vexa/ui/busy_guard.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"
#include "vexa/ui/option_controls.h"

namespace vexa::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;      // a box with the error or warning icon was shown
inline constexpr int kExitStartupStop = 2;  // start-up could not finish
inline constexpr int kExitUsage = 2;        // the command line is wrong

// The default base address of the rule-data service (a setting).
inline constexpr std::string_view kDefaultServiceAddress = "https://vexa.example/firemon/";

// Thrown by Stop_Program and TerminateProgram: nothing of the caller runs
// after them. Deliberately not a std::exception, so that no handler meant
// for failures catches it on its way to the program's entry.
class ProgramStopped {
 public:
  explicit ProgramStopped(int exitCode) : exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// What the window is given by whoever runs it.
struct WindowEnvironment {
  ui::MessageService& messages;
  ui::EventPump& pump;
  DesktopServices& desktop;
  rtl::Clock& clock = rtl::SystemClock::Instance();
  std::string programFolder;             // "" = the running program's folder
  std::vector<std::string> commandLine;  // the arguments, program name excluded
  // Someone may watch the window. Without one (a headless run) the pauses
  // between the phases of a pass, there only to be seen, are skipped; waits
  // on another process never are.
  bool watched = true;
};

enum class WindowState {
  Constructed,    // controls in their start states, FormCreate not run
  Creating,       // FormCreate runs
  CreatingShown,  // FormCreate made the window visible (exchange, batch)
  Running,        // FormCreate returned
  Closed,         // the close steps ran
  Stopped,        // Stop_Program or TerminateProgram ended the program
};

class TfrmVexaMain {
 public:
  // Work that other modules of the program supply. An empty hook does nothing
  // (the locator answers nothing).
  struct Hooks {
    std::function<std::string()> fetchLocator;  // start-up step 2: the locator page's answer
    std::function<void()> registerToolsMenu;    // Aggiorna_TOOLS_IDE
    std::function<void()> showWindow;           // start-up step 11: the view shows the window
    std::function<void()> loadServerData;       // Load_ServerData (ends with Run_ConfigBatch)
    std::function<void()> runConfigBatch;       // Run_ConfigBatch
    std::function<void()> convertProject;       // btnConvertFMClick
    std::function<void()> importExchangeFile;   // AdvGlowButton_IMP_CClick
    std::function<void()> exportExchangeFile;   // AdvGlowButton3_EXPClick
    std::function<void()> closed;               // the close steps ran: the view ends its loop
  };

  // The product's web addresses opened by the two link labels (settings).
  struct WebLinks {
    std::string webSite;
    std::string questionsPage;
  };

  // Creates the controls in their start states and wires their handlers;
  // nothing else happens until FormCreate.
  explicit TfrmVexaMain(WindowEnvironment environment);
  ~TfrmVexaMain();
  TfrmVexaMain(const TfrmVexaMain&) = delete;
  TfrmVexaMain& operator=(const TfrmVexaMain&) = delete;

  // --- fields set by start-up -------------------------------------------
  std::string K_VEXA_SERVER_ASP;   // base address of the rule-data service
  std::string K_GLOBAL_EXENAME;    // program folder, trailing separator
  std::string K_GLOBAL_DB;         // rule database folder, no trailing separator
  std::string UserDataFolder;      // per-user folder, trailing separator ("" when not found)
  std::string ExchangeFileFolder;  // where the exchange-file dialogs start
  WebLinks links;
  Hooks hooks;
  // Lines that each pass writes into its log after the header: what the
  // batch file held that was ignored or taken for another value.
  std::vector<std::string> passNotes;

  // --- what the window owns ---------------------------------------------
  ui::OptionControls& Controls() { return controls_; }
  const ui::OptionControls& Controls() const { return controls_; }
  engine::ConversionContext& Context() { return context_; }
  engine::ConversionLog& Log() { return log_; }
  engine::EngineServices& Services() { return services_; }
  engine::RuleTables& Rules() { return rules_; }
  // The rule database; nullptr before start-up step 6 and after closing.
  db::RuleDatabase* Database() { return db_.get(); }
  ui::MessageService& Messages() { return messages_; }
  ui::EventPump& Pump() { return pump_; }
  DesktopServices& Desktop() { return desktop_; }
  rtl::Clock& Clock() { return clock_; }
  const std::vector<std::string>& CommandLine() const { return commandLine_; }
  // Someone may watch the window (false in a headless run).
  bool Watched() const { return watched_; }

  // UserDataFolder + "Vexa.Ini"; "" while no per-user folder is known.
  std::string SettingsFile() const;
  WindowState State() const { return state_; }
  // The settings were read at start-up, so closing may write them.
  bool SettingsLoaded() const { return settingsLoaded_; }

  // --- life ---------------------------------------------------------------
  // The start-up sequence. Ends by ProgramStopped when the program cannot
  // go on.
  void FormCreate();
  // Closing is allowed while the status caption's tag is 0 and no pass,
  // batch or start-up exchange runs.
  bool FormCloseQuery() const;
  // The close steps: settings written (only when they were read), pending
  // rule edits posted, the in-memory tables deleted, the tables closed.
  void FormClose();
  void FormDestroy();
  void FormActivate() {}
  // A close request (the Exit item, the window's close button): the close
  // steps run when FormCloseQuery allows; false when refused.
  bool Close();
  // The fatal stop: the close steps, then the program ends (exit code 2).
  [[noreturn]] void Stop_Program();
  // The application's terminate request: the program ends without the
  // close steps (exit code 2).
  [[noreturn]] void TerminateProgram();

  // Marks the window busy (closing refused) and disables the named
  // controls until the guard goes out of scope. Guards nest.
  ui::BusyGuard Busy(const std::vector<std::string>& controls = {}) {
    return ui::BusyGuard(controls_, controls, busy_);
  }
  bool IsBusy() const { return busy_; }

  // --- start-up steps, callable on their own -----------------------------
  void ReadSettings();      // step 8
  void ApplyCommandLine();  // step 10

  // --- entry points that other modules fill through the hooks -------------
  void Aggiorna_TOOLS_IDE();
  void Load_ServerData();
  void Run_ConfigBatch();
  void btnConvertFMClick();

  // --- run services -------------------------------------------------------
  void Logga(std::string_view sCausale, std::string_view sNomefile, std::string_view sOperazione, int iFreq) {
    log_.Logga(sCausale, sNomefile, sOperazione, iFreq);
  }
  void Pausa(int iSecondi) { engine::Pausa(iSecondi, clock_, pump_); }
  // A pause that is there for the person watching the window.
  void PausaToWatch(int iSecondi) {
    if (watched_) Pausa(iSecondi);
  }

  // --- interlocks ---------------------------------------------------------
  void cbConvert_FireMonkeyClick();
  void cbConvert_VCL2VCLClick();
  void cbOnlyCustomConvClick();
  void cbAbilReport_QR_To_FRClick();
  void cbStyle_IPADClick();
  void cbConvert_DPF_IOSClick();
  void cbConvert_DPF_ANDROIDClick();
  void cbConvert_TMS_iCL_IOSClick();
  void cbConvert_TMS_mCL_MACClick();
  void cbDatabaseConvClick();
  void rb_Convert_To_XE3Click();  // every target radio

  // --- small handlers -----------------------------------------------------
  void SpeedButton1Click();           // source folder picker
  void AdvGlowButton1Click();         // destination folder picker
  void ediDir_PartenzaDblClick();     // open the source folder
  void ediDestDirDblClick();          // open the destination folder
  void ediDir_PartenzaChange();       // size chart
  void Label15Click();                // product web site
  void Label26Click();                // questions-and-answers page
  void AdvGlowButton2Click();         // open the last log
  void AdvPolyPagerChange();          // page change
  void ImageItem_EXITItemSelect();    // Exit
  void Azzeratutteletabelle1Click();  // "Clear all tables and property"
  void AdvGlowButton_IMP_CClick();
  void AdvGlowButton3_EXPClick();

  // Sets one bar of the size chart (kChartVclBar, kChartFireMonkeyBar).
  void SetChartBar(std::string_view bar, std::int64_t kb);

 private:
  void WireHandlers();
  void OpenRuleDatabase();
  void PostPendingRuleEdits();
  void WriteSettings();
  void PickFolderInto(std::string_view edit);
  void OpenFolderOf(std::string_view edit);
  void OpenWebPage(const std::string& url);
  void Check(std::string_view box) { controls_.SetChecked(box, true); }
  void Uncheck(std::string_view box) { controls_.SetChecked(box, false); }
  void UncheckGuarded(std::string_view box);
  void DpfClick(std::string_view self, std::string_view other);

  ui::MessageService& messages_;
  ui::EventPump& pump_;
  DesktopServices& desktop_;
  rtl::Clock& clock_;
  std::string programFolder_;
  std::vector<std::string> commandLine_;
  bool watched_;

  ui::OptionControls controls_;
  engine::ConversionContext context_;
  engine::ConversionLog log_;
  DbRuleTables rules_;
  engine::EngineServices services_;
  std::unique_ptr<db::RuleDatabase> db_;

  WindowState state_ = WindowState::Constructed;
  bool settingsLoaded_ = false;
  bool busy_ = false;
};

}  // namespace vexa::app
