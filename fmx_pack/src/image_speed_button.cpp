// Vexa.ImageSpeedButton: TImageSpeedButton and its registration.
#include "vexa/fmx_pack/image_speed_button.h"

#include "unit_registration.h"
#include "vexa/fmx/classes.h"

namespace vexa::fmx_pack {

TImageSpeedButton::TImageSpeedButton() {
  SetHeight(22);
  SetWidth(80);
  SetText("");
}

constexpr streaming::ClassInfo kImageSpeedButtonClass{"TImageSpeedButton", &fmx::kSpeedButtonClass,
                                                      &streaming::MakeObject<TImageSpeedButton>,
                                                      kImageButtonProps<TImageSpeedButton>};

namespace image_speed_button {

void Register() { RegisterOnPalette(kImageSpeedButtonClass); }

void Initialization() {
  static std::once_flag done;
  RegisterClassOnce(kImageSpeedButtonClass, done);
}

}  // namespace image_speed_button
}  // namespace vexa::fmx_pack
