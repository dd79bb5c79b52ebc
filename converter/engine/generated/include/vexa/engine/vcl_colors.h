// VCL colours as FireMonkey colour texts: the colour identifiers of the VCL
// with their numbers, and the rules that turn a colour of a VCL form into the
// colour a FireMonkey form or style writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vexa/graphics/vcl_colors.h"

namespace vexa::engine {

using graphics::VclColorName;

// Every colour identifier the converter knows: the standard colours, the
// system colours (in the order of their numbers) and clNone and clDefault.
std::span<const VclColorName> VclColorNames();

// The colour number of a colour text: an identifier (case ignored), else an
// integer (decimal, or hexadecimal after "$"), else 0.
std::uint32_t ColorValueOf(std::string_view text);

// clNone or clDefault (as an identifier or a number): "no colour of its
// own", which no FireMonkey colour stands for.
bool IsNoColor(std::string_view text);

// The colour the number shows: a system colour ($FF0000nn) becomes the
// colour Windows gives it by default; other numbers stay.
std::uint32_t DisplayColorOf(std::uint32_t color);

// "xFF" and the red, green and blue bytes of an ordinary colour number:
// the number written in upper-case hexadecimal (at least six digits), then
// its 5th-6th, 3rd-4th and 1st-2nd digit.
std::string ColorToAlphaColor(std::uint32_t color);

// The font-colour rule: clWindowText gives claBlack, clWindow claWhite,
// clInfoBk xFFFFFFE1, clText xFF000000, anything else the alpha colour of
// the colour it shows.
std::string VclColorToFmx(std::string_view text);
// The panel-colour rule: as the font-colour rule, but clWhite gives claWhite.
std::string VclPanelColorToFmx(std::string_view text);

}  // namespace vexa::engine
