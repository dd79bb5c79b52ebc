// The start-up exchange with the rule-data service: one form post (retried
// once), then the status, the news lines, a stop message or an update notice,
// and the rows of the two in-memory rule tables; a loaded exchange hands over
// to the batch mode.
//
// It works on the main window through small pieces given to it: the option
// controls (status line, news labels, the Convert button), message boxes,
// the event pump and clock of the waits, the transport to the service, the
// two tables, and the window's fatal stop, terminate request, batch and
// download page.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "vexa/app/service_tables.h"
#include "vexa/net/http_client.h"
#include "vexa/rtl/clock.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"
#include "vexa/ui/option_controls.h"

namespace vexa::app {

// Texts of the exchange.
inline constexpr std::string_view kStatusConnecting = "Connecting Vexa Server...";
inline constexpr std::string_view kStatusRetry = "Connection Retry...";
inline constexpr std::string_view kStatusLoading = "Loading from Vexa Server...";
inline constexpr std::string_view kStatusImporting = "Importing data...";
inline constexpr std::string_view kStatusImported = "Importing data... done.";
inline constexpr std::string_view kStatusReady = "Select directory and press Convert";
inline constexpr std::string_view kMessageOffline = "Vexa Server is offline - check internet connection";
inline constexpr std::string_view kMessageNewVersion = "A new version of VEXA is available for download";
// The two boxes of a table without row 1 go on, on their own line, with
// the cause: the section missing, row 1 without its names, or a gap before
// the first row.
inline constexpr std::string_view kMessageNoClearRows =
    "[C101] There is any connection problem with online DataBase Conversion";
inline constexpr std::string_view kMessageNoPositionRows =
    "[C102] There is any connection problem with online DataBase Conversion";
inline constexpr std::string_view kMessageRefused = "There is any connection problem with Vexa Server";
inline constexpr std::string_view kMessageCaption = "Info";

// At most this many rows are read into each table.
inline constexpr std::size_t kMaxServiceRows = 20000;
// The 50 characters that CLASS and PROPERTY hold.
inline constexpr std::size_t kServiceNameLength = 50;
// Longest service text shown in a label or a box.
inline constexpr std::size_t kMaxShownServiceText = 500;

struct ServiceExchangeHost {
  ui::OptionControls& options;  // lblInfoImage, lblTwitterTitle/1/2, btnConvertFM
  ui::MessageService& messages;
  ui::EventPump& pump;
  rtl::Clock& clock;
  net::HttpTransport& transport;
  ServiceTables& tables;      // Conv_clear_pro and Conv_Position
  std::string serverAddress;  // K_VEXA_SERVER_ASP, the service's base address
  std::string targetCode;     // _K_VEXA_IDE_OUTPUT (still empty at start-up)
  // Stop_Program: the window's close steps, then the process ends.
  std::function<void()> stopProgram;
  // The application's terminate request: the process ends without the close steps.
  std::function<void()> terminate;
  // Run_ConfigBatch, after the tables were loaded.
  std::function<void()> runConfigBatch;
  // Open_DownloadPage, for an update notice with a link.
  std::function<void()> openDownloadPage;
  // The screen cursor: hour-glass (true) or default (false). Optional.
  std::function<void(bool)> setBusyCursor;
  // Repaints the window at once. Optional.
  std::function<void()> repaint;
  std::size_t maxRowsPerTable = kMaxServiceRows;
};

enum class ServiceOutcome {
  Loaded,      // status "A", both tables filled, the batch ran
  NewVersion,  // status "U": the window stays usable without rule rows
  Stopped,     // offline, a stop message, or no rows: stopProgram was called
  Terminated,  // any other status: terminate was called
};

// The offline box: the fixed text, then on its own line the address asked
// and why no reply came ("HTTP status 404", "cannot connect", ...).
std::string OfflineMessage(const std::string& address, const std::string& failure);

// Adds the controls the exchange uses, when missing: the status line
// lblInfoImage, the news labels lblTwitterTitle, lblTwitter1, lblTwitter2,
// the Convert button btnConvertFM and the label Label1 ("Blog and Info").
void AddServiceExchangeControls(ui::OptionControls& options);

// Runs the exchange once. The window's close query must refuse while the
// tag of lblInfoImage is not 0: the exchange sets it to -1 while it handles
// pending messages (and back to 0 after each time, also on an exception).
// After stopProgram or terminate it returns at once, should they return.
ServiceOutcome Load_ServerData(ServiceExchangeHost& host);

// Opens the download page (a local setting, never an address of the reply)
// when it is an http(s) address: hour-glass cursor during the call, pending
// messages handled before the cursor returns. `openUrl` is the desktop's
// opener.
void Open_DownloadPage(const std::string& downloadPage, const std::function<void(const std::string&)>& openUrl,
                       ui::EventPump& pump, const std::function<void(bool)>& setBusyCursor = {});

}  // namespace vexa::app
