// FM_ConvertImageList: PNG image lists to FireMonkey image lists.
#include "vexa/engine/png_image_list.h"

#include <optional>
#include <vector>

#include "form_edit.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/new_object_names.h"
#include "vexa/engine/text_utils.h"
#include "vexa/graphics/hex_block.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/picture_data.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

namespace {

using detail::FormEdit;

struct ListItem {
  std::size_t index = 0;      // among all items of the list
  std::string nameLine;       // empty when the item has none
  std::size_t dataFirst = 0;  // the data's opening line; 0 when the item has no data
  std::size_t dataLast = 0;
  std::string endIndent;  // the indentation of the item's "end"
};

struct ListLines {
  std::string widthLine, heightLine;
  std::vector<ListItem> items;
};

bool IsItemLine(const std::string& upper) {
  return upper == "ITEM" || rtl::StartsWith(upper, "ITEM ") || rtl::StartsWith(upper, "ITEM[");
}
bool IsItemEndLine(const std::string& upper) {
  return upper == "END" || (rtl::StartsWith(upper, "END") && rtl::Trim(upper.substr(3)).starts_with('>'));
}
bool IsDataLine(const std::string& upper) {
  for (const char* opener : {"PICTURE.DATA = {", "GLYPH.DATA = {", "PNGIMAGE.DATA = {"})
    if (rtl::StartsWith(upper, opener)) return true;
  return false;
}

std::string Indentation(const std::string& line) { return line.substr(0, line.size() - rtl::TrimLeft(line).size()); }

// The list's size lines and the items of its collection, from its own lines.
ListLines ReadListLines(const FormEdit& e, std::size_t from, std::size_t stop) {
  ListLines r;
  int depth = 0;  // of collection items
  ListItem* item = nullptr;
  for (std::size_t j = from; j < stop; ++j) {
    const std::string upper = rtl::UpperAscii(rtl::Trim(e.lines[j]));
    if (e.scan.IsProperty(j)) {
      if (depth == 0 && rtl::StartsWith(upper, "HEIGHT =")) r.heightLine = e.lines[j];
      if (depth == 0 && rtl::StartsWith(upper, "WIDTH =")) r.widthLine = e.lines[j];
      if (depth == 1 && item && PropertyNameOf(upper) == "NAME") item->nameLine = e.lines[j];
      if (depth == 1 && item && item->dataFirst == 0 && IsDataLine(upper)) {
        item->dataFirst = j;
        item->dataLast = e.scan.ValueLast(j);
      }
      // A collection is walked into; any other value is passed over.
      if (!rtl::StartsWith(PropertyValueOf(upper), "<")) j = e.scan.ValueLast(j);
    } else if (e.scan.Kind(j) == FormLineKind::Value && IsItemLine(upper)) {
      if (++depth == 1) {
        r.items.push_back({r.items.size()});
        item = &r.items.back();
      }
    } else if (e.scan.Kind(j) == FormLineKind::Value && depth > 0 && IsItemEndLine(upper)) {
      if (depth-- == 1 && item) {
        item->endIndent = Indentation(e.lines[j]);
        item = nullptr;
      }
    }
  }
  return r;
}

// Why the item's picture data cannot be read; empty when it can.
std::string UnreadablePicture(const FormEdit& e, const ListItem& item) {
  std::string block = PropertyValueOf(e.lines[item.dataFirst]);
  for (std::size_t j = item.dataFirst + 1; j <= item.dataLast; ++j) block += e.lines[j];
  std::string error;
  const std::optional<std::string> bytes = graphics::HexBlockBytes(block, &error);
  if (!bytes) return error;
  const graphics::PictureData data = graphics::ExtractPictureData(*bytes);
  if (!data.ok()) return data.reason;
  const graphics::DecodedPicture decoded = graphics::DecodePicture(data.bytes);
  return decoded.ok() ? std::string() : decoded.reason;
}

// The name a "Name" value stands for: the text of a plain quoted string, else
// the value as written (which no identifier equals).
std::string NameText(std::string_view value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'' &&
      value.substr(1, value.size() - 2).find('\'') == std::string_view::npos)
    return std::string(value.substr(1, value.size() - 2));
  return std::string(value);
}

// Names already in the form and its ancestors: object names, and the values
// of "Name" lines (item names).
NewObjectNames NamesInForm(const FormEdit& e) {
  NewObjectNames names(e.lines, e.scan, e.path);
  for (std::size_t i = 0; i < e.lines.size(); ++i)
    if (e.scan.IsProperty(i) && rtl::UpperAscii(PropertyNameOf(e.lines[i])) == "NAME")
      names.Reserve(NameText(PropertyValueOf(e.lines[i])));
  return names;
}

// The item's name line with "_" + a number drawn until the name is new in
// the form; after many clashes the numbers are taken in order.
std::string NumberedNameLine(std::string base, RandomSource& random, NewObjectNames& names) {
  constexpr std::size_t kDraws = 1000;
  const bool quoted = rtl::EndsWith(base, "'");
  if (quoted) base.pop_back();
  for (std::size_t attempt = 0;; ++attempt) {
    const int number = attempt < kDraws ? random.Next(999999) : static_cast<int>(attempt - kDraws);
    // A name ending in a #n code gets the number as a quoted piece of its own.
    std::string candidate = base + (quoted ? "_" : "'_") + std::to_string(number) + "'";
    if (names.Claim(NameText(PropertyValueOf(candidate)))) return candidate;
  }
}

// Emits the list's object line and, when some item has data, its two
// collections (true); its other own lines go.
bool ConvertList(EngineServices& s, FormEdit& e, std::string_view className, RandomSource& random,
                 NewObjectNames& names, std::size_t line, std::size_t stop) {
  e.Emit(StrTran_CASE_INSENS(e.lines[line], className, "TImageList"));
  const ListLines list = ReadListLines(e, line + 1, stop);
  std::vector<const ListItem*> items;
  for (const ListItem& item : list.items) {
    const std::string where = rtl::Trim(e.lines[line]) + " item " + std::to_string(item.index);
    if (item.dataFirst == 0) {
      s.log.Log_LineIndented("Image list item without picture data left out : " + rtl::PrintableName(e.path) + " : " +
                             where);
    } else if (const std::string why = UnreadablePicture(e, item); !why.empty()) {
      // FireMonkey would refuse the form for it: it goes, named like any
      // picture that cannot be read.
      s.log.Log_LineIndented("Error Importing Image : " + rtl::PrintableName(e.path) + " : " + where + " (" + why +
                             ")");
    } else {
      items.push_back(&item);
    }
  }
  if (items.empty()) return false;

  std::vector<std::string> nameLines;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const ListItem& item = *items[k];
    std::string base = item.nameLine.empty()
                           ? Indentation(e.lines[item.dataFirst]) + "Name = 'Item" + std::to_string(item.index) + "'"
                           : item.nameLine;
    nameLines.push_back(NumberedNameLine(std::move(base), random, names));
    if (k == 0) {
      e.Emit("    Source = <");
      e.Emit("      item");
      e.Emit("        MultiResBitmap.LoadSize = 2");
    } else {
      e.Emit("      item");
    }
    e.Emit("        MultiResBitmap = <");
    e.Emit("          item");
    e.Emit("            Scale = 2.000000000000000000");
    if (!list.widthLine.empty()) e.Emit("       " + list.widthLine);
    if (!list.heightLine.empty()) e.Emit("       " + list.heightLine);
    e.Emit("            PNG = " + PropertyValueOf(e.lines[item.dataFirst]));
    e.Copy(item.dataFirst + 1, item.dataLast);
    e.Emit("          end>");
    e.Emit(nameLines.back());
    e.Emit(item.endIndent + (k + 1 == items.size() ? "end>" : "end"));
  }
  e.Emit("Destination = <");
  for (std::size_t k = 0; k < items.size(); ++k) {
    e.Emit("  item");
    e.Emit("    Layers = <");
    e.Emit("      item");
    e.Emit(nameLines[k]);
    e.Emit("      end>");
    e.Emit(k + 1 == items.size() ? "  end>" : "  end");
  }
  return true;
}

}  // namespace

void FM_ConvertImageList(EngineServices& services, const std::string& sNomefile, std::string_view className,
                         RandomSource& random) {
  auto form = FormSnapshotOf(sNomefile);
  if (!form || !form->MayHaveClass(className)) return;
  FormEdit e(sNomefile, std::move(form));
  std::optional<NewObjectNames> names;
  const std::size_t n = e.lines.size();
  for (std::size_t i = 0; i < n;) {
    if (!(e.scan.IsObject(i) && ClassSuffixMatch(e.lines[i], className, FindCase::IgnoreCase))) {
      e.Emit(e.lines[i++]);
      continue;
    }
    if (!names) names.emplace(NamesInForm(e));
    e.matched = true;
    const std::size_t stop = e.scan.OwnLinesStop(i);
    const bool converted = ConvertList(services, e, className, random, *names, i, stop);
    // The list's own end becomes a plain "end"; children, if any, follow as
    // they are and keep theirs.
    if (converted && stop < n && e.scan.IsEnd(stop)) {
      e.Emit("end");
      i = stop + 1;
    } else {
      i = stop;
    }
  }
  e.Save();
}

}  // namespace vexa::engine
