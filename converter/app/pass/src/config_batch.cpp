// The batch mode: a batch file read once sets the options and runs every folder pair.
#include <filesystem>
#include <string>
#include <utility>

#include "vexa/app/convert_command.h"
#include "vexa/engine/form_files.h"
#include "vexa/engine/run_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/ini.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {

namespace {

// "IDE_OUT" values (exact, with case) and the radios they check in turn.
struct TargetKey {
  std::string_view value;
  std::vector<std::string_view> radios;
};

const std::vector<TargetKey>& TargetKeys() {
  static const std::vector<TargetKey> keys = {
      {"XE2", {"rb_Convert_To_XE2"}},
      {"XE3", {"rb_Convert_To_XE3"}},
      {"XE4", {"rb_Convert_To_XE4"}},
      {"XE5", {"rb_Convert_To_XE5"}},
      {"XE6", {"rb_Convert_To_XE6"}},
      {"XE7", {"rb_Convert_To_XE7"}},
      {"XE8", {"rb_Convert_To_XE8"}},
      {"XE9", {"rb_Convert_To_XE9"}},
      {"DX10", {"rb_Convert_To_XE9"}},
      {"CX10", {"rb_Convert_To_XE9"}},
      {"BERLIN", {"rb_Convert_To_XE10"}},
      {"DX11", {"rb_Convert_To_XE10", "rb_Convert_To_XE11"}},
      {"CX11", {"rb_Convert_To_XE10", "rb_Convert_To_XE11"}},
      {"TOKYO", {"rb_Convert_To_XE11"}},
      {"RIO", {"rb_Convert_To_XE103_RIO"}},
      {"103", {"rb_Convert_To_XE103_RIO"}},
  };
  return keys;
}

// Boxes set by "TRUE" / "FALSE" (any case), only while enabled; other
// values leave them alone.
// clang-format off
const std::pair<const char*, const char*> kSettingBoxes[] = {
    {"Only_Custom_Conversion", "cbOnlyCustomConv"},
    {"Custom_Conversion_only", "cbOnlyCustomConv"},
    {"Custom_Conversion_Active", "cbCustomConversion_Attiva"},
    {"Report_QR_to_FR", "cbAbilReport_QR_To_FR"},
    {"TMS_mCL", "cbConvert_TMS_mCL_MAC"},
    {"Mobile_Mode", "cbStyle_IPAD"},
    {"Mobile_DPF", "cbConvert_DPF_IOS"},
    {"Mobile_TMS_iCL", "cbConvert_TMS_iCL_IOS"},
};
// clang-format on
// clang-format off
const std::pair<const char*, const char*> kOptionBoxes[] = {
    {"Image_Conversion", "cbConvert_TImage"},
    {"TImage_Button", "cbActiveTImageDentroButton"},
};
// clang-format on

bool Closed(const TfrmVexaMain& w) { return w.State() == WindowState::Closed || w.State() == WindowState::Stopped; }

// The batch file's text, read once; empty with the cause in `problem` when
// it cannot serve as one (a folder or a pipe in its place, no file, bytes
// that are no INI text).
std::string LoadBatch(const std::string& path, std::string& problem) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    problem = "the file does not exist";
    return {};
  }
  if (!std::filesystem::is_regular_file(status)) {
    problem = "it is not a file";  // reading a pipe would wait for ever
    return {};
  }
  std::optional<std::string> bytes;
  try {
    bytes = rtl::ReadFileBytes(path);
  } catch (const rtl::FileError& e) {
    problem = e.what();
    return {};
  }
  std::string text = bytes.value_or("");
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // a UTF-8 byte-order mark is fine
  if (rtl::Trim(text).empty()) {
    problem = "it is empty";
  } else if (engine::IsUtf16Text(text)) {
    problem = "it is UTF-16 text; save it as UTF-8 or ANSI text";
  } else if (text.find('\0') != std::string::npos) {
    problem = "it is not a text file";
  }
  return problem.empty() ? text : std::string();
}

// Path keys numbered past the last one read ("Source_Path_1000").
std::vector<std::string> KeysPastTheLast(const rtl::IniFile& ini) {
  std::vector<std::string> past;
  for (const std::string& key : ini.Keys("Vexa_Path")) {
    for (std::string_view prefix : {"SOURCE_PATH_", "DESTINATION_PATH_"}) {
      const std::string upper = rtl::UpperAscii(key);
      if (!upper.starts_with(prefix)) continue;
      const std::string number = upper.substr(prefix.size());
      const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
      if (digits && number.size() > 3) past.push_back(key);
    }
  }
  return past;
}

}  // namespace

std::optional<std::string> ConfigBatchPath(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (rtl::UpperAscii(first.substr(0, 8)) != "/CONFIG:") return std::nullopt;
  std::string path = rtl::Trim(first.substr(8));
  if (path.empty()) return std::nullopt;
  return rtl::NormalizePath(path);
}

void Run_ConfigBatch(TfrmVexaMain& window) {
  const auto path = ConfigBatchPath(window.CommandLine());
  if (!path) return;
  ui::OptionControls& c = window.Controls();
  ui::MessageService& messages = window.Messages();
  auto fail = [&](const std::string& cause) {
    messages.Show("Batch file " + *path + " : " + cause, "Error", ui::MessageIcon::Error);
  };
  // Read once. A file that cannot serve reads as empty, as a missing one
  // always did, and says why.
  std::string problem;
  const rtl::IniFile ini = rtl::IniFile::FromText(LoadBatch(*path, problem));
  if (!problem.empty()) fail(problem);
  auto read = [&](const char* section, const char* key) { return ini.ReadString(section, key); };

  // Every change below runs the control's interlock, as a click would.
  const std::string target = read("Vexa_Setting", "IDE_OUT");
  for (const TargetKey& k : TargetKeys())
    if (k.value == target)
      for (std::string_view radio : k.radios) c.SetChecked(radio, true);

  c.SetChecked("cbConvert_FireMonkey", rtl::UpperAscii(read("Vexa_Setting", "VCL_To_FMX")) == "TRUE");
  c.SetChecked("cbConvert_VCL2VCL", rtl::UpperAscii(read("Vexa_Setting", "VCL_To_VCL")) == "TRUE");
  auto setBox = [&](const char* section, const char* key, const char* box) {
    const std::string value = rtl::UpperAscii(read(section, key));
    if (!c.Enabled(box)) return;
    if (value == "TRUE") c.SetChecked(box, true);
    if (value == "FALSE") c.SetChecked(box, false);
  };
  for (const auto& [key, box] : kSettingBoxes) setBox("Vexa_Setting", key, box);
  for (const auto& [key, box] : kOptionBoxes) setBox("Vexa_Option", key, box);

  c.SetCaption("lblTwitterTitle", "");
  c.SetCaption("lblTwitter1", "Multi path mode: " + *path);

  int pairs = 0;
  for (int i = 1; i <= 999 && !Closed(window); ++i) {
    const std::string number = engine::Pad_Left(std::to_string(i), 3, '0');
    const std::string source = read("Vexa_Path", ("Source_Path_" + number).c_str());
    const std::string destination = read("Vexa_Path", ("Destination_Path_" + number).c_str());
    if (source.empty() || destination.empty()) continue;
    ++pairs;
    c.SetCaption("lblTwitter2", "[" + std::to_string(i) + "] " + source);
    c.SetText("ediDir_Partenza", source);
    c.SetText("ediDestDir", destination);
    // The command refuses a pair with its own box and returns; the batch
    // goes on with the next one.
    if (c.Enabled("btnConvertFM")) window.btnConvertFMClick();
  }

  if (Closed(window)) return;
  for (const char* label : {"lblTwitterTitle", "lblTwitter1", "lblTwitter2"}) c.SetCaption(label, "");

  // A batch that converts nothing says so.
  if (!problem.empty()) return;
  if (!ini.SectionExists("Vexa_Path"))
    fail("no [Vexa_Path] section");
  else if (pairs == 0)
    fail("no pair of Source_Path_nnn and Destination_Path_nnn (001 to 999) with both folders");
  if (const auto past = KeysPastTheLast(ini); !past.empty())
    messages.Show("Batch file " + *path + " : pairs past 999 are ignored (" + rtl::Join(past, ", ") + ")", "Warning",
                  ui::MessageIcon::Warning);
}

}  // namespace vexa::app
