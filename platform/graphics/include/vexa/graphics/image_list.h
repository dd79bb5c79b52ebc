// Image lists as VCL form values hold them.
//
// A TImageList's "Bitmap" value is the system image-list stream: a 28-byte
// header ("IL", version, image count, capacity, growth, image width and
// height, background colour, flags, four overlay indexes), a bitmap with the
// images side by side in rows (four to a row as a rule; the row width is
// taken from the bitmap), then, when the flags say the list is masked, a
// one-bit mask bitmap of the same size in which set bits are transparent.
//
// A TPngImageList keeps its images as the items of its "PngImages"
// collection, each with a "Name" and its PNG in "PngImage.Data".
#pragma once

#include <QImage>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/picture_data.h"
#include "vexa/streaming/object_text.h"

namespace vexa::graphics {

struct ImageListImages {
  int width = 0;  // of each image
  int height = 0;
  std::vector<QImage> images;  // in index order; ARGB32, the mask turned into alpha
  std::string reason;          // when the stream cannot be read: why
  bool ok() const { return reason.empty(); }
};

// Cuts an image-list stream into its images. Each image of a 32-bit bitmap
// keeps its own alpha when any of its alpha bytes is not zero; any other
// image is opaque but for the pixels the mask sets (a list holds both kinds).
ImageListImages ReadImageList(std::string_view stream, const PictureLimits& limits = {});

struct NamedPicture {
  std::string name;  // the item's "Name", empty when it has none
  PictureData picture;
};

// The pictures of a TPngImageList object, one per "PngImages" item in order;
// an item without picture data gives an Empty picture.
std::vector<NamedPicture> PngImageListPictures(const streaming::ObjectNode& list);

}  // namespace vexa::graphics
