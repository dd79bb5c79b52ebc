// Vexa.ImageSpeedButton: TImageSpeedButton, a speed button with a picture
// beside, above, below or behind its caption.
#pragma once

#include "vexa/fmx/button.h"
#include "vexa/fmx_pack/image_button_base.h"

namespace vexa::fmx_pack {

inline constexpr ImageButtonParts kImageSpeedButtonParts{"TImageSpeedButton", "Vexa_TImageSpeedbutton_imagelayout",
                                                         "Vexa_TImageSpeedbutton_image"};

class TImageSpeedButton : public TImageButtonOf<fmx::TSpeedButton, kImageSpeedButtonParts> {
 public:
  TImageSpeedButton();
};

extern const streaming::ClassInfo kImageSpeedButtonClass;

namespace image_speed_button {
// Puts TImageSpeedButton on the palette page "Vexa Pack FireMonkey".
void Register();
// Registers TImageSpeedButton with the FMX classes, once however often it runs.
void Initialization();
}  // namespace image_speed_button

}  // namespace vexa::fmx_pack
