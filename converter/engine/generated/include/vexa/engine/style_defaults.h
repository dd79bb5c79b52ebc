// The style texts the main window offers for the StyleBook step until the
// user edits them: the button style and the Windows 8 style, each in the
// stored form of a StyleBook's Resource.Strings lines, lines joined by CR LF.
#pragma once

#include <string>
#include <string_view>

namespace vexa::engine {

// Stands in the button style for the style's name (in single quotes).
inline constexpr std::string_view kButtonStyleNamePlaceholder = "**TBUTTON_NAME_STYLEBOOK**";
// Stands in the button style for the converted font colour.
inline constexpr std::string_view kButtonStyleColorPlaceholder = "**TBUTTON_FONT_COLOR**";

// The default of the memo "mmStyleTButton".
std::string DefaultButtonStyleText();
// The default of the memo "mmStyle_Metro": a flat style with the Windows 8
// look (background, button, label and panel), one root object.
std::string DefaultMetroStyleText();

}  // namespace vexa::engine
