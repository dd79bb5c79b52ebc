#include <string>
#include <utility>

#include "vexa/app/convert_command.h"
#include "vexa/engine/run_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"

namespace vexa::app {

namespace {

constexpr std::size_t kMaxBatchPath = 300;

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
const std::pair<const char*, const char*> kOptionBoxes[] = {
    {"Image_Conversion", "cbConvert_TImage"},
    {"TImage_Button", "cbActiveTImageDentroButton"},
};

bool Closed(const TfrmVexaMain& w) {
  return w.State() == WindowState::Closed || w.State() == WindowState::Stopped;
}

}  // namespace

std::optional<std::string> ConfigBatchPath(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (rtl::UpperAscii(first.substr(0, 8)) != "/CONFIG:") return std::nullopt;
  std::string path = rtl::Trim(first.substr(8, kMaxBatchPath));
  if (path.empty()) return std::nullopt;
  return rtl::NormalizePath(path);
}

void Run_ConfigBatch(TfrmVexaMain& window) {
  const auto path = ConfigBatchPath(window.CommandLine());
  if (!path) return;
  ui::OptionControls& c = window.Controls();
  ui::MessageService& messages = window.Messages();
  auto read = [&](const char* section, const char* key) { return engine::Ini_Read(messages, *path, section, key); };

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

  for (int i = 1; i <= 999 && !Closed(window); ++i) {
    const std::string number = engine::Pad_Left(std::to_string(i), 3, '0');
    const std::string source = read("Vexa_Path", ("Source_Path_" + number).c_str());
    const std::string destination = read("Vexa_Path", ("Destination_Path_" + number).c_str());
    if (source.empty() || destination.empty()) continue;
    c.SetCaption("lblTwitter2", "[" + std::to_string(i) + "] " + source);
    c.SetText("ediDir_Partenza", source);
    c.SetText("ediDestDir", destination);
    // The command refuses a pair with its own box and returns; the batch
    // goes on with the next one.
    if (c.Enabled("btnConvertFM")) window.btnConvertFMClick();
  }

  if (Closed(window)) return;
  for (const char* label : {"lblTwitterTitle", "lblTwitter1", "lblTwitter2"}) c.SetCaption(label, "");
}

}  // namespace vexa::app
