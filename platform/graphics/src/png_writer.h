// PNG files written with libpng directly, tuned for speed.
#pragma once

#include <QImage>
#include <optional>
#include <string>

namespace vexa::graphics::detail {

// The image as a PNG of 8 bits a channel (RGB, or RGBA when it has an alpha
// channel); nullopt for an image whose channels hold more than 8 bits (the
// caller writes those another way, so that nothing is lost) or when libpng
// fails.
std::optional<std::string> WritePng8(const QImage& image);

}  // namespace vexa::graphics::detail
