// FM_ConvertButtonImage: button glyphs, image pictures and image lists through the FM module.
#include "vexa/engine/button_images.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "form_edit.h"
#include "picture_classes.h"
#include "vexa/engine/fm_exchange.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/new_object_names.h"
#include "vexa/graphics/hex_block.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {

namespace {

using detail::FormEdit;

// The module's image list without its object line, its "end", and its own
// position lines, which would move the list from where the form has it.
rtl::StringList ImageListCollections(const std::string& answer) {
  const rtl::StringList lines = rtl::SplitLines(answer);
  const FormScan scan(lines);
  rtl::StringList kept;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (scan.IsProperty(i) && !scan.InItem(i)) {
      const std::string name = rtl::UpperAscii(PropertyNameOf(lines[i]));
      if (name == "LEFT" || name == "TOP") {
        i = scan.ValueLast(i);
        continue;
      }
    }
    kept.push_back(lines[i]);
  }
  return kept;
}

// Where a button's glyph sits beside its caption ("Layout"): the alignment of
// the image inside the button, the size line that image gets, and the
// package's BitmapAlign (empty for the left, the package's own default).
struct GlyphSide {
  std::string_view layout;
  std::string_view align;
  std::string_view sizeLine;
  std::string_view bitmapAlign;
};
// clang-format off
constexpr GlyphSide kGlyphSides[] = {
    {"blGlyphLeft",   "alLeft",   "Width = 32.000000000000000000",  ""},
    {"blGlyphRight",  "alRight",  "Width = 32.000000000000000000",  "baRight"},
    {"blGlyphTop",    "alTop",    "Height = 32.000000000000000000", "baTop"},
    {"blGlyphBottom", "alBottom", "Height = 32.000000000000000000", "baBottom"},
};
// clang-format on

// The object's own "Layout"; the left (the VCL default) when it has none or
// one of no glyph side.
const GlyphSide& GlyphSideOf(const FormEdit& e, std::size_t line, std::size_t stop) {
  for (std::size_t j = line + 1; j < stop; ++j) {
    if (!e.scan.IsProperty(j) || e.scan.InItem(j) || PropertyNameOf(e.lines[j]) != "Layout") continue;
    const std::string value = PropertyValueOf(e.lines[j]);
    for (const GlyphSide& side : kGlyphSides)
      if (side.layout == value) return side;
  }
  return kGlyphSides[0];
}

// The pixel size of the PNG in the module's answer for one picture, from its
// header; nullopt when the answer holds none.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSizeOf(const rtl::StringList& answer) {
  std::string block;
  for (const std::string& l : answer) {
    if (block.empty() && rtl::Trim(l) != "PNG = {") continue;
    block += block.empty() ? "{" : l;
    if (rtl::EndsWith(rtl::TrimRight(l), "}") && block.size() > 1) break;
  }
  const std::optional<std::string> png = graphics::HexBlockBytes(block);
  if (!png || png->size() < 24 || png->substr(12, 4) != "IHDR") return std::nullopt;
  auto big = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>((*png)[at + k]);
    return v;
  };
  return std::make_pair(big(16), big(20));
}

std::string FloatText(std::uint32_t v) { return std::to_string(v) + ".000000000000000000"; }

void ConvertObject(EngineServices& s, FormEdit& e, const detail::PictureClass& pictureClass, bool childImage,
                   NewObjectNames& names, std::size_t line, std::size_t stop) {
  // Own lines stopped by a child object: such an object is left as it is.
  if (stop >= e.lines.size() || !e.scan.IsEnd(stop)) {
    e.Copy(line, stop - 1);
    return;
  }
  // The object's own picture: a property of its own, not of a collection item.
  std::size_t dataStart = stop, dataEnd = stop;
  for (std::size_t j = line + 1; j < stop && dataStart == stop; ++j)
    if (e.scan.IsProperty(j) && !e.scan.InItem(j) && rtl::Trim(e.lines[j]) == pictureClass.pictureLine) dataStart = j;
  for (std::size_t j = dataStart; j < stop && dataEnd == stop; ++j)
    if (rtl::EndsWith(rtl::TrimRight(e.lines[j]), "}")) dataEnd = j;
  if (dataStart == stop) {
    e.Copy(line, stop - 1);
    return;
  }

  std::string objectText;
  for (std::size_t j = line; j < stop; ++j) objectText += e.lines[j] + "\r\n";
  const std::string answer = Convert_Image_With_Addon(s, objectText, std::string(pictureClass.className), e.path);
  rtl::StringList block;
  if (!answer.empty())
    block =
        pictureClass.kind == detail::PictureKind::ImageList ? ImageListCollections(answer) : rtl::SplitLines(answer);

  // Data that never closes is left: nothing of the object is lost.
  if (dataEnd == stop) {
    e.Copy(line, stop - 1);
  } else {
    e.Copy(line, dataStart - 1);
    e.Copy(dataEnd + 1, stop - 1);
  }
  const std::string name = ObjectNameOf(e.lines[line]);
  const GlyphSide& side = GlyphSideOf(e, line, stop);
  if (childImage && !name.empty()) {
    e.Emit("    object " + names.Take(name + "_SubImage") + ": TImage");
    e.Emit("      Align = " + std::string(side.align));
    e.Emit("      HitTest = False");
    e.Emit("      " + std::string(side.sizeLine));
    for (std::string& l : block) e.Emit(std::move(l));
    e.Emit("    end");
    return;
  }
  for (const std::string& l : block) e.Emit(l);
  // Without an image inside, the button is the package's: its picture takes
  // the glyph's side and, after the picture (which sets them back), the
  // picture's own size, which the package draws it at.
  if (!pictureClass.button) return;
  const auto size = PngSizeOf(block);
  if (!side.bitmapAlign.empty()) e.Emit("    BitmapAlign = " + std::string(side.bitmapAlign));
  if (size) {
    e.Emit("    BitmapWidth = " + FloatText(size->first));
    e.Emit("    BitmapHeight = " + FloatText(size->second));
  }
}

}  // namespace

void FM_ConvertButtonImage(EngineServices& services, const std::string& sNomefile, const std::string& className,
                           bool childImage) {
  FormEdit e(sNomefile);
  const detail::PictureClass* pictureClass = detail::FindPictureClass(className);
  if (!pictureClass || !e.MayHaveClass(className)) return;
  NewObjectNames names(e.lines, e.scan, sNomefile);
  detail::WalkObjects(
      e, [&](const std::string& line) { return ClassSuffixMatch(line, className, FindCase::Exact); },
      [&](std::size_t line, std::size_t stop) {
        ConvertObject(services, e, *pictureClass, childImage, names, line, stop);
      });
  e.Save();
}

}  // namespace vexa::engine
