// Vexa.ImageButton: TImageButton and its registration.
#include "vexa/fmx_pack/image_button.h"

#include "unit_registration.h"
#include "vexa/fmx/classes.h"

namespace vexa::fmx_pack {

TImageButton::TImageButton() {
  SetHeight(32);
  SetWidth(75);
}

constexpr streaming::ClassInfo kImageButtonClass{"TImageButton", &fmx::kButtonClass,
                                                 &streaming::MakeObject<TImageButton>, kImageButtonProps<TImageButton>};

namespace image_button {

void Register() { RegisterOnPalette(kImageButtonClass); }

void Initialization() {
  static std::once_flag done;
  RegisterClassOnce(kImageButtonClass, done);
}

}  // namespace image_button
}  // namespace vexa::fmx_pack
