// Files in UTF-16: text is read as 8-bit bytes, so such a file cannot be
// edited and is left whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa::engine {

// Text is 8-bit: a file in UTF-16 (a byte-order mark FF FE or FE FF, or
// without a mark a NUL byte in every other position) would be cut at every
// line-feed byte. Such a form, unit or project file is left whole.
inline constexpr std::string_view kUtf16Problem = "UTF-16 text, which is left as it is";
bool IsUtf16Text(std::string_view bytes);
// Why a unit or project file cannot be edited as text; nullopt when it can.
std::optional<std::string> TextFileProblem(const std::string& file);

}  // namespace vexa::engine
