// The colour identifiers of the VCL with their numbers, and the colours
// Windows gives the system colours by default. Tables only, without Qt, so
// that code which paints nothing reads the same names and numbers.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexa::graphics {

struct VclColorName {
  std::string_view name;
  std::uint32_t value;  // the VCL colour number: $00BBGGRR, $FF0000nn for system colours
};

// clang-format off
// Every colour identifier: the standard colours, the system colours
// ($FF000000 + the Windows colour index, in index order), then clNone and
// clDefault. Where two names share a number (clSilver and clLtGray, clGray
// and clDkGray) the first one is the name written for it.
inline constexpr VclColorName kVclColorNames[] = {
    // Standard colours ($00BBGGRR).
    {"clBlack",      0x000000}, {"clMaroon",     0x000080}, {"clGreen",      0x008000}, {"clOlive",      0x008080},
    {"clNavy",       0x800000}, {"clPurple",     0x800080}, {"clTeal",       0x808000}, {"clGray",       0x808080},
    {"clSilver",     0xC0C0C0}, {"clRed",        0x0000FF}, {"clLime",       0x00FF00}, {"clYellow",     0x00FFFF},
    {"clBlue",       0xFF0000}, {"clFuchsia",    0xFF00FF}, {"clAqua",       0xFFFF00}, {"clWhite",      0xFFFFFF},
    {"clLtGray",     0xC0C0C0}, {"clDkGray",     0x808080}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue",    0xF0CAA6},
    {"clCream",      0xF0FBFF}, {"clMedGray",    0xA4A0A0},
    // System colours.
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
    {"clNone",    0x1FFFFFFF}, {"clDefault", 0x20000000},
};

// The colours Windows gives the system colours by default ($00BBGGRR), by
// colour index; index 25 is not used.
inline constexpr std::uint32_t kVclSystemColorDefaults[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,  //  0- 7
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,  //  8-15
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,  // 16-23
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,            // 24-30
};
// clang-format on

}  // namespace vexa::graphics
