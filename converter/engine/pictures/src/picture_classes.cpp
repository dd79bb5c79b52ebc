// The picture-holding classes of the image step and their picture lines.
#include "picture_classes.h"

namespace vexa::engine::detail {

namespace {

// clang-format off
constexpr PictureClass kPictureClasses[] = {
    {"TImage",           "Picture.Data = {",  "Picture.Data",  PictureKind::Single},
    {"TBitBtn",          "Glyph.Data = {",    "Glyph.Data",    PictureKind::Single},
    {"TSpeedButton",     "Glyph.Data = {",    "Glyph.Data",    PictureKind::Single},
    {"TPngBitBtn",       "PngImage.Data = {", "PngImage.Data", PictureKind::Single},
    {"TAdvGlowButton",   "Picture.Data = {",  "Picture.Data",  PictureKind::Single},
    {"TAdvSmoothButton", "Picture.Data = {",  "Picture.Data",  PictureKind::Single},
    {"TImageList",       "Bitmap = {",        "Bitmap",        PictureKind::ImageList},
};
// clang-format on

}  // namespace

const PictureClass* FindPictureClass(std::string_view className) {
  for (const PictureClass& c : kPictureClasses)
    if (c.className == className) return &c;
  return nullptr;
}

}  // namespace vexa::engine::detail
