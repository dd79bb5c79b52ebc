// Form files before the steps: streamed forms and the object-text check.
#include "vexa/engine/form_files.h"

#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"
#include "vexa/streaming/object_text.h"
#include "vexa/streaming/streamed_form.h"

namespace vexa::engine {

// Returns Text when the file can't be read or isn't a streamed form, Converted after the file has
// been overwritten with the text lines, and Failed after the error has been both logged and shown.
StreamedForm Convert_BinaryDfm(EngineServices& services, const std::string& form, const std::string& source) {
  auto bytes = rtl::ReadFileBytes(form);
  // An unreadable file counts as Text, so the caller goes on as if the form were already text.
  if (!bytes || !streaming::IsStreamedForm(*bytes)) return StreamedForm::Text;
  const streaming::StreamedFormText text = streaming::StreamedFormToText(*bytes);
  if (text.ok()) {
    rtl::WriteLines(form, rtl::SplitLines(text.text));
    return StreamedForm::Converted;
  }
  // The message names the display path `source`, passed through PrintableName, not the path that
  // was read.
  const std::string message =
      "Error converting Binary DFM file : " + rtl::PrintableName(source) + " (" + text.error->ToString() + ")";
  services.log.Log_LineIndented(message);
  services.messages.Show(message, "Error", ui::MessageIcon::Error);
  return StreamedForm::Failed;
}

// UTF-16 text is reported with the fixed kUtf16Problem before any object-text check; an unreadable
// file, like a well-formed one, gives no problem.
std::optional<std::string> FormTextProblem(const std::string& form) {
  auto bytes = rtl::ReadFileBytes(form);
  if (!bytes) return std::nullopt;
  if (IsUtf16Text(*bytes)) return std::string(kUtf16Problem);
  std::string error;
  if (streaming::IsWellFormedObjectText(*bytes, &error)) return std::nullopt;
  return error;
}

}  // namespace vexa::engine
