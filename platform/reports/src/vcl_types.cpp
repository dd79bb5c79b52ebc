// Identifier tables and property tables of the VCL value types.
#include "vexa/reports/vcl_types.h"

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

constexpr std::int32_t System(int index) {
  return static_cast<std::int32_t>(0xFF000000u | static_cast<unsigned>(index));
}

// clang-format off
constexpr NamedValue kColors[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080},     {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080},     {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},  {"clWhite", 0xFFFFFF},      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},   {"clMedGray", 0xA4A0A0},    {"clNone", 0x1FFFFFFF},  {"clDefault", 0x20000000},
    {"clScrollBar", System(0)},         {"clBackground", System(1)},       {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)},   {"clMenu", System(4)},             {"clWindow", System(5)},
    {"clWindowFrame", System(6)},       {"clMenuText", System(7)},         {"clWindowText", System(8)},
    {"clCaptionText", System(9)},       {"clActiveBorder", System(10)},    {"clInactiveBorder", System(11)},
    {"clAppWorkSpace", System(12)},     {"clHighlight", System(13)},       {"clHighlightText", System(14)},
    {"clBtnFace", System(15)},          {"clBtnShadow", System(16)},       {"clGrayText", System(17)},
    {"clBtnText", System(18)},          {"clInactiveCaptionText", System(19)}, {"clBtnHighlight", System(20)},
    {"cl3DDkShadow", System(21)},       {"cl3DLight", System(22)},         {"clInfoText", System(23)},
    {"clInfoBk", System(24)},           {"clHotLight", System(26)},        {"clGradientActiveCaption", System(27)},
    {"clGradientInactiveCaption", System(28)}, {"clMenuHighlight", System(29)}, {"clMenuBar", System(30)},
};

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

// An identifier of the table or an integer literal.
bool NamedInteger(std::span<const NamedValue> table, const streaming::Value& value, std::int32_t& out,
                  std::string& error) {
  if (value.kind == streaming::ValueKind::Integer && value.integer >= INT32_MIN && value.integer <= UINT32_MAX) {
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.integer));
    return true;
  }
  if (value.kind == streaming::ValueKind::Identifier) {
    for (const NamedValue& n : table) {
      if (streaming::EqualsNoCase(n.name, value.text)) {
        out = n.value;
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
  for (const NamedValue& n : kColors)
    if (streaming::EqualsNoCase(n.name, identifier)) return n.value;
  return std::nullopt;
}

std::optional<std::string_view> ColorToIdentifier(std::int32_t color) {
  // clSilver and clLtGray share a value, as do clGray and clDkGray: the first wins.
  for (const NamedValue& n : kColors)
    if (n.value == color) return n.name;
  return std::nullopt;
}

bool FromValue(const streaming::Value& value, TColor& out, streaming::LoadContext&, std::string& error) {
  return NamedInteger(kColors, value, out.value, error);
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
