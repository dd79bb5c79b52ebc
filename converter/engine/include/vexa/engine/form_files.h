// What the unit converter checks of a form file before any step edits it:
// whether it is a streamed (binary) form, turning such a form into text, and
// whether the text reads as object text at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"
#include "vexa/engine/utf16_text.h"

namespace vexa::engine {

enum class StreamedForm {
  Text,       // not streamed: nothing to do
  Converted,  // was streamed and is text now
  Failed,     // streamed and unreadable: reported, the file left as it was
};
// Turns a streamed form file (streaming::IsStreamedForm) into object text in
// place. A stream that cannot be read is reported (box and log line, with
// the cause) and left as it is; the report names `source`, the form the user
// has (the file `form` is a copy that does not stay).
StreamedForm Convert_BinaryDfm(EngineServices& services, const std::string& form, const std::string& source);

// Why the form text does not read as object text ("line 12: ..."); nullopt
// when it does. A missing file is no problem here: the copy reports that.
std::optional<std::string> FormTextProblem(const std::string& form);

}  // namespace vexa::engine
