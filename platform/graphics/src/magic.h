// Picture formats told by their first bytes alone.
#pragma once

#include <string_view>

#include "vexa/graphics/picture_data.h"

namespace vexa::graphics::detail {

// The format the magic names, also for a picture that is cut short; a
// bitmap with or without its file header. Unknown when none fits.
PictureFormat FormatByMagic(std::string_view bytes);

}  // namespace vexa::graphics::detail
