// Where an image button docks its picture.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vexa::fmx_pack {

enum class TBitmapAlign : std::uint8_t { baTop, baLeft, baRight, baBottom, baCenter };
std::span<const std::string_view> EnumNames(TBitmapAlign);

}  // namespace vexa::fmx_pack
