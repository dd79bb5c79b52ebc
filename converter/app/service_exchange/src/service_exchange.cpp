// The start-up exchange with the rule-data service: status, news, stop and update notices, the two in-memory tables.
#include "vexa/app/service_exchange.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "vexa/app/service_http.h"
#include "vexa/engine/run_services.h"
#include "vexa/rtl/scope_exit.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

namespace {

constexpr const char* kStatusLabel = "lblInfoImage";
// The loop bound of the table reads, before our own cap.
constexpr std::size_t kLastRowNumber = 9999999;

void Status(ServiceExchangeHost& h, std::string_view text) { h.options.SetCaption(kStatusLabel, std::string(text)); }

void Repaint(ServiceExchangeHost& h) {
  if (h.repaint) h.repaint();
}

void Cursor(ServiceExchangeHost& h, bool busy) {
  if (h.setBusyCursor) h.setBusyCursor(busy);
}

void Warn(ServiceExchangeHost& h, std::string_view text) {
  h.messages.Show(std::string(text), std::string(kMessageCaption), ui::MessageIcon::Warning);
}

// Pending messages handled while the window must not close: the close query
// refuses while the status line's tag is not 0.
void GuardedPump(ServiceExchangeHost& h) {
  h.options.SetTag(kStatusLabel, -1);
  rtl::ScopeExit restore([&] { h.options.SetTag(kStatusLabel, 0); });
  h.pump.ProcessEvents();
}

ServiceOutcome Stop(ServiceExchangeHost& h) {
  if (h.stopProgram) h.stopProgram();
  return ServiceOutcome::Stopped;
}

std::string Name(std::string value) {
  if (value.size() > kServiceNameLength) value.resize(kServiceNameLength);
  return value;
}

bool Flag(const IniText& ini, std::string_view section, const std::string& key) {
  return Ini_TextValue(ini, section, key) == "1";
}

// Why a table's section of the reply has no row 1, for the box that stops
// the program: no such section, a row 1 without `names`, or rows that
// begin after a gap.
std::string MissingFirstRow(const IniText& ini, std::string_view section, std::string_view names) {
  const std::string header = "[" + std::string(section) + "]";
  if (!ini.HasSection(section)) return "the reply has no " + header + " section";
  std::optional<std::uint64_t> first;
  for (const std::string& key : ini.KeyNames(section)) {
    const std::size_t mark = key.rfind('_');
    if (mark == std::string::npos) continue;
    const std::string digits = key.substr(mark + 1);
    if (digits.empty() || digits.size() > 18 || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const std::uint64_t n = std::stoull(digits);
    if (!first || n < *first) first = n;
  }
  if (!first) return header + " holds no numbered row";
  if (*first == 1) return "row 1 of " + header + " has no " + std::string(names) + " value";
  return header + " has no row 1: its rows begin at row " + std::to_string(*first) + ", after a gap";
}

// Reads "Conversion-Clear" rows 1, 2, ... into the table; false when row 1
// is missing.
bool LoadClearRows(ServiceExchangeHost& h, const IniText& ini) {
  constexpr std::string_view kSection = "Conversion-Clear";
  const std::size_t last = std::min(kLastRowNumber, h.maxRowsPerTable);
  for (std::size_t i = 1; i <= last; ++i) {
    const std::string n = std::to_string(i);
    const std::string cls = Ini_TextValue(ini, kSection, "Class_" + n);
    const std::string prop = Ini_TextValue(ini, kSection, "Property_" + n);
    if (cls.empty() && prop.empty()) {
      if (i == 1) {
        Warn(h, std::string(kMessageNoClearRows) + "\n" + MissingFirstRow(ini, kSection, "Class_1 or Property_1"));
        return false;
      }
      break;
    }
    ClearPropertyRow row;
    row.id = static_cast<std::int64_t>(i);
    row.active = true;
    row.className = Name(cls);
    row.propertyName = Name(prop);
    row.ideXE2 = Flag(ini, kSection, "IdeXE2Out_" + n);
    row.ideXE3 = Flag(ini, kSection, "IdeXE3Out_" + n);
    row.ideXE4 = Flag(ini, kSection, "IdeXE4Out_" + n);
    h.tables.AppendClearProperty(row);
  }
  return true;
}

bool LoadPositionRows(ServiceExchangeHost& h, const IniText& ini) {
  constexpr std::string_view kSection = "Conversion-Position";
  const std::size_t last = std::min(kLastRowNumber, h.maxRowsPerTable);
  for (std::size_t i = 1; i <= last; ++i) {
    const std::string n = std::to_string(i);
    const std::string cls = Ini_TextValue(ini, kSection, "Class_" + n);
    if (cls.empty()) {
      if (i == 1) {
        Warn(h, std::string(kMessageNoPositionRows) + "\n" + MissingFirstRow(ini, kSection, "Class_1"));
        return false;
      }
      break;
    }
    PositionRow row;
    row.id = static_cast<std::int64_t>(i);
    row.active = true;
    row.className = Name(cls);
    row.ideXE2 = Flag(ini, kSection, "IdeXE2Out_" + n);
    row.ideXE3 = Flag(ini, kSection, "IdeXE3Out_" + n);
    row.ideXE4 = Flag(ini, kSection, "IdeXE4Out_" + n);
    h.tables.AppendPosition(row);
  }
  return true;
}

}  // namespace

std::string OfflineMessage(const std::string& address, const std::string& failure) {
  std::string text(kMessageOffline);
  text += "\n" + PlainServerText(address, kMaxShownServiceText) + ": ";
  text += failure.empty() ? std::string("no reply") : PlainServerText(failure, kMaxShownServiceText);
  return text;
}

void AddServiceExchangeControls(ui::OptionControls& options) {
  using ui::ControlKind;
  options.Add("lblInfoImage", {.kind = ControlKind::Label});
  options.Add("lblTwitterTitle", {.kind = ControlKind::Label});
  options.Add("lblTwitter1", {.kind = ControlKind::Label});
  options.Add("lblTwitter2", {.kind = ControlKind::Label});
  options.Add("btnConvertFM", {.kind = ControlKind::Button, .caption = "&Convert project"});
  options.Add("Label1", {.kind = ControlKind::Label, .caption = "Blog and Info"});
}

ServiceOutcome Load_ServerData(ServiceExchangeHost& h) {
  Status(h, kStatusConnecting);
  Repaint(h);

  const std::vector<std::string> fields = {"Version=2", "Build=650", "IDE_OUT=" + h.targetCode};
  const std::string address = h.serverAddress + std::string(kServiceUpdatePage);

  Cursor(h, true);
  std::string reply;
  std::string failure;
  bool raised = false;
  try {
    reply = Http_PostForm(h.transport, address, fields, &failure);
  } catch (...) {
    raised = true;
    engine::Pausa(1, h.clock, h.pump);
  }
  if (raised || reply.empty()) {
    Status(h, kStatusRetry);
    h.pump.ProcessEvents();
    engine::Pausa(1, h.clock, h.pump);
    reply = Http_PostForm(h.transport, address, fields, &failure);
  }
  Cursor(h, false);

  if (rtl::Trim(reply).empty()) {
    h.options.SetVisible("btnConvertFM", false);
    Warn(h, OfflineMessage(address, failure));
    return Stop(h);
  }

  Status(h, kStatusLoading);
  GuardedPump(h);

  // The reply is UTF-8; the program's texts are 8-bit.
  const IniText ini(Utf8ToLatin1(reply));
  const std::string status = Ini_TextValue(ini, "Update", "Value");

  // News lines are shown as plain single-line text, whatever the reply holds.
  const std::string title = PlainServerText(Ini_TextValue(ini, "Twitter", "RowTitle"), kMaxShownServiceText);
  const std::string row1 = PlainServerText(Ini_TextValue(ini, "Twitter", "Row1"), kMaxShownServiceText);
  const std::string row2 = PlainServerText(Ini_TextValue(ini, "Twitter", "Row2"), kMaxShownServiceText);
  h.options.SetCaption("lblTwitterTitle", title);
  h.options.SetCaption("lblTwitter1", row1);
  h.options.SetCaption("lblTwitter2", row2);
  h.options.SetVisible("lblTwitterTitle", !row1.empty() || !row2.empty());

  const std::string link = Ini_TextValue(ini, "Update", "Link");

  const std::string message = Ini_TextValue(ini, "Update", "Msg");
  if (!rtl::Trim(message).empty()) {
    Warn(h, PlainServerText(message, kMaxShownServiceText));
    return Stop(h);
  }

  if (status == "U") {
    Warn(h, kMessageNewVersion);
    if (!link.empty() && h.openDownloadPage) h.openDownloadPage();
  }

  bool failed = false;
  if (status == "A") {
    Status(h, kStatusImporting);
    GuardedPump(h);
    Cursor(h, true);
    rtl::ScopeExit cursorBack([&] { Cursor(h, false); });
    h.tables.EmptyClearProperties();
    h.tables.EmptyPositions();
    if (!LoadClearRows(h, ini)) failed = true;
    if (!LoadPositionRows(h, ini)) failed = true;
  }

  Status(h, kStatusImported);
  GuardedPump(h);

  if (failed) {
    h.options.SetVisible("btnConvertFM", false);
    return Stop(h);
  }
  if (status == "U") return ServiceOutcome::NewVersion;
  if (status != "A") {
    h.options.SetVisible("btnConvertFM", false);
    Warn(h, kMessageRefused);
    if (h.terminate) h.terminate();
    return ServiceOutcome::Terminated;
  }
  Status(h, kStatusReady);
  Repaint(h);
  if (h.runConfigBatch) h.runConfigBatch();
  return ServiceOutcome::Loaded;
}

void Open_DownloadPage(const std::string& downloadPage, const std::function<void(const std::string&)>& openUrl,
                       ui::EventPump& pump, const std::function<void(bool)>& setBusyCursor) {
  if (!net::IsHttpUrl(downloadPage) || !openUrl) return;
  if (setBusyCursor) setBusyCursor(true);
  rtl::ScopeExit cursorBack([&] {
    if (setBusyCursor) setBusyCursor(false);
  });
  openUrl(downloadPage);
  pump.ProcessEvents();
}

}  // namespace vexa::app
