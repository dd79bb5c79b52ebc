// The one place where the modules of the program that supply the window's
// hooks are plugged in: the locator and the service exchange, the Tools-menu
// entries, the batch, the Convert command and the exchange file. Until a
// module exists its hook stays empty and start-up passes over it.
#include <iostream>
#include <memory>

#include "vexa/app/convert_command.h"
#include "vexa/app/exchange_file.h"
#include "vexa/app/program.h"
#include "vexa/app/service_exchange.h"
#include "vexa/app/service_http.h"
#include "vexa/app/service_transport.h"
#include "vexa/app/settings.h"
#include "vexa/app/tools_menu.h"
#include "vexa/db/rule_database.h"
#include "vexa/engine/run_services.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// Settings of the service, in Vexa.Ini: the service's base address (the
// environment variable VEXA_SERVICE_URL wins), the locator page that may name
// another one (VEXA_LOCATOR_URL wins) and the page of update notices.
constexpr const char* kServiceSection = "Service";
constexpr const char* kServiceAddressKey = "Address";
constexpr const char* kLocatorKey = "Locator";
constexpr const char* kDownloadPageKey = "DownloadPage";

// Boxes of a look-up whose failures a later step reports.
class QuietMessages final : public ui::MessageService {
 public:
  void Beep() override {}

 protected:
  ui::MessageResult DoShow(const std::string&, const std::string&, ui::MessageIcon,
                           ui::MessageButtons buttons) override {
    return ui::DefaultAnswer(buttons);
  }
};

// The locator page's setting. The locator comes before start-up finds the
// per-user folder, so the settings file is looked up here the same way;
// start-up reports a folder that cannot be found.
std::string LocatorSetting() {
  QuietMessages quiet;
  const std::string folder = engine::Get_UserDataFolder(quiet, kUserFolderName);
  if (folder.empty()) return {};
  return engine::Ini_Read(quiet, folder + std::string(kSettingsFileName), kServiceSection, kLocatorKey);
}

// The two in-memory rule tables of the database, filled by the exchange.
class DbServiceTables final : public ServiceTables {
 public:
  explicit DbServiceTables(db::RuleDatabase& database) : db_(database) {}
  void EmptyClearProperties() override { db_.ClearPro().EmptyTable(); }
  void AppendClearProperty(const ClearPropertyRow& row) override {
    db::Table& t = db_.ClearPro();
    t.Append();
    t.SetInt("ID", row.id);
    t.SetBool("ACTIVE", row.active);
    t.SetString("CLASS", row.className);
    t.SetString("PROPERTY", row.propertyName);
    t.SetBool("IDE_XE2", row.ideXE2);
    t.SetBool("IDE_XE3", row.ideXE3);
    t.SetBool("IDE_XE4", row.ideXE4);
    t.Post();
  }
  void EmptyPositions() override { db_.Position().EmptyTable(); }
  void AppendPosition(const PositionRow& row) override {
    db::Table& t = db_.Position();
    t.Append();
    t.SetInt("ID", row.id);
    t.SetBool("ACTIVE", row.active);
    t.SetString("CLASS", row.className);
    t.SetBool("IDE_XE2", row.ideXE2);
    t.SetBool("IDE_XE3", row.ideXE3);
    t.SetBool("IDE_XE4", row.ideXE4);
    t.Post();
  }

 private:
  db::RuleDatabase& db_;
};

ServiceConfig ServiceConfiguration(TfrmVexaMain& window) {
  ServiceSettings settings;
  settings.programFolder = window.K_GLOBAL_EXENAME.empty() ? rtl::ProgramFolder() : window.K_GLOBAL_EXENAME;
  settings.environmentUrl = EnvironmentServiceUrl();
  const std::string file = window.SettingsFile();
  if (!file.empty())
    settings.settingUrl = engine::Ini_Read(window.Messages(), file, kServiceSection, kServiceAddressKey);
  ServiceConfig config = ResolveServiceConfig(settings);
  if (!config.problem.empty()) std::cerr << rtl::PrintableText(config.problem) << std::endl;
  return config;
}

void InstallServiceExchange(TfrmVexaMain& window) {
  // The service address the locator page answered, for the exchange.
  auto located = std::make_shared<std::string>();
  window.hooks.fetchLocator = [located]() -> std::string {
    ServiceSettings settings;
    settings.environmentLocator = EnvironmentLocatorUrl();
    settings.settingLocator = LocatorSetting();
    const std::string locator = ResolveLocatorUrl(settings);
    if (locator.empty()) return {};
    net::NetworkHttpTransport http;
    std::string failure;
    const std::optional<std::string> answer = AskLocatorPage(http, locator, &failure);
    if (!answer) {
      // No box: the default address stays. The reason still goes to the error stream.
      std::cerr << "Vexa: locator page " << PlainServerText(locator) << " not used: " << rtl::PrintableText(failure)
                << std::endl;
      return {};
    }
    *located = *answer;
    return *answer;
  };
  window.hooks.loadServerData = [&window, located] {
    db::RuleDatabase* database = window.Database();
    if (!database) return;
    ServiceConfig config = ServiceConfiguration(window);
    // An address from the locator page names a real service: it is asked
    // over HTTP, whatever else is configured.
    if (!located->empty() && window.K_VEXA_SERVER_ASP == *located) {
      config.mode = ServiceMode::Http;
      config.serverAddress = *located;
    }
    auto transport = MakeServiceTransport(config);
    DbServiceTables tables(*database);
    const std::string address = config.serverAddress;
    const std::string file = window.SettingsFile();
    const std::string downloadPage =
        file.empty() ? std::string() : engine::Ini_Read(window.Messages(), file, kServiceSection, kDownloadPageKey);
    ServiceExchangeHost host{window.Controls(), window.Messages(),
                             window.Pump(),     window.Clock(),
                             *transport,        tables,
                             address,           window.Context().K_VEXA_IDE_OUTPUT};
    host.stopProgram = [&window] { window.Stop_Program(); };
    host.terminate = [&window] { window.TerminateProgram(); };
    host.runConfigBatch = [&window] { window.Run_ConfigBatch(); };
    host.setBusyCursor = [&window](bool busy) { window.Desktop().SetBusyCursor(busy); };
    host.openDownloadPage = [&window, downloadPage] {
      Open_DownloadPage(
          downloadPage, [&window](const std::string& url) { window.Desktop().OpenUrl(url); }, window.Pump(),
          [&window](bool busy) { window.Desktop().SetBusyCursor(busy); });
    };
    Load_ServerData(host);
  };
}

}  // namespace

void InstallProgramHooks(TfrmVexaMain& window) {
  InstallServiceExchange(window);
  InstallToolsMenuHook(window);
  InstallConvertHooks(window);
  InstallExchangeFileHooks(window);
}

}  // namespace vexa::app
