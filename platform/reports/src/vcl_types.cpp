// Identifier tables and property tables of the VCL value types.
#include "vexa/reports/vcl_types.h"

#include "vexa/graphics/vcl_colors.h"
#include "vexa/rtl/textfile.h"

namespace vexa::reports {
namespace {

using streaming::Nested;
using streaming::Prop;
using streaming::PropertyInfo;

struct NamedValue {
  std::string_view name;
  std::int32_t value;
};

// clang-format off
constexpr NamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0},        {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},     {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},  {"JOHAB_CHARSET", 130},    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},  {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},    {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},   {"RUSSIAN_CHARSET", 204},
    {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

constexpr std::array<std::string_view, 4> kFontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array<std::string_view, 3> kFontPitchNames{"fpDefault", "fpVariable", "fpFixed"};
constexpr std::array<std::string_view, 7> kFontQualityNames{"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased",
                                                           "fqAntialiased", "fqClearType", "fqClearTypeNatural"};
constexpr std::array<std::string_view, 3> kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};

// A new font, as the class library makes it.
constexpr PropertyInfo kFontProps[] = {
    Prop<&TFont::Charset>("Charset", "DEFAULT_CHARSET"),
    Prop<&TFont::Color>("Color", "clWindowText"),
    Prop<&TFont::Height>("Height", "-11"),
    Prop<&TFont::Name>("Name", "'Tahoma'"),
    Prop<&TFont::Orientation>("Orientation", "0"),
    Prop<&TFont::Pitch>("Pitch", "fpDefault"),
    Prop<&TFont::Style>("Style", "[]"),
    Prop<&TFont::Quality>("Quality", "fqDefault"),
};
// clang-format on
constexpr PropertyInfo kBrushProps[] = {Prop<&TBrush::Color>("Color", "clWhite")};
constexpr PropertyInfo kStringsProps[] = {Prop<&TStrings::Strings>("Strings")};

// An identifier of the table (rows of a name and a value) or an integer literal.
bool NamedInteger(const auto& table, const streaming::Value& value, std::int32_t& out, std::string& error) {
  if (value.kind == streaming::ValueKind::Integer && value.integer >= INT32_MIN && value.integer <= UINT32_MAX) {
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.integer));
    return true;
  }
  if (value.kind == streaming::ValueKind::Identifier) {
    for (const auto& n : table) {
      if (streaming::EqualsNoCase(n.name, value.text)) {
        out = static_cast<std::int32_t>(n.value);
        return true;
      }
    }
  }
  error = "'" + value.text + "' is not one of its values";
  return false;
}

}  // namespace

const streaming::ClassInfo kFontClass{"TFont", nullptr, &streaming::MakeObject<TFont>, kFontProps};
const streaming::ClassInfo kBrushClass{"TBrush", nullptr, &streaming::MakeObject<TBrush>, kBrushProps};
const streaming::ClassInfo kStringsClass{"TStrings", nullptr, &streaming::MakeObject<TStrings>, kStringsProps};

std::span<const std::string_view> EnumNames(TFontStyle) { return kFontStyleNames; }
std::span<const std::string_view> EnumNames(TFontPitch) { return kFontPitchNames; }
std::span<const std::string_view> EnumNames(TFontQuality) { return kFontQualityNames; }
std::span<const std::string_view> EnumNames(TAlignment) { return kAlignmentNames; }

std::optional<std::int32_t> ColorFromIdentifier(std::string_view identifier) {
  for (const graphics::VclColorName& n : graphics::kVclColorNames)
    if (streaming::EqualsNoCase(n.name, identifier)) return static_cast<std::int32_t>(n.value);
  return std::nullopt;
}

std::optional<std::string_view> ColorToIdentifier(std::int32_t color) {
  // clSilver and clLtGray share a value, as do clGray and clDkGray: the first wins.
  for (const graphics::VclColorName& n : graphics::kVclColorNames)
    if (n.value == static_cast<std::uint32_t>(color)) return n.name;
  return std::nullopt;
}

bool FromValue(const streaming::Value& value, TColor& out, streaming::LoadContext&, std::string& error) {
  return NamedInteger(graphics::kVclColorNames, value, out.value, error);
}

bool FromValue(const streaming::Value& value, TFontCharset& out, streaming::LoadContext&, std::string& error) {
  std::int32_t n = 0;
  if (!NamedInteger(kCharsets, value, n, error)) return false;
  if (n < 0 || n > 255) {
    error = "'" + value.text + "' is not a charset";
    return false;
  }
  out.value = n;
  return true;
}

std::string TStrings::Text() const { return rtl::JoinLines(Strings); }

std::string NormalizeLineBreaks(std::string_view text) { return rtl::JoinLines(rtl::SplitLines(text)); }

}  // namespace vexa::reports
