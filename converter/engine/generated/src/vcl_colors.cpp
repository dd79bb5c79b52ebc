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

// clang-format off
constexpr VclColorName kColorNames[] = {
    // Standard colours ($00BBGGRR).
    {"clBlack",      0x000000}, {"clMaroon",     0x000080}, {"clGreen",      0x008000}, {"clOlive",      0x008080},
    {"clNavy",       0x800000}, {"clPurple",     0x800080}, {"clTeal",       0x808000}, {"clGray",       0x808080},
    {"clSilver",     0xC0C0C0}, {"clRed",        0x0000FF}, {"clLime",       0x00FF00}, {"clYellow",     0x00FFFF},
    {"clBlue",       0xFF0000}, {"clFuchsia",    0xFF00FF}, {"clAqua",       0xFFFF00}, {"clWhite",      0xFFFFFF},
    {"clLtGray",     0xC0C0C0}, {"clDkGray",     0x808080}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue",    0xF0CAA6},
    {"clCream",      0xF0FBFF}, {"clMedGray",    0xA4A0A0},
    // System colours: $FF000000 + the Windows colour index, in index order.
    {"clScrollBar",               0xFF000000}, {"clBackground",              0xFF000001},
    {"clActiveCaption",           0xFF000002}, {"clInactiveCaption",         0xFF000003},
    {"clMenu",                    0xFF000004}, {"clWindow",                  0xFF000005},
    {"clWindowFrame",             0xFF000006}, {"clMenuText",                0xFF000007},
    {"clWindowText",              0xFF000008}, {"clCaptionText",             0xFF000009},
    {"clActiveBorder",            0xFF00000A}, {"clInactiveBorder",          0xFF00000B},
    {"clAppWorkSpace",            0xFF00000C}, {"clHighlight",               0xFF00000D},
    {"clHighlightText",           0xFF00000E}, {"clBtnFace",                 0xFF00000F},
    {"clBtnShadow",               0xFF000010}, {"clGrayText",                0xFF000011},
    {"clBtnText",                 0xFF000012}, {"clInactiveCaptionText",     0xFF000013},
    {"clBtnHighlight",            0xFF000014}, {"cl3DDkShadow",              0xFF000015},
    {"cl3DLight",                 0xFF000016}, {"clInfoText",                0xFF000017},
    {"clInfoBk",                  0xFF000018}, {"clHotLight",                0xFF00001A},
    {"clGradientActiveCaption",   0xFF00001B}, {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight",           0xFF00001D}, {"clMenuBar",                 0xFF00001E},
    // No colour of its own.
    {"clNone",    kClNone}, {"clDefault", kClDefault},
};

// The colours Windows gives the system colours by default ($00BBGGRR), by
// colour index; index 25 is not used.
constexpr std::uint32_t kSystemDefaults[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,  //  0- 7
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,  //  8-15
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,  // 16-23
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,            // 24-30
};
// clang-format on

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
  for (const VclColorName& c : kColorNames)
    if (rtl::EqualsIgnoreCase(c.name, text)) return &c;
  return nullptr;
}

}  // namespace

std::span<const VclColorName> VclColorNames() { return kColorNames; }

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
  return index < std::size(kSystemDefaults) ? kSystemDefaults[index] : color;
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
