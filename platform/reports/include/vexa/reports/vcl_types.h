// The VCL value types that report controls stream: colours, font charsets,
// fonts, brushes, string lists and text alignment, with their identifiers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/streaming/property_binding.h"

namespace vexa::reports {

// A colour as the VCL keeps it: $00BBGGRR for RGB values, $FF0000nn for the
// system colours, $1FFFFFFF for "no colour"; read from an integer or a "cl"
// identifier.
struct TColor {
  std::int32_t value = 0;
};
inline constexpr std::int32_t clNone = 0x1FFFFFFF;
inline constexpr std::int32_t clWhite = 0xFFFFFF;
inline constexpr std::int32_t clBlack = 0;
std::optional<std::int32_t> ColorFromIdentifier(std::string_view identifier);
// The identifier the class library writes for a colour ("clWindow"); nullopt
// for a colour without one.
std::optional<std::string_view> ColorToIdentifier(std::int32_t color);
bool FromValue(const streaming::Value& value, TColor& out, streaming::LoadContext& context, std::string& error);

// A font charset number, read from an integer or a "_CHARSET" identifier.
struct TFontCharset {
  int value = 1;
};
bool FromValue(const streaming::Value& value, TFontCharset& out, streaming::LoadContext& context, std::string& error);

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontQuality {
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqClearType,
  fqClearTypeNatural
};
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
std::span<const std::string_view> EnumNames(TFontStyle);
std::span<const std::string_view> EnumNames(TFontPitch);
std::span<const std::string_view> EnumNames(TFontQuality);
std::span<const std::string_view> EnumNames(TAlignment);

struct TFont : streaming::Persistent {
  TFontCharset Charset;
  TColor Color;
  int Height = 0;
  std::string Name;
  int Orientation = 0;
  TFontPitch Pitch = TFontPitch::fpDefault;
  streaming::SetOf<TFontStyle> Style;
  TFontQuality Quality = TFontQuality::fqDefault;
};
extern const streaming::ClassInfo kFontClass;

struct TBrush : streaming::Persistent {
  TColor Color;
};
extern const streaming::ClassInfo kBrushClass;

// A string list ("Lines.Strings = ( ... )").
struct TStrings : streaming::Persistent {
  std::vector<std::string> Strings;
  // Every line followed by CR LF.
  std::string Text() const;
};
extern const streaming::ClassInfo kStringsClass;

// The lines of a text split at CR LF, LF or CR, each followed by CR LF, as a
// string list gives its text back.
std::string NormalizeLineBreaks(std::string_view text);

}  // namespace vexa::reports
