// Strings of object text built from character codes.
#include "string_codes.h"

namespace vexa::streaming {

void SetStringFromCodes(const std::vector<std::uint32_t>& codes, Value& v) {
  v.kind = ValueKind::String;
  v.wide = false;
  for (std::uint32_t u : codes)
    if (!(u & kQuotedCode) && u > 255) v.wide = true;
  v.text.clear();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    std::uint32_t u = codes[i];
    if (u & kQuotedCode) {
      v.text += static_cast<char>(u & 0xFF);
    } else if (!v.wide) {
      v.text += static_cast<char>(u);
    } else {
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < codes.size() && !(codes[i + 1] & kQuotedCode) &&
          codes[i + 1] >= 0xDC00 && codes[i + 1] <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (codes[i + 1] - 0xDC00);
        ++i;
      }
      AppendUtf8(v.text, u);
    }
  }
}

}  // namespace vexa::streaming
