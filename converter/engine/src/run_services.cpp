// Run services: the conversion log, INI settings, the run clock, the pause, the per-user folder, target tests.
#include "vexa/engine/run_services.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <mutex>
#include <optional>

#include "vexa/rtl/ini.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

void ConversionLog::Logga(std::string_view, std::string_view, std::string_view sOperazione, int) {
  Log_LineIndented(sOperazione);
}

namespace {

// Lines are kept as UTF-8 text: raw bytes a line quotes from a file are
// escaped, so the saved log stays text. A line holds no line break: one it
// quotes (from a name) is escaped too, so that it cannot start a line of its
// own; a tab of quoted code stays.
std::string LogText(std::string_view text) {
  std::string line = rtl::PrintableText(text);
  if (line.find_first_of("\r\n") == std::string::npos) return line;
  std::string out;
  for (const char c : line) out += c == '\r' ? "\\x0D" : c == '\n' ? "\\x0A" : std::string(1, c);
  return out;
}

}  // namespace

void ConversionLog::Log_LineIndented(std::string_view text) { lines_.push_back("     " + LogText(text)); }

void ConversionLog::Log_Line(std::string_view text) { lines_.push_back(LogText(text)); }

void ConversionLog::SaveToFile(const std::string& path) const { rtl::WriteLines(path, lines_); }

std::string Ini_Read(ui::MessageService& messages, const std::string& path, std::string_view section,
                     std::string_view key) {
  try {
    return rtl::IniFile(path).ReadString(section, key);
  } catch (const std::exception&) {
    messages.Beep();
    return {};
  }
}

namespace {

// What tells one state of a file from the next: a file replaced or edited
// since has another inode, size or modification time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = -1;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino, st.st_size,
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The settings file is written at every phase of every unit: the lines
// written last are kept, and used again while the file is still the one
// written then.
struct KeptIni {
  std::string path;
  FileIdentity identity;
  rtl::IniFile ini;
};
std::mutex g_keptIniMutex;
std::optional<KeptIni> g_keptIni;

}  // namespace

void Ini_Write(ui::MessageService& messages, const std::string& path, std::string_view section, std::string_view key,
               std::string_view value) {
  std::lock_guard lock(g_keptIniMutex);
  try {
    const auto before = IdentityOf(path);
    if (!g_keptIni || g_keptIni->path != path || !before || !(g_keptIni->identity == *before))
      g_keptIni = KeptIni{path, {}, rtl::IniFile(path)};
    g_keptIni->ini.WriteString(section, key, value);
    g_keptIni->ini.Save();
    if (const auto after = IdentityOf(path))
      g_keptIni->identity = *after;
    else
      g_keptIni.reset();
  } catch (const std::exception&) {
    g_keptIni.reset();
    messages.Beep();
  }
}

NumberFormat NumberFormat::FromUserLocale() {
  NumberFormat f;
  try {
    // The facet lives as long as its locale: keep the locale alive.
    const std::locale user("");
    const auto& np = std::use_facet<std::numpunct<char>>(user);
    f.decimalSeparator = np.decimal_point();
    f.thousandsSeparator = np.thousands_sep();
    std::string grouping = np.grouping();
    f.groupSize = grouping.empty() ? 0 : std::max(0, static_cast<int>(grouping[0]));
  } catch (const std::exception&) {
    // An unknown locale name: keep the plain format.
  }
  return f;
}

std::string FormatFixed2(double value, const NumberFormat& format) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  std::string s(buf);
  std::string sign;
  if (!s.empty() && s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  std::size_t dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = s.substr(dot + 1);
  if (format.groupSize > 0) {
    std::string grouped;
    int count = 0;
    for (std::size_t i = whole.size(); i-- > 0;) {
      if (count == format.groupSize) {
        grouped.insert(grouped.begin(), format.thousandsSeparator);
        count = 0;
      }
      grouped.insert(grouped.begin(), whole[i]);
      ++count;
    }
    whole = grouped;
  }
  return sign + whole + format.decimalSeparator + frac;
}

void RunClock::Timer_Start() { K_GLOBAL_iSTime = clock_.TickCount(); }

std::string RunClock::Timer_Elapsed() {
  K_GLOBAL_ieTime = clock_.TickCount();
  double seconds = rtl::TicksBetween(K_GLOBAL_iSTime, K_GLOBAL_ieTime) / 1000.0;
  return FormatFixed2(seconds, format_);
}

void Pausa(int iSecondi, rtl::Clock& clock, ui::EventPump& pump) {
  using namespace std::chrono;
  // One unit is 1/100000 of a day: 864 ms.
  const auto start = clock.Now();
  const auto target = start + milliseconds(864) * std::max(iSecondi, 0);
  constexpr auto kSlice = milliseconds(10);
  for (;;) {
    pump.ProcessEvents();
    auto now = clock.Now();
    if (now > target) return;
    auto left = target - now;
    clock.SleepFor(std::min<rtl::Clock::Duration>(left + nanoseconds(1), kSlice));
  }
}

std::string Get_UserDataFolder(ui::MessageService& messages, std::string_view folderName) {
  std::string result;
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    base = std::string(home) + "/.config";
  }
  base = rtl::Trim(base);
  if (base.empty()) {
    messages.Show("Vexa Converter : Error to get Temporary file path [1]", "Error", ui::MessageIcon::Error);
  } else {
    result = rtl::IncludeTrailingSeparator(base) + std::string(folderName) + "/";
  }
  if (result.empty())
    messages.Show("Vexa Converter : Error to get Temporary file path [2]", "Error", ui::MessageIcon::Error);
  else
    rtl::ForceDirectories(result);
  return result;
}

namespace {
bool OneOf(std::string_view target, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), target) != codes.end();
}
}  // namespace

bool Ide_IsXE3OrLater(std::string_view t) {
  return OneOf(t, {"XE3", "XE4", "XE5", "XE6", "XE7", "XE8", "DX10", "DX11", "DX103"});
}
bool Ide_IsXE6OrLater(std::string_view t) { return OneOf(t, {"XE6", "XE7", "XE8", "DX10", "DX11", "DX103"}); }
bool Ide_IsXE8OrLater(std::string_view t) { return OneOf(t, {"XE8", "DX10", "DX11", "DX103"}); }
bool Ide_IsDX10OrLater(std::string_view t) { return OneOf(t, {"DX10", "DX11", "DX103"}); }
bool Ide_IsDX11OrLater(std::string_view t) { return OneOf(t, {"DX11", "DX103"}); }

}  // namespace vexa::engine
