// The range of each number a report's objects compute with or carry into the FastReport file, and its check on a
// report's object tree.
#include "vexa/report/report_value_ranges.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"
#include "vexa/report/qrcb.h"
#include "vexa/reports/qr_printer.h"
#include "vexa/reports/quickreport.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::report {
namespace {

// No report is 65535 pixels (680 inches) across; within that every sum and
// product of bounds, margins and printer resolutions stays inside int.
constexpr double kPixels = 65535;
constexpr double kInches = kPixels / reports::kScreenPixelsPerInch;
// The same bound in the tenths of a millimetre that pages and sizes are kept in.
constexpr double kTenthsOfMm = kInches * 254;

// The controls that draw themselves from their bounds.
constexpr const streaming::ClassInfo* kDrawingControls[] = {&kBarCodClass, &kQRBarCodClass, &kQRBarcodeClass,
                                                            &kQRCustomCheckBoxClass};

// The objects a row is for, among those whose class has the property.
enum class Holder { Any, DrawingControls, Controls, Bands };

constexpr int kNumber = -1;  // the row is for the property's number, not for an element of its list

using Page = reports::TQRPage;

struct Range {
  Holder holder;
  std::string_view property;
  int element;            // kNumber, or the index of the element in the property's list of numbers
  std::string_view what;  // the element's meaning, named in the log
  double min, max;
  // kNumber, or the element of the same list that is the maximum once it is
  // in its own range (that element's row comes first).
  int maxElement = kNumber;
};
// clang-format off
constexpr Range kRanges[] = {
    // A percentage every bound is divided by; no designer shows a report at ten times its size.
    {Holder::Any,             "Zoom",           kNumber, {}, 1,         1000},
    // Points, scaled by the zoom into a font height.
    {Holder::Any,             "FontSize",       kNumber, {}, 0,         kPixels},
    // Pixels: the character's height when negative, the cell's when positive.
    {Holder::Any,             "Font.Height",    kNumber, {}, -kPixels,  kPixels},
    // EAN/UPC: twice the margin goes into the auto-sized width.
    {Holder::Any,             "Margins",        kNumber, {}, 0,         kPixels},
    // TQRBarcode's bounds in inches, made pixels.
    {Holder::Any,             "LeftInInches",   kNumber, {}, -kInches,  kInches},
    {Holder::Any,             "TopInInches",    kNumber, {}, -kInches,  kInches},
    {Holder::Any,             "WidthInInches",  kNumber, {}, 0,         kInches},
    {Holder::Any,             "HeightInInches", kNumber, {}, 0,         kInches},
    // Pixels, of reports, bands and controls alike: a position lies either
    // side of its parent's origin, a size is never negative.
    {Holder::Any,             "Left",           kNumber, {}, -kPixels,  kPixels},
    {Holder::Any,             "Top",            kNumber, {}, -kPixels,  kPixels},
    {Holder::Any,             "Width",          kNumber, {}, 0,         kPixels},
    {Holder::Any,             "Height",         kNumber, {}, 0,         kPixels},
    {Holder::DrawingControls, "Frame.Width",    kNumber, {}, 0,         kPixels},
    // A shape's pen, the width of the line a line shape becomes.
    {Holder::Any,             "Pen.Width",      kNumber, {}, 0,         kPixels},
    // The bounds again in tenths of a millimetre, taken for them at a zoom:
    // a control's height, left, top and width, a band's height and width.
    {Holder::Controls,        "Size.Values",    0, "height",   0,            kTenthsOfMm},
    {Holder::Controls,        "Size.Values",    1, "left",     -kTenthsOfMm, kTenthsOfMm},
    {Holder::Controls,        "Size.Values",    2, "top",      -kTenthsOfMm, kTenthsOfMm},
    {Holder::Controls,        "Size.Values",    3, "width",    0,            kTenthsOfMm},
    {Holder::Bands,           "Size.Values",    0, "height",   0,            kTenthsOfMm},
    {Holder::Bands,           "Size.Values",    1, "width",    0,            kTenthsOfMm},
    // The page in tenths of a millimetre: no page has a negative size, none
    // is larger than the pixel bound, and a margin lies within the page's
    // size along it.
    {Holder::Any,             "Page.Values",    Page::Length,       "length",        0, kTenthsOfMm},
    {Holder::Any,             "Page.Values",    Page::Width,        "width",         0, kTenthsOfMm},
    {Holder::Any,             "Page.Values",    Page::TopMargin,    "top margin",    0, kTenthsOfMm, Page::Length},
    {Holder::Any,             "Page.Values",    Page::BottomMargin, "bottom margin", 0, kTenthsOfMm, Page::Length},
    {Holder::Any,             "Page.Values",    Page::LeftMargin,   "left margin",   0, kTenthsOfMm, Page::Width},
    {Holder::Any,             "Page.Values",    Page::RightMargin,  "right margin",  0, kTenthsOfMm, Page::Width},
};
// clang-format on

// How the FastReport file takes a number of a zoomed report.
enum class Scale {
  Zoom,    // stored at the zoom, written at 100 percent
  Points,  // a size in points, written as a font height in pixels
};

// A number that the file takes at another scale when the report's zoom is
// not 100. [min, max] is its range at a zoom of 100, where the file takes it
// as it stands (a label's points: as pixels); the scale brings the range to
// the report's.
struct WrittenRange {
  Holder holder;
  std::string_view property;
  double min, max;
  Scale scale;
  // When the object's Size.Values holds this many elements, they are written
  // in the number's place; 0: the number is always written.
  std::size_t sizeValuesInstead;
};
// clang-format off
constexpr WrittenRange kWrittenRanges[] = {
    // A control's bounds, and TQRBarcode's in inches.
    {Holder::Controls, "Left",           -kPixels, kPixels, Scale::Zoom,   4},
    {Holder::Controls, "Top",            -kPixels, kPixels, Scale::Zoom,   4},
    {Holder::Controls, "Width",          0,        kPixels, Scale::Zoom,   4},
    {Holder::Controls, "Height",         0,        kPixels, Scale::Zoom,   4},
    {Holder::Controls, "LeftInInches",   -kInches, kInches, Scale::Zoom,   4},
    {Holder::Controls, "TopInInches",    -kInches, kInches, Scale::Zoom,   4},
    {Holder::Controls, "WidthInInches",  0,        kInches, Scale::Zoom,   4},
    {Holder::Controls, "HeightInInches", 0,        kInches, Scale::Zoom,   4},
    // A band's top and height; its width is not written.
    {Holder::Bands,    "Top",            -kPixels, kPixels, Scale::Zoom,   0},
    {Holder::Bands,    "Height",         0,        kPixels, Scale::Zoom,   1},
    // A label's points, in place of its font's height.
    {Holder::Any,      "FontSize",       0,        kPixels, Scale::Points, 0},
};
// clang-format on

// A class's property, a dotted name through its nested object.
bool HasProperty(const streaming::ClassInfo& cls, std::string_view name) {
  if (cls.FindProperty(name)) return true;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const streaming::PropertyInfo* nested = cls.FindProperty(name.substr(0, dot));
  return nested && nested->nestedClass && nested->nestedClass->FindProperty(name.substr(dot + 1));
}

bool IsDrawingControl(const streaming::ClassInfo& cls) {
  return std::ranges::any_of(kDrawingControls, [&](const streaming::ClassInfo* c) { return cls.InheritsFrom(*c); });
}

bool Holds(Holder holder, const streaming::ClassInfo& cls) {
  switch (holder) {
    case Holder::Any:
      return true;
    case Holder::DrawingControls:
      return IsDrawingControl(cls);
    case Holder::Controls:
      return cls.InheritsFrom(reports::kPrintableClass);
    case Holder::Bands:
      return reports::IsQuickReportBandClass(cls.name);
  }
  return false;
}

std::optional<double> NumberOf(const streaming::Value& value) {
  if (value.kind == streaming::ValueKind::Integer) return static_cast<double>(value.integer);
  if (value.kind == streaming::ValueKind::Float) return value.number;
  return std::nullopt;
}

std::string NumberText(double n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", n);
  return buffer;
}

// The numbers of one property outside their ranges: its number, or the
// elements of its list. Values that are not numbers are left to the reader.
void CheckProperty(const streaming::ClassInfo& cls, const std::string& object, const streaming::Property& p,
                   std::vector<ValueOutOfRange>& out) {
  std::vector<std::optional<double>> inRange;  // the list's elements found in their ranges
  for (const Range& r : kRanges) {
    if (!streaming::EqualsNoCase(r.property, p.name) || !Holds(r.holder, cls) || !HasProperty(cls, p.name)) continue;
    const streaming::Value* value = &p.value;
    double max = r.max;
    if (r.element != kNumber) {
      const std::vector<streaming::Value>& items = p.value.items;
      if (p.value.kind != streaming::ValueKind::List || static_cast<std::size_t>(r.element) >= items.size()) continue;
      value = &items[static_cast<std::size_t>(r.element)];
      if (r.maxElement != kNumber) {
        const auto at = static_cast<std::size_t>(r.maxElement);
        // A missing size reads as 0; one out of its own range goes with the
        // list anyway, and the bound alone holds the margin.
        if (at >= items.size())
          max = 0;
        else if (at < inRange.size() && inRange[at])
          max = *inRange[at];
      }
    }
    const std::optional<double> n = NumberOf(*value);
    if (!n) continue;
    if (*n >= r.min && *n <= max) {
      if (r.element != kNumber) {
        inRange.resize(std::max(inRange.size(), static_cast<std::size_t>(r.element) + 1));
        inRange[static_cast<std::size_t>(r.element)] = n;
      }
      continue;
    }
    out.push_back({object, r.element == kNumber ? p.name : p.name + " (" + std::string(r.what) + ")",
                   value->text.empty() ? NumberText(*n) : value->text, NumberText(r.min) + " to " + NumberText(max)});
  }
}

// The report's zoom in percent, once its own number is checked.
int ZoomOf(const streaming::ClassInfo& cls, const streaming::ObjectNode& report) {
  if (!cls.FindProperty("Zoom")) return 100;
  for (const streaming::Property& p : report.properties)
    if (streaming::EqualsNoCase(p.name, "Zoom") && p.value.kind == streaming::ValueKind::Integer && p.value.integer > 0)
      return static_cast<int>(p.value.integer);
  return 100;
}

// The elements of the object's Size.Values list.
std::size_t SizeValuesOf(const streaming::ObjectNode& node) {
  for (const streaming::Property& p : node.properties)
    if (streaming::EqualsNoCase(p.name, "Size.Values") && p.value.kind == streaming::ValueKind::List)
      return p.value.items.size();
  return 0;
}

// A number within its stored range that the file takes at the zoom past
// its range as written: named with the zoom and the range in the stored unit.
void CheckWritten(const streaming::ClassInfo& cls, const std::string& object, const streaming::Property& p, int zoom,
                  std::size_t sizeValues, std::vector<ValueOutOfRange>& out) {
  for (const WrittenRange& r : kWrittenRanges) {
    if (!streaming::EqualsNoCase(r.property, p.name) || !Holds(r.holder, cls) || !HasProperty(cls, p.name)) continue;
    if (r.sizeValuesInstead != 0 && sizeValues >= r.sizeValuesInstead) continue;
    const std::optional<double> n = NumberOf(p.value);
    if (!n) continue;
    // Stored units per written unit.
    const double factor = r.scale == Scale::Zoom ? zoom / 100.0 : 72.0 / 96.0;
    const double min = std::max(r.min, r.min * factor), max = std::min(r.max, r.max * factor);
    if (*n >= min && *n <= max) continue;
    out.push_back({object, p.name + " (at Zoom = " + std::to_string(zoom) + ")",
                   p.value.text.empty() ? NumberText(*n) : p.value.text, NumberText(min) + " to " + NumberText(max)});
  }
}

// Takes the properties `outOfRange` adds to `out` from the object.
template <class Checker>
void RemoveNamed(streaming::ObjectNode& node, std::vector<ValueOutOfRange>& out, Checker outOfRange) {
  std::erase_if(node.properties, [&](const streaming::Property& p) {
    const std::size_t before = out.size();
    outOfRange(p);
    return out.size() != before;
  });
}

// `zoom`: the report's, once the report (the root) is checked.
void Check(streaming::ObjectNode& node, const streaming::ClassRegistry& registry, std::optional<int> zoom,
           std::vector<ValueOutOfRange>& out) {
  if (const streaming::ClassInfo* cls = registry.Find(node.className)) {
    const std::string object = node.name.empty() ? node.className : node.name;
    // A list goes whole: the object keeps the list it is made with.
    RemoveNamed(node, out, [&](const streaming::Property& p) { CheckProperty(*cls, object, p, out); });
    if (!zoom) zoom = ZoomOf(*cls, node);
    if (*zoom != 100) {
      const std::size_t sizeValues = SizeValuesOf(node);
      RemoveNamed(node, out,
                  [&](const streaming::Property& p) { CheckWritten(*cls, object, p, *zoom, sizeValues, out); });
    }
  }
  for (streaming::ObjectNode& child : node.children) Check(child, registry, zoom.value_or(100), out);
}

}  // namespace

std::vector<ValueOutOfRange> RemoveValuesOutOfRange(streaming::ObjectNode& tree,
                                                    const streaming::ClassRegistry& registry) {
  std::vector<ValueOutOfRange> out;
  Check(tree, registry, std::nullopt, out);
  return out;
}

}  // namespace vexa::report
