// The controls of the main window as data: every control the window logic,
// the engine and the views read or write, with its caption, where it sits,
// its start state and its hint. The model is built from this table and the
// Qt window lays its widgets out from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/ui/option_controls.h"

namespace vexa::app {

inline constexpr std::string_view kWindowCaption = "Vexa 6.5";
inline constexpr std::string_view kApplicationTitle = "Vexa Converter";

// The product's web site and its questions-and-answers page (settings; the
// window's `links` may replace them).
inline constexpr std::string_view kProductWebSite = "https://vexa.example/";
inline constexpr std::string_view kQuestionsPage = "https://vexa.example/faq/";

// Radio groups.
inline constexpr std::string_view kTargetGroup = "target";
inline constexpr std::string_view kGridGroup = "grid";  // the engine's name for it

// The text of `rbConv_Grid_TGrid` carries its font style: struck out while
// the XE2 target is chosen, plain ("") otherwise.
inline constexpr std::string_view kStrikeOutFont = "StrikeOut";

// The size chart of the Convert page: `Chart1` (its visibility) and its two
// bars, progress-bar controls whose position is the size in KB.
inline constexpr std::string_view kChartVclBar = "Chart1_VCL";
inline constexpr std::string_view kChartFireMonkeyBar = "Chart1_FireMonkey";

struct ControlEntry {
  std::string name;
  ui::ControlKind kind = ui::ControlKind::CheckBox;
  // The control's caption; for edits and memos the label beside them.
  std::string caption;
  // Page and tab, e.g. "Options/General"; a framed group follows as a third
  // element ("Options/Class Conversion/Select best Grid ...").
  std::string where;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  std::string group;  // radio group
  std::string hint;
  std::string text;                // start text of edits, memos and lists
  std::vector<std::string> items;  // list choices
};

// Every control, in the order the pages show them.
const std::vector<ControlEntry>& MainWindowControls();
const ControlEntry* FindControlEntry(std::string_view name);
// The hint of a control; empty when it has none.
std::string Hint(std::string_view name);

// Adds every control of the table to `controls` in its start state.
void AddMainWindowControls(ui::OptionControls& controls);

// The target radios in the order the Convert command tests them, with the
// target code each gives.
struct TargetRadio {
  std::string_view name;
  std::string_view caption;
  std::string_view code;
  bool shown;
};
const std::vector<TargetRadio>& TargetRadios();
// The code of the checked target radio; nullopt when none is checked.
std::optional<std::string> CheckedTargetCode(const ui::OptionControls& controls);

// The items of the page list `AdvPolyPager` (its text is the item shown).
struct PageEntry {
  std::string_view name;  // "" for the Exit item, which has no page
  std::string_view caption;
};
const std::vector<PageEntry>& Pages();

// The tabs of the options page `pcOpzioni`.
const std::vector<std::string>& OptionTabs();

// The ten project-option edits of the Custom Conversion page.
const std::vector<std::string>& ProjectOptionEdits();

}  // namespace vexa::app
