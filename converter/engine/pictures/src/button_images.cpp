// FM_ConvertButtonImage: button glyphs, image pictures and image lists through the FM module.
#include "vexa/engine/button_images.h"

#include "form_edit.h"
#include "picture_classes.h"
#include "vexa/engine/fm_exchange.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/new_object_names.h"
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
  if (childImage && !name.empty()) {
    e.Emit("    object " + names.Take(name + "_SubImage") + ": TImage");
    e.Emit("      Align = alLeft");
    e.Emit("      HitTest = False");
    e.Emit("      Width = 32.000000000000000000");
    for (std::string& l : block) e.Emit(std::move(l));
    e.Emit("    end");
  } else {
    for (std::string& l : block) e.Emit(std::move(l));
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
