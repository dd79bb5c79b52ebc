// Rewrites that turn every object of a button-like, speed-button-like or
// panel-like class into a plain TButton, TSpeedButton or TPanel.
//
// The class is given bare ("TBitBtn") and recognised on object lines with the
// class-suffix match, exact case. Besides the class, the object's own
// properties are filtered: "NumGlyphs", "ImageListDisabled",
// "ImageIndexDisabled" and the "Glyph.Data" block go, an
// "ImageList = frmMain.ilStampe" line becomes
// "ImageList = frmMain.ilBitmap_Toolbar24", and the button rewrites move the
// "WordWrap" line after the other properties ("WordWrap = True" when there was
// none). Each glyph dropped gets a log line naming the form and the object.
// An "inherited" object only gets its class replaced. The file must exist and
// is written only when an object was rewritten.
#pragma once

#include <string>
#include <string_view>

#include "vexa/engine/services.h"

namespace vexa::engine {

void FM_ConvertToButton(EngineServices& services, const std::string& sNomefile, std::string_view className);
void FM_ConvertToSpeedButton(EngineServices& services, const std::string& sNomefile, std::string_view className);
void FM_ConvertToPanel(EngineServices& services, const std::string& sNomefile, std::string_view className);

}  // namespace vexa::engine
