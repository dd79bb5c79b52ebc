// Files in UTF-16, which the 8-bit text edits cannot read.
#include "vexa/engine/utf16_text.h"

#include <algorithm>

#include "vexa/rtl/textfile.h"

namespace vexa::engine {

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

}  // namespace vexa::engine
