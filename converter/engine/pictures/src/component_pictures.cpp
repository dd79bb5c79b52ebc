// Picture-holding components read from object text, and their pictures saved for the FM module.
#include "vexa/engine/component_pictures.h"

#include "picture_classes.h"
#include "vexa/engine/file_edits.h"
#include "vexa/engine/form_text.h"
#include "vexa/graphics/button_glyph.h"
#include "vexa/graphics/image_list.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/picture_data.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

namespace {

// The object line, the first picture block and "end": only the picture is
// read, so no other property of the component can spoil the reading.
std::string CutToPictureBlock(const std::string& objectText) {
  rtl::StringList cut;
  KeepImageBlock(rtl::SplitLines(objectText), cut);
  return rtl::JoinLines(cut);
}

// The object's own "NumGlyphs": how many states its glyph holds side by
// side; 1 when it says nothing.
int NumGlyphsOf(const std::string& objectText) {
  const rtl::StringList lines = rtl::SplitLines(objectText);
  const FormScan scan(lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (scan.IsProperty(i) && !scan.InItem(i) && PropertyNameOf(lines[i]) == "NumGlyphs")
      return rtl::ParseInteger32(PropertyValueOf(lines[i])).value_or(1);
  return 1;
}

}  // namespace

std::string ObjectLineOf(std::string_view objectText) {
  return rtl::Trim(objectText.substr(0, objectText.find_first_of("\r\n")));
}

std::optional<streaming::ObjectNode> ComponentFromText(std::string_view objectText, std::string* error) {
  streaming::ParseResult parsed = streaming::ParseObjectText(objectText);
  if (!parsed.ok()) {
    if (error) *error = "line " + std::to_string(parsed.error->line) + ": " + parsed.error->message;
    return std::nullopt;
  }
  return std::move(parsed.root);
}

int Save_ComponentImages(EngineServices& services, const std::string& objectText, const std::string& basePath,
                         const std::string& extension, const std::string& className) {
  auto failed = [&](const std::string& cause) {
    services.log.Log_LineIndented("Error Importing Image : " + ObjectLineOf(objectText) + " (" + cause + ")");
    return 0;
  };
  const detail::PictureClass* pictureClass = detail::FindPictureClass(className);
  if (!pictureClass) return failed(className + " holds no picture the converter reads");
  try {
    std::string error;
    auto component = ComponentFromText(CutToPictureBlock(objectText), &error);
    if (!component) return failed(error);
    const streaming::Property* picture = streaming::FindProperty(component->properties, pictureClass->property);
    if (!picture || picture->value.kind != streaming::ValueKind::Binary)
      return failed("no " + std::string(pictureClass->property) + " block");

    if (pictureClass->kind != detail::PictureKind::ImageList) {
      const graphics::PictureData data = graphics::ExtractPictureData(picture->value.text);
      if (data.status == graphics::PictureStatus::Empty) return 0;
      if (!data.ok()) return failed(data.reason);
      // Decoded here, so that a picture the module could not read is named
      // like any other that cannot be read, not lost without a word.
      const graphics::DecodedPicture decoded = graphics::DecodePicture(data.bytes);
      if (!decoded.ok()) return failed(decoded.reason);
      if (pictureClass->kind == detail::PictureKind::Single) {
        rtl::WriteFileBytes(basePath + extension, data.bytes);
        return 1;
      }
      const std::string png =
          graphics::EncodePng(graphics::ButtonGlyphFirstState(decoded.image, NumGlyphsOf(objectText)));
      if (png.empty()) return failed("the glyph cannot be written as PNG");
      rtl::WriteFileBytes(basePath + extension, png);
      return 1;
    }

    const graphics::ImageListImages list = graphics::ReadImageList(picture->value.text);
    if (!list.ok()) return failed(list.reason);
    for (std::size_t i = 0; i < list.images.size(); ++i) {
      const std::string png = graphics::EncodePng(list.images[i]);
      if (png.empty()) return failed("image " + std::to_string(i) + " cannot be written as PNG");
      rtl::WriteFileBytes(basePath + "_IL_B" + std::to_string(i) + extension, png);
    }
    return static_cast<int>(list.images.size());
  } catch (const rtl::FileError& e) {
    return failed(e.what());
  }
}

}  // namespace vexa::engine
