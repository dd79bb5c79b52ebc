// Vexa.ImageButton: TImageButton, a button with a picture beside, above,
// below or behind its caption.
#pragma once

#include "vexa/fmx/button.h"
#include "vexa/fmx_pack/image_button_base.h"

namespace vexa::fmx_pack {

inline constexpr ImageButtonParts kImageButtonParts{"TImageButton", "Vexa_TImagebutton_imagelayout",
                                                    "Vexa_TImagebutton_image"};

class TImageButton : public TImageButtonOf<fmx::TButton, kImageButtonParts> {
 public:
  TImageButton();
};

extern const streaming::ClassInfo kImageButtonClass;

namespace image_button {
// Puts TImageButton on the palette page "Vexa Pack FireMonkey".
void Register();
// Registers TImageButton with the FMX classes, once however often it runs.
void Initialization();
}  // namespace image_button

}  // namespace vexa::fmx_pack
