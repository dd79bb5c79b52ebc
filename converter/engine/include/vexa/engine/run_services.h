// Services every step of a run leans on: the conversion log, one-key access
// to INI settings, the run clock, the pause that keeps the window responsive,
// the per-user folder and the target-code tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/rtl/clock.h"
#include "vexa/ui/event_pump.h"
#include "vexa/ui/message_service.h"

namespace vexa::engine {

// The lines of the conversion log: plain, or indented by five blanks.
class ConversionLog {
 public:
  // Appends `sOperazione` indented; the other arguments carry no meaning.
  void Logga(std::string_view sCausale, std::string_view sNomefileLoc, std::string_view sOperazione, int iFreq);
  void Log_LineIndented(std::string_view text);
  void Log_Line(std::string_view text);
  void Log_Debug(std::string_view sNomefile, std::string_view sFrase) {}

  void Clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Writes the lines (CR LF after each) to a file. Throws rtl::FileError.
  void SaveToFile(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
};

// Reads one key afresh from the file; empty when the file, section or key is
// missing. Any error beeps and gives an empty text.
std::string Ini_Read(ui::MessageService& messages, const std::string& path, std::string_view section,
                     std::string_view key);
// Writes one key through to the file, creating file, section or key. Any
// error (a missing folder, a read-only file, a value that would break the
// file's lines) beeps and writes nothing.
void Ini_Write(ui::MessageService& messages, const std::string& path, std::string_view section, std::string_view key,
               std::string_view value);

// Separators for numbers shown to the user.
struct NumberFormat {
  char decimalSeparator = '.';
  char thousandsSeparator = ',';
  int groupSize = 0;  // 0: no grouping
  // The separators of the user's locale (LC_NUMERIC / LANG).
  static NumberFormat FromUserLocale();
};
// A number with exactly two decimals, rounded, with the given separators.
std::string FormatFixed2(double value, const NumberFormat& format);

// The pass clock: tick counts at the start and the end of a pass.
class RunClock {
 public:
  RunClock(rtl::Clock& clock, NumberFormat format) : clock_(clock), format_(format) {}
  void Timer_Start();
  // Seconds since Timer_Start, with two decimals.
  std::string Timer_Elapsed();

  std::uint32_t K_GLOBAL_iSTime = 0;
  std::uint32_t K_GLOBAL_ieTime = 0;

 private:
  rtl::Clock& clock_;
  NumberFormat format_;
};

// Waits `iSecondi` units of 1/100000 of a day (0.864 s each), measured from
// the call, handling pending window messages all the while. It sleeps in
// short slices between the checks instead of spinning.
void Pausa(int iSecondi, rtl::Clock& clock, ui::EventPump& pump);

// The per-user settings folder ("<config>/VexaConverter/"), created when
// missing. The config folder is $XDG_CONFIG_HOME, else $HOME/.config.
std::string Get_UserDataFolder(ui::MessageService& messages, std::string_view folderName = "VexaConverter");

bool Ide_IsXE3OrLater(std::string_view target);
bool Ide_IsXE6OrLater(std::string_view target);
bool Ide_IsXE8OrLater(std::string_view target);
bool Ide_IsDX10OrLater(std::string_view target);
bool Ide_IsDX11OrLater(std::string_view target);

}  // namespace vexa::engine
