// The size cap every decoder applies before it allocates pixels.
#pragma once

#include <cstdint>
#include <string>

#include "vexa/graphics/picture_codec.h"

namespace vexa::graphics::detail {

inline bool WithinLimits(std::int64_t width, std::int64_t height, const PictureLimits& limits, std::string& reason) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width <= 0 || height <= 0) {
    reason = "the picture has no pixels (" + size + ")";
    return false;
  }
  if (width > limits.maxSide || height > limits.maxSide) {
    reason = "the picture is too large: " + size + ", at most " + std::to_string(limits.maxSide) + " a side";
    return false;
  }
  if (width > limits.maxPixelBytes / 4 / height) {
    reason =
        "the picture is too large: " + size + " take more than " + std::to_string(limits.maxPixelBytes >> 20) + " MB";
    return false;
  }
  return true;
}

}  // namespace vexa::graphics::detail
