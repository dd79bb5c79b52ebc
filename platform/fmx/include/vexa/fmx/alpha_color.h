// Colours with alpha as FMX object text writes them: "xAARRGGBB" or a named
// colour ("claBlack"); read also from a number.
#pragma once

#include <QColor>
#include <cstdint>
#include <string>

#include "vexa/streaming/object_model.h"

namespace vexa::fmx {

struct TAlphaColor {
  std::uint32_t value = 0xFF000000;  // AARRGGBB
  bool operator==(const TAlphaColor&) const = default;
};

inline constexpr TAlphaColor claNull{0x00000000};
inline constexpr TAlphaColor claBlack{0xFF000000};
inline constexpr TAlphaColor claWhite{0xFFFFFFFF};

inline QColor ToQColor(TAlphaColor c) { return QColor::fromRgba(c.value); }

bool FromValue(const streaming::Value& value, TAlphaColor& out, streaming::LoadContext& context, std::string& error);
// Always as "xAARRGGBB".
bool ToValue(TAlphaColor in, streaming::Value& out);

}  // namespace vexa::fmx
