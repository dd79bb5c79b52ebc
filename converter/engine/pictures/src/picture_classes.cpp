// The picture-holding classes of the image step and their picture lines.
#include "picture_classes.h"

namespace vexa::engine::detail {

namespace {

// clang-format off
constexpr PictureClass kPictureClasses[] = {
    {"TImage",           "Picture.Data = {",  "Picture.Data",  PictureKind::Single,    false},
    {"TBitBtn",          "Glyph.Data = {",    "Glyph.Data",    PictureKind::Glyph,     true},
    {"TSpeedButton",     "Glyph.Data = {",    "Glyph.Data",    PictureKind::Glyph,     true},
    {"TPngBitBtn",       "PngImage.Data = {", "PngImage.Data", PictureKind::Single,    true},
    {"TAdvGlowButton",   "Picture.Data = {",  "Picture.Data",  PictureKind::Single,    true},
    {"TAdvSmoothButton", "Picture.Data = {",  "Picture.Data",  PictureKind::Single,    true},
    {"TImageList",       "Bitmap = {",        "Bitmap",        PictureKind::ImageList, false},
};
// clang-format on

}  // namespace

const PictureClass* FindPictureClass(std::string_view className) {
  for (const PictureClass& c : kPictureClasses)
    if (c.className == className) return &c;
  return nullptr;
}

}  // namespace vexa::engine::detail
