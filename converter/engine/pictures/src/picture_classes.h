// The classes whose pictures the image step carries over, and where each
// keeps its picture in its object text.
#pragma once

#include <string_view>

namespace vexa::engine::detail {

enum class PictureKind {
  Single,     // one picture, answered as a bitmap item
  Glyph,      // a VCL button glyph: its first state, drawn without its transparent colour
  ImageList,  // the packed images of a list, answered as the list's collections
};

struct PictureClass {
  std::string_view className;
  std::string_view pictureLine;  // the line that opens the data, trimmed, exact case
  std::string_view property;     // the property that line holds
  PictureKind kind;
  bool button;  // a button: with the package, its picture is the image button's
};

// The class's row (exact name); nullptr for a class without one.
const PictureClass* FindPictureClass(std::string_view className);

}  // namespace vexa::engine::detail
