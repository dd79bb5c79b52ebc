// Alpha colours from and to object text.
#include "vexa/fmx/alpha_color.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {
namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t value;
};
// clang-format off
constexpr std::array<NamedColor, 17> kNamed{{
    {"claNull",    0x00000000}, {"claBlack",  0xFF000000}, {"claWhite",   0xFFFFFFFF}, {"claRed",   0xFFFF0000},
    {"claGreen",   0xFF008000}, {"claBlue",   0xFF0000FF}, {"claLime",    0xFF00FF00}, {"claYellow", 0xFFFFFF00},
    {"claGray",    0xFF808080}, {"claSilver", 0xFFC0C0C0}, {"claNavy",    0xFF000080}, {"claMaroon", 0xFF800000},
    {"claPurple",  0xFF800080}, {"claTeal",   0xFF008080}, {"claOlive",   0xFF808000}, {"claFuchsia", 0xFFFF00FF},
    {"claAqua",    0xFF00FFFF},
}};
// clang-format on

bool ParseHex(std::string_view digits, std::uint32_t& out) {
  if (digits.empty() || digits.size() > 8) return false;
  out = 0;
  for (char c : digits) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return false;
    out = out << 4 | static_cast<std::uint32_t>(d);
  }
  return true;
}

}  // namespace

bool FromValue(const streaming::Value& value, TAlphaColor& out, streaming::LoadContext&, std::string& error) {
  if (value.kind == streaming::ValueKind::Integer && value.integer >= INT32_MIN && value.integer <= UINT32_MAX) {
    out.value = static_cast<std::uint32_t>(value.integer);
    return true;
  }
  if (value.kind == streaming::ValueKind::Identifier) {
    const std::string_view text = value.text;
    if (!text.empty() && (text[0] == 'x' || text[0] == 'X') && ParseHex(text.substr(1), out.value)) return true;
    for (const NamedColor& c : kNamed) {
      if (streaming::EqualsNoCase(c.name, text)) {
        out.value = c.value;
        return true;
      }
    }
  }
  error = "'" + value.text + "' is not a colour";
  return false;
}

bool ToValue(TAlphaColor in, streaming::Value& out) {
  char text[12];
  std::snprintf(text, sizeof text, "x%08X", in.value);
  out = streaming::IdentifierValue(text);
  return true;
}

}  // namespace vexa::fmx
