// The pictures of one component, read from its object text and saved as the
// files the FM module reads.
//
// No live component is made: the object text is read with the object-text
// parser, and the picture value is unwrapped as the class library stores it
// (a glyph's bitmap, a picture's graphic, an image list's packed images).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vexa/engine/services.h"
#include "vexa/streaming/object_text.h"

namespace vexa::engine {

// The first line of an object text, trimmed: the object line that names the
// component in a log line.
std::string ObjectLineOf(std::string_view objectText);

// The component an object text describes ("object Name: TClass", its
// property lines, "end"), with its name, class and properties. nullopt when
// the text does not read as one object; `error` (when given) then says why.
std::optional<streaming::ObjectNode> ComponentFromText(std::string_view objectText, std::string* error = nullptr);

// Writes the picture of the component whose object text is given, for the
// class `className` (one of the image step's classes): a single picture to
// `basePath` + `extension` in the format it is stored in; a button glyph
// (TBitBtn, TSpeedButton) there as a PNG of its first state (of the
// object's "NumGlyphs") with its transparent colour cut out; or each image
// i of an image list to `basePath` + "_IL_B" + i + `extension` as a PNG with
// its transparency. The picture is read from the text cut down (in memory)
// to its object line, its first picture block and "end". Returns the number
// of files written: the list's image count, or 1 for a single picture. A
// picture that cannot be read (decoded) or written gives 0 and the log line
// "Error Importing Image : " with the object line and the cause; an empty
// picture gives 0 without one.
int Save_ComponentImages(EngineServices& services, const std::string& objectText, const std::string& basePath,
                         const std::string& extension, const std::string& className);

}  // namespace vexa::engine
