// The VCL colour identifiers and the colour rules of the StyleBook step.
#include "vexa/engine/vcl_colors.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "vexa/rtl/text.h"

namespace vexa::engine {

namespace {

constexpr std::uint32_t kSystemColor = 0xFF000000;
constexpr std::uint32_t kClNone = 0x1FFFFFFF;
constexpr std::uint32_t kClDefault = 0x20000000;

// A decimal integer with an optional sign, or hexadecimal after "$", as a
// 32-bit colour number.
bool ParseColorNumber(std::string_view text, std::uint32_t& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (text[0] == '$') {
    std::uint64_t v = 0;
    auto [end, error] = std::from_chars(first + 1, last, v, 16);
    if (error != std::errc() || end != last || text.size() == 1 || v > 0xFFFFFFFFull) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
  }
  if (*first == '+') ++first;
  std::int64_t v = 0;
  auto [end, error] = std::from_chars(first, last, v);
  if (error != std::errc() || end != last || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

const VclColorName* FindColorName(std::string_view text) {
  for (const VclColorName& c : graphics::kVclColorNames)
    if (rtl::EqualsIgnoreCase(c.name, text)) return &c;
  return nullptr;
}

}  // namespace

std::span<const VclColorName> VclColorNames() { return graphics::kVclColorNames; }

std::uint32_t ColorValueOf(std::string_view text) {
  if (const VclColorName* c = FindColorName(text)) return c->value;
  std::uint32_t value = 0;
  return ParseColorNumber(text, value) ? value : 0;
}

bool IsNoColor(std::string_view text) {
  const std::uint32_t v = ColorValueOf(text);
  return v == kClNone || v == kClDefault;
}

std::uint32_t DisplayColorOf(std::uint32_t color) {
  if ((color & 0xFFFFFF00u) != kSystemColor) return color;
  const std::uint32_t index = color & 0xFFu;
  return index < std::size(graphics::kVclSystemColorDefaults) ? graphics::kVclSystemColorDefaults[index] : color;
}

std::string ColorToAlphaColor(std::uint32_t color) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%06X", color);
  const std::string h = hex;
  return "xFF" + h.substr(4, 2) + h.substr(2, 2) + h.substr(0, 2);
}

std::string VclColorToFmx(std::string_view text) {
  if (text == "clWindowText") return "claBlack";
  if (text == "clWindow") return "claWhite";
  if (text == "clInfoBk") return "xFFFFFFE1";
  if (text == "clText") return ColorToAlphaColor(0);
  return ColorToAlphaColor(DisplayColorOf(ColorValueOf(text)));
}

std::string VclPanelColorToFmx(std::string_view text) {
  if (text == "clWhite") return "claWhite";
  return VclColorToFmx(text);
}

}  // namespace vexa::engine
