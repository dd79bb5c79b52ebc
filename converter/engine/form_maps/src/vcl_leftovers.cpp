// The VCL-only properties left on converted objects: removed from the form and named in the log.
#include "vexa/engine/vcl_leftovers.h"

#include <algorithm>
#include <span>

#include "form_edit.h"
#include "vexa/engine/form_text.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

namespace {

using detail::FormEdit;

// A property of the objects of some FireMonkey classes. With `vclSetOnly`
// only a set naming VCL members ("goEditing", "dgTitles") goes: those
// classes have a property of that name.
struct VclLeftover {
  std::span<const std::string_view> classes;
  std::string_view property;
  bool vclSetOnly = false;
};

// Radio groups (data-aware ones too) and the status bars of a pack made
// panels.
constexpr std::string_view kPanels[] = {"TPanel"};
constexpr std::string_view kStatusBars[] = {"TStatusBar"};
// The grid classes the user can choose for data and string grids; a draw
// grid keeps its class, and its VCL values go all the same.
constexpr std::string_view kGrids[] = {"TStringGrid",     "TGrid",       "TTMSFMXGrid",
                                       "TTMSFMXLiveGrid", "TwwDataGrid", "TDrawGrid"};

// clang-format off
constexpr VclLeftover kLeftovers[] = {
    {kPanels, "Items.Strings"},
    {kPanels, "Values.Strings"},
    {kPanels, "Panels"},
    {kStatusBars, "Panels"},
    {kStatusBars, "AutoHint"},
    {kGrids, "Options", true},
    {kGrids, "ColWidths"},
    {kGrids, "RowHeights"},
};
// clang-format on

// A set naming a member of the VCL grid options ("goEditing") or of the data
// grid options ("dgTitles"); FireMonkey's members have no such prefix.
bool NamesVclGridOption(std::string_view value) {
  for (std::size_t i = 0; i + 2 < value.size(); ++i) {
    if (i > 0 && IsIdentifierChar(value[i - 1])) continue;
    const std::string_view head = value.substr(i, 2);
    if ((head == "go" || head == "dg") && value[i + 2] >= 'A' && value[i + 2] <= 'Z') return true;
  }
  return false;
}

// Whether the own property on lines first..last of an object of class `cls`
// is a leftover.
bool IsLeftover(const FormEdit& e, std::string_view cls, std::size_t first, std::size_t last) {
  const std::string name = PropertyNameOf(e.lines[first]);
  for (const VclLeftover& row : kLeftovers) {
    if (!rtl::EqualsIgnoreCase(row.property, name)) continue;
    if (std::find(row.classes.begin(), row.classes.end(), cls) == row.classes.end()) continue;
    if (!row.vclSetOnly) return true;
    std::string value = PropertyValueOf(e.lines[first]);
    for (std::size_t k = first + 1; k <= last; ++k) value += " " + e.lines[k];
    return NamesVclGridOption(value);
  }
  return false;
}

// The leftover class an object line names ("" for none).
std::string_view LeftoverClassOf(const std::string& line) {
  for (const VclLeftover& row : kLeftovers)
    for (std::string_view cls : row.classes)
      if (ColonClassMatch(line, cls, FindCase::IgnoreCase)) return cls;
  return {};
}

}  // namespace

int FM_RemoveVclLeftovers(EngineServices& services, const std::string& sNomefile) {
  const auto form = RequireFormSnapshot(sNomefile);
  bool mayHave = false;
  for (const VclLeftover& row : kLeftovers)
    for (std::string_view cls : row.classes) mayHave = mayHave || form->MayHaveClass(cls);
  if (!mayHave) return 0;

  FormEdit e(sNomefile, form);
  const std::string formName = rtl::PrintableName(rtl::ExtractFileName(sNomefile));
  int removed = 0;
  detail::WalkObjects(
      e, [&](const std::string& line) { return !LeftoverClassOf(line).empty(); },
      [&](std::size_t i, std::size_t stop) {
        const std::string_view cls = LeftoverClassOf(e.lines[i]);
        e.Copy(i, i);
        detail::ForOwnProperties(e, i + 1, stop, [&](std::size_t first, std::size_t last) {
          if (e.scan.InItem(first) || !IsLeftover(e, cls, first, last)) {
            e.Copy(first, last);
            return;
          }
          ++removed;
          services.log.Log_LineIndented("VCL property removed, redo by hand : " + formName + " : " +
                                        rtl::Trim(std::string(WithoutOrderIndex(e.lines[i]))) + " : " +
                                        PropertyNameOf(e.lines[first]));
        });
      });
  e.matched = removed > 0;
  e.Save();
  return removed;
}

}  // namespace vexa::engine
