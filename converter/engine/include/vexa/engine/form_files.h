// What the unit converter checks of a form file before any step edits it:
// whether it is a streamed (binary) form, turning such a form into text, and
// whether the text reads as object text at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Streamed forms begin with the 16-bit resource header (0xFF and the
// resource type word 10) or with the bare signature "TPF0". A text, with or
// without a byte-order mark, never does.
bool LooksStreamed(std::string_view bytes);
bool Is_BinaryDfm(const std::string& path);

// The object text of a streamed form; nullopt with the reason when the
// stream cannot be read.
std::optional<std::string> Dfm_BinaryToText(std::string_view bytes, std::string& reason);

enum class StreamedForm {
  Text,       // not streamed: nothing to do
  Converted,  // was streamed and is text now
  Failed,     // streamed and unreadable: reported, the file left as it was
};
// Turns a streamed form file into object text in place. A stream that cannot
// be read is reported (box and log line, with the cause) and left as it is.
StreamedForm Convert_BinaryDfm(EngineServices& services, const std::string& form);

// Why the form text does not read as object text ("line 12: ..."); nullopt
// when it does. A missing file is no problem here: the copy reports that.
std::optional<std::string> FormTextProblem(const std::string& form);

}  // namespace vexa::engine
