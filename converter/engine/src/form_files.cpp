// Form files before the steps: streamed forms and the object-text check.
#include "vexa/engine/form_files.h"

#include <algorithm>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"
#include "vexa/streaming/streamed_form.h"

namespace vexa::engine {

StreamedForm Convert_BinaryDfm(EngineServices& services, const std::string& form, const std::string& source) {
  auto bytes = rtl::ReadFileBytes(form);
  if (!bytes || !streaming::IsStreamedForm(*bytes)) return StreamedForm::Text;
  const streaming::StreamedFormText text = streaming::StreamedFormToText(*bytes);
  if (text.ok()) {
    rtl::WriteLines(form, rtl::SplitLines(text.text));
    return StreamedForm::Converted;
  }
  const std::string message = "Error converting Binary DFM file : " + source + " (" + text.error->ToString() + ")";
  services.log.Log_LineIndented(message);
  services.messages.Show(message, "Error", ui::MessageIcon::Error);
  return StreamedForm::Failed;
}

bool IsUtf16Text(std::string_view bytes) {
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    return true;
  // Without a mark: the characters of source text are mostly below 256, so
  // every other byte is NUL, the second of each pair (little-endian) or the
  // first (big-endian). 8-bit text holds no NUL at all.
  const std::size_t pairs = std::min<std::size_t>(bytes.size(), 4096) / 2;
  std::size_t firstNul = 0, secondNul = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    firstNul += bytes[2 * i] == '\0';
    secondNul += bytes[2 * i + 1] == '\0';
  }
  auto mostlyAndHardly = [pairs](std::size_t most, std::size_t hardly) {
    return pairs > 0 && most * 2 >= pairs && hardly * 10 <= pairs;
  };
  return mostlyAndHardly(secondNul, firstNul) || mostlyAndHardly(firstNul, secondNul);
}

std::optional<std::string> TextFileProblem(const std::string& file) {
  auto bytes = rtl::ReadFileBytes(file);
  if (bytes && IsUtf16Text(*bytes)) return std::string(kUtf16Problem);
  return std::nullopt;
}

std::optional<std::string> FormTextProblem(const std::string& form) {
  auto bytes = rtl::ReadFileBytes(form);
  if (!bytes) return std::nullopt;
  if (IsUtf16Text(*bytes)) return std::string(kUtf16Problem);
  std::string error;
  if (streaming::IsWellFormedObjectText(*bytes, &error)) return std::nullopt;
  return error;
}

}  // namespace vexa::engine
