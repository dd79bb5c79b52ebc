// Form files before the steps: streamed forms and the object-text check.
#include "vexa/engine/form_files.h"

#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"

namespace vexa::engine {

bool LooksStreamed(std::string_view bytes) {
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && bytes[1] == 0x0A && bytes[2] == 0x00)
    return true;
  return bytes.substr(0, 4) == "TPF0";
}

bool Is_BinaryDfm(const std::string& path) {
  auto bytes = rtl::ReadFileBytes(path);
  return bytes && LooksStreamed(*bytes);
}

std::optional<std::string> Dfm_BinaryToText(std::string_view, std::string& reason) {
  reason = "streamed forms cannot be read by this version";
  return std::nullopt;
}

StreamedForm Convert_BinaryDfm(EngineServices& services, const std::string& form) {
  auto bytes = rtl::ReadFileBytes(form);
  if (!bytes || !LooksStreamed(*bytes)) return StreamedForm::Text;
  std::string reason;
  if (auto text = Dfm_BinaryToText(*bytes, reason)) {
    rtl::WriteFileBytes(form, *text);
    return StreamedForm::Converted;
  }
  const std::string message = "Error converting Binary DFM file : " + form + " (" + reason + ")";
  services.log.Log_LineIndented(message);
  services.messages.Show(message, "Error", ui::MessageIcon::Error);
  return StreamedForm::Failed;
}

std::optional<std::string> FormTextProblem(const std::string& form) {
  auto bytes = rtl::ReadFileBytes(form);
  if (!bytes) return std::nullopt;
  std::string error;
  if (streaming::IsWellFormedObjectText(*bytes, &error)) return std::nullopt;
  return error;
}

}  // namespace vexa::engine
