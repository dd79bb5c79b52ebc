// The package: both units loaded or registered together.
#include "vexa/fmx_pack/package.h"

#include "vexa/fmx_pack/image_button.h"
#include "vexa/fmx_pack/image_speed_button.h"

namespace vexa::fmx_pack {

void LoadPackage() {
  image_button::Initialization();
  image_speed_button::Initialization();
}

void RegisterPackage() {
  image_button::Register();
  image_speed_button::Register();
}

}  // namespace vexa::fmx_pack
