// Strings of object text built from character codes.
#include "string_codes.h"

namespace vexa::streaming {

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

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
