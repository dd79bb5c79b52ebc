// The range of each number a report's objects compute with, and its check on a report's object tree.
#include "vexa/report/report_value_ranges.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"
#include "vexa/report/qrcb.h"
#include "vexa/reports/qr_printer.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::report {
namespace {

// No report is 65535 pixels (680 inches) across; within that every sum and
// product of bounds, margins and printer resolutions stays inside int.
constexpr double kPixels = 65535;
constexpr double kInches = kPixels / reports::kScreenPixelsPerInch;

// The controls that draw themselves from their bounds.
constexpr const streaming::ClassInfo* kDrawingControls[] = {&kBarCodClass, &kQRBarCodClass, &kQRBarcodeClass,
                                                            &kQRCustomCheckBoxClass};

struct Range {
  bool drawingOnly;  // only the controls that draw themselves; else every class that has the property
  std::string_view property;
  double min, max;
};
// clang-format off
constexpr Range kRanges[] = {
    // A percentage every bound is divided by; no designer shows a report at ten times its size.
    {false, "Zoom",           1,         1000},
    // Points, scaled by the zoom into a font height.
    {false, "FontSize",       0,         kPixels},
    // EAN/UPC: twice the margin goes into the auto-sized width.
    {false, "Margins",        0,         kPixels},
    // TQRBarcode's bounds in inches, made pixels.
    {false, "LeftInInches",   -kInches,  kInches},
    {false, "TopInInches",    -kInches,  kInches},
    {false, "WidthInInches",  0,         kInches},
    {false, "HeightInInches", 0,         kInches},
    {true,  "Left",           -kPixels,  kPixels},
    {true,  "Top",            -kPixels,  kPixels},
    {true,  "Width",          0,         kPixels},
    {true,  "Height",         0,         kPixels},
    {true,  "Frame.Width",    0,         kPixels},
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

const Range* RangeOf(const streaming::ClassInfo& cls, std::string_view property) {
  for (const Range& r : kRanges)
    if (streaming::EqualsNoCase(r.property, property) && (!r.drawingOnly || IsDrawingControl(cls)) &&
        HasProperty(cls, property))
      return &r;
  return nullptr;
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

void Check(streaming::ObjectNode& node, const streaming::ClassRegistry& registry, std::vector<ValueOutOfRange>& out) {
  if (const streaming::ClassInfo* cls = registry.Find(node.className)) {
    std::erase_if(node.properties, [&](const streaming::Property& p) {
      const Range* range = RangeOf(*cls, p.name);
      const std::optional<double> n = range ? NumberOf(p.value) : std::nullopt;
      if (!n || (*n >= range->min && *n <= range->max)) return false;
      out.push_back({node.name.empty() ? node.className : node.name, p.name,
                     p.value.text.empty() ? NumberText(*n) : p.value.text,
                     NumberText(range->min) + " to " + NumberText(range->max)});
      return true;
    });
  }
  for (streaming::ObjectNode& child : node.children) Check(child, registry, out);
}

}  // namespace

std::vector<ValueOutOfRange> RemoveValuesOutOfRange(streaming::ObjectNode& tree,
                                                    const streaming::ClassRegistry& registry) {
  std::vector<ValueOutOfRange> out;
  Check(tree, registry, out);
  return out;
}

}  // namespace vexa::report
