// The image step's form editor: the pictures of the objects of one class
// (button glyphs, image pictures, image lists) carried into FireMonkey
// bitmap text through the FM module.
#pragma once

#include <string>

#include "vexa/engine/services.h"

namespace vexa::engine {

// Every object whose line ends with `className` (the class-suffix match,
// exact case) and that holds its class's picture line ("Glyph.Data = {" for
// buttons, "Picture.Data = {" for images, "Bitmap = {" for image lists, ...)
// gets the FM module's answer directly before its "end", and loses its VCL
// picture data: the lines from the picture line to the first line at or
// after it that ends with "}". An image list keeps its own "Left" and "Top"
// and takes the module's collections. With `childImage`, a named object gets
// the child "<name>_SubImage: TImage" holding the answer instead, aligned to
// the side of the caption its "Layout" names (left, right, top, bottom).
// Without it a button is the package's image button: after the answer it
// gets "BitmapAlign" for a glyph that is not on the left, and the picture's
// "BitmapWidth" and "BitmapHeight". Objects without a picture, and objects
// with children of their own, stay as they are; the module is not started
// for them. The form must exist (a missing one raises rtl::FileError); it is
// written only when an object matched.
void FM_ConvertButtonImage(EngineServices& services, const std::string& sNomefile, const std::string& className,
                           bool childImage);

}  // namespace vexa::engine
