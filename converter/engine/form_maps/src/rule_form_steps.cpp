// Form steps of the in-memory rule tables, the shared property removal, and the root form property editors.
#include "vexa/engine/rule_form_steps.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "vexa/engine/form_text.h"
#include "vexa/engine/form_value_editors.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

using rtl::StringList;
using rtl::Trim;

namespace {

// The root list, in its order; "HorzScrollBar.Visible" stands in it twice.
// clang-format off
constexpr std::string_view kRootList[] = {
    "PixelsPerInch",         "TextHeight",           "Color",
    "Menu",                  "OldCreateOrder",       "WindowMenu",
    "FormStyle",             "KeyPreview",           "DefaultMonitor",
    "Scaled",                "BorderStyle",          "HorzScrollBar.Visible",
    "HelpContext",           "ShowHint",             "DoubleBuffered",
    "GlassFrame.Enabled",    "TabOrder",             "HorzScrollBar.Visible",
    "VertScrollBar.Visible", "Constraints.MaxWidth", "Constraints.MinHeight",
    "Constraints.MinWidth",  "ScreenSnap",           "TextWidth",
    "VertScrollBar.Range",   "HorzScrollBar.Range",
};
// clang-format on
constexpr std::string_view kMetroRootList[] = {"WindowState", "BorderStyle"};
// The font properties a FireMonkey form sets through its style.
constexpr std::string_view kFontProperties[] = {"Font.Charset", "Font.Color", "Font.Height", "Font.Name",
                                                "Font.Style",   "ParentFont", "Font.Quality"};

constexpr std::string_view kMetroLines[] = {"  WindowState = wsMaximized", "  BorderStyle = bsNone"};

// A FireMonkey form reads neither: from XE8 on image lists are bound
// through "Images" and "ImageIndex" only on image controls; from DX10 on
// hints are kept.
constexpr std::string_view kImageProperties[] = {"IMAGES", "IMAGEINDEX"};
constexpr std::string_view kImageClasses[] = {"TIMAGE", "TIMAGECONTROL"};
constexpr std::string_view kHintProperties[] = {"HINT", "SHOWHINT", "PARENTSHOWHINT"};

template <std::size_t N>
bool OneOfIgnoreCase(std::string_view value, const std::string_view (&list)[N]) {
  for (auto v : list)
    if (rtl::EqualsIgnoreCase(value, v)) return true;
  return false;
}

bool ClearRowApplies(std::string_view target, const ClearPropertyRow& row) {
  if (Ide_IsXE8OrLater(target) && OneOfIgnoreCase(row.propertyName, kImageProperties) &&
      !OneOfIgnoreCase(row.className, kImageClasses))
    return false;
  if (Ide_IsDX10OrLater(target) && OneOfIgnoreCase(row.propertyName, kHintProperties)) return false;
  return RuleRowServesTarget(target, row.ideXE2, row.ideXE3, row.ideXE4);
}

// The object-line rule of the property removal: an object, inherited or
// inline line whose text from the second character after its first ":",
// trimmed, is the class.
bool KeywordClassMatch(std::string_view line, std::string_view className) {
  line = WithoutOrderIndex(line);
  std::string t = rtl::UpperAscii(Trim(line));
  if (!rtl::StartsWith(t, "OBJECT ") && !rtl::StartsWith(t, "INHERITED ") && !rtl::StartsWith(t, "INLINE "))
    return false;
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view rest = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string_view();
  return rtl::EqualsIgnoreCase(Trim(rest), className);
}

// A removal list made ready for many look-ups: its entries case-folded, the
// names apart from the prefixes (entries ending with "*").
struct PreparedList {
  explicit PreparedList(const std::vector<std::string>& list) {
    for (const auto& entry : list) {
      if (entry.empty()) continue;
      if (entry.back() == '*')
        prefixes.push_back(rtl::FoldCase(std::string_view(entry).substr(0, entry.size() - 1)));
      else
        names.insert(rtl::FoldCase(entry));
    }
  }
  std::unordered_set<std::string> names;
  std::vector<std::string> prefixes;
};

// One class's removal with its list made ready.
struct Removal {
  const ClassRemoval* removal;
  const PreparedList* list;
};

std::optional<int> RemoveInOneWalk(EngineServices& services, const std::string& sNomefile,
                                   const std::vector<Removal>& present);
int RemovePresent(EngineServices& services, const std::string& sNomefile, const std::vector<Removal>& present);

// A property line (trimmed) that the list names: an entry followed by " ="
// on the line, or a prefix entry the line starts with (both ignoring case).
bool ListMatches(std::string_view trimmed, const PreparedList& list) {
  if (!list.names.empty()) {
    const std::string folded = rtl::FoldCase(trimmed);
    for (std::size_t k = folded.find(" ="); k != std::string::npos; k = folded.find(" =", k + 1))
      if (list.names.count(folded.substr(0, k))) return true;
  }
  for (const auto& prefix : list.prefixes)
    if (rtl::StartsWithIgnoreCase(trimmed, prefix)) return true;
  return false;
}

// The property's name ends with `name`, ignoring case, right before " =".
bool PropertyNameEndsWithIgnoreCase(std::string_view line, std::string_view name) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || eq == 0 || line[eq - 1] != ' ' || name.empty()) return false;
  std::string head = rtl::TrimRight(line.substr(0, eq));
  return head.size() >= name.size() &&
         rtl::EqualsIgnoreCase(std::string_view(head).substr(head.size() - name.size()), name);
}

struct RemovalContext {
  const StringList& lines;
  const FormScan& scan;
  std::string_view className;
  const PreparedList& list;
  bool fmx;
  bool customOnly;
  StringList* out;  // nullptr: a dry run that only finds out whether anything goes
  bool& changed;

  void Keep(std::size_t a, std::size_t b) const {
    if (out)
      for (std::size_t k = a; k <= b; ++k) out->push_back(lines[k]);
  }
  // Drops a property (or part of one); counts `n` of them.
  int Drop(int n) const {
    changed = true;
    return n;
  }
};

// One own property of a matching object, lines first..last: copied,
// filtered or dropped. Returns the number of properties removed.
int FilterProperty(const RemovalContext& c, std::size_t first, std::size_t last) {
  const std::string_view t = rtl::TrimView(c.lines[first]);
  const bool columns = t.size() == 11 && rtl::UpperAscii(t) == "COLUMNS = <";

  // List-view columns stay; only their widths go, one count each.
  if (c.fmx && rtl::EqualsIgnoreCase(c.className, "TLISTVIEW") && columns) {
    int count = 0;
    c.Keep(first, first);
    for (std::size_t k = first + 1; k <= last;) {
      if (c.scan.IsProperty(k) && rtl::StartsWith(rtl::UpperAscii(Trim(c.lines[k])), "WIDTH = ")) {
        count += c.Drop(1);
        k = c.scan.ValueLast(k) + 1;
      } else {
        c.Keep(k, k);
        ++k;
      }
    }
    return count;
  }
  if (c.customOnly && rtl::EqualsIgnoreCase(c.className, "TDBGRID") && columns) return c.Drop(0);
  // Image data FireMonkey cannot read goes whatever the list says; it counts
  // when the list names it.
  if (c.fmx && ((c.className == "TImage" && t == "Picture.Data = {") ||
                (c.className == "TDPFJImageView" && t == "Bitmap.PNG = {")))
    return c.Drop(ListMatches(t, c.list) ? 1 : 0);
  if (c.fmx && c.className == "TPanel" && t == "DesignSize = (") return c.Drop(1);
  if (c.fmx && rtl::EqualsIgnoreCase(c.className, "TSTRINGGRID") && columns) return c.Drop(0);
  if (ListMatches(t, c.list)) return c.Drop(1);
  c.Keep(first, last);
  return 0;
}

// The form's lines up to and including the root's object line, and the
// root's own properties, each handed to `keep`; returns where they stop (the
// first child or the root's end line, the line count when neither comes).
template <typename Keep>
std::size_t CopyRootOwnLines(const StringList& lines, const FormScan& scan, StringList& out, Keep keep) {
  const std::size_t n = lines.size();
  const std::size_t root = scan.Root();
  for (std::size_t i = 0; i < n && i <= root; ++i) out.push_back(lines[i]);
  if (root >= n) return n;
  const std::size_t stop = scan.OwnLinesStop(root);
  for (std::size_t j = root + 1; j < stop;) {
    if (scan.IsProperty(j)) {
      std::size_t last = scan.ValueLast(j);
      if (keep(lines[j]))
        for (std::size_t k = j; k <= last; ++k) out.push_back(lines[k]);
      j = last + 1;
    } else {
      out.push_back(lines[j]);
      ++j;
    }
  }
  return stop;
}

// "DesignerOrientation": 0 when the orientation list shows "Portrait" (its
// second item), 1 for "Landscape " and anything else.
int DesignerOrientation(const EngineServices& services) {
  constexpr const char* kList = "cbMobile_Designer_Orientation";
  if (!services.options.Has(kList)) return 1;
  const auto& state = services.options.State(kList);
  if (state.items.size() >= 2 && state.text == state.items[1]) return 0;
  return rtl::EqualsIgnoreCase(Trim(state.text), "Portrait") ? 0 : 1;
}

StringList TabletLines(const EngineServices& services) {
  const std::string& target = services.context.K_VEXA_IDE_OUTPUT;
  StringList lines = {Ide_IsXE6OrLater(target) ? "FormFactor.Devices = [Desktop]" : "FormFactor.Devices = [dkDesktop]",
                      "DesignerMobile = True",
                      "DesignerWidth = 768",
                      "DesignerHeight = 1024",
                      "DesignerDeviceName = 'iPad'",
                      "DesignerOrientation = " + std::to_string(DesignerOrientation(services))};
  if (target == "XE6" || target == "XE7")
    lines.emplace_back("DesignerOSVersion = '7'");
  else if (target != "XE5")
    lines.emplace_back("DesignerOSVersion = ''");
  return lines;
}

}  // namespace

bool RuleRowServesTarget(std::string_view target, bool ideXE2, bool ideXE3, bool ideXE4) {
  if (target == "XE2") return ideXE2;
  if (target == "XE3") return ideXE3;
  return ideXE4;
}

void FM_UpdatePositions(EngineServices& services, const std::string& sNomefile) {
  const std::string target = services.context.K_VEXA_IDE_OUTPUT;
  std::vector<std::string> classes;
  services.rules.WalkPositions([&](const PositionRow& row) {
    if (RuleRowServesTarget(target, row.ideXE2, row.ideXE3, row.ideXE4)) classes.push_back(row.className);
  });
  // An object converted once has no Left and Top left: a second row of its
  // class would change nothing, so all of them go in one walk.
  FM_ConvertPositionOfClasses(services, sNomefile, classes);
}

std::vector<std::string> ClearOldPropertiesRootList(const EngineServices& services, bool dataModule) {
  std::vector<std::string> list(std::begin(kRootList), std::end(kRootList));
  if (!dataModule && services.context.K_VEXA_IDE_OUTPUT_METRO)
    list.insert(list.end(), std::begin(kMetroRootList), std::end(kMetroRootList));
  list.insert(list.end(), std::begin(kFontProperties), std::end(kFontProperties));
  return list;
}

namespace {

// The rows of Conv_clear_pro serving one target, as the removal walks them:
// a class's rows run until a serving row names another class. Each group's
// class is kept trimmed and folded for the quick test against a form.
struct ClearGroup {
  ClassRemoval removal;
  PreparedList list;
  std::string folded;
  bool word = false;
};
using ClearGroups = std::vector<ClearGroup>;

ClearGroups GroupClearRows(RuleTables& rules, const std::string& target) {
  ClearGroups groups;
  std::vector<std::string> list;
  std::optional<std::string> current;
  auto close = [&] {
    if (!current || list.empty()) return;
    std::string folded = rtl::FoldCase(rtl::TrimView(*current));
    const bool word = FormSnapshot::IsBareWord(folded);
    PreparedList prepared(list);
    groups.push_back({ClassRemoval{*current, std::move(list)}, std::move(prepared), std::move(folded), word});
    list.clear();
  };
  rules.WalkClearProperties([&](const ClearPropertyRow& row) {
    if (!ClearRowApplies(target, row)) return;
    if (!current || row.className != *current) {
      close();
      current = row.className;
    }
    list.push_back(row.propertyName);
  });
  close();
  return groups;
}

// The groups for this target, taken once for as long as the table does not
// change (every unit of a pass asks for them).
std::shared_ptr<const ClearGroups> ClearGroupsFor(RuleTables& rules, const std::string& target) {
  struct Kept {
    const RuleTables* rules = nullptr;
    std::uint64_t version = 0;
    std::string target;
    std::shared_ptr<const ClearGroups> groups;
  };
  static std::mutex mutex;
  static Kept kept;
  const std::uint64_t version = rules.ClearPropertiesVersion();
  if (version != 0) {
    std::lock_guard lock(mutex);
    if (kept.groups && kept.rules == &rules && kept.version == version && kept.target == target) return kept.groups;
  }
  auto groups = std::make_shared<const ClearGroups>(GroupClearRows(rules, target));
  if (version != 0) {
    std::lock_guard lock(mutex);
    kept = Kept{&rules, version, target, groups};
  }
  return groups;
}

}  // namespace

void FM_ClearOldProperties(EngineServices& services, const std::string& sNomefile, bool dataModule) {
  FM_UpdateFormProperties(services, sNomefile, ClearOldPropertiesRootList(services, dataModule), dataModule);

  // One removal pass for all the classes the form may hold, in table order;
  // a class the form does not hold removes nothing.
  const auto groups = ClearGroupsFor(services.rules, services.context.K_VEXA_IDE_OUTPUT);
  const auto form = RequireFormSnapshot(sNomefile);
  std::vector<Removal> present;
  for (const ClearGroup& g : *groups)
    if (form->MayHaveFoldedClass(g.folded, g.word)) present.push_back({&g.removal, &g.list});
  const int removed = RemovePresent(services, sNomefile, present);

  if (removed != 0) {
    services.context.K_GLOBAL_iOldPro += removed;
    services.log.Logga("", sNomefile, "Removed : " + std::to_string(removed) + " old VCL properties", 0);
  }
}

namespace {

// The removals of several classes in one walk over the form. `removals`
// holds (class, property list) in the order the removals would run one after
// the other; each object takes the one whose class it has. An object that
// two of them would take (classes differing in case) makes the walk give up:
// nullopt, and the caller runs them one after the other.
std::optional<int> RemoveInOneWalk(EngineServices& services, const std::string& sNomefile,
                                   const std::vector<Removal>& present) {
  if (present.empty()) return 0;
  const auto form = RequireFormSnapshot(sNomefile);
  const StringList& lines = *form->lines;
  const FormScan& scan = form->scan;
  const std::size_t n = lines.size();

  // The removal of each object line; nullptr for none.
  std::vector<const Removal*> of(n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    if (!scan.IsObject(i)) continue;
    for (const Removal& r : present) {
      if (!KeywordClassMatch(lines[i], r.removal->className)) continue;
      if (of[i]) return std::nullopt;
      of[i] = &r;
    }
  }

  // With `out` the walk also writes the result.
  auto walk = [&](StringList* out, bool& changed) {
    int count = 0;
    for (std::size_t i = 0; i < n;) {
      const Removal* r = of[i];
      if (!r) {
        if (out) out->push_back(lines[i]);
        ++i;
        continue;
      }
      RemovalContext c{lines,
                       scan,
                       r->removal->className,
                       *r->list,
                       services.context.K_VEXA_IDE_OUTPUT_FMX,
                       services.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION,
                       out,
                       changed};
      c.Keep(i, i);
      const std::size_t stop = scan.OwnLinesStop(i);
      for (std::size_t j = i + 1; j < stop;) {
        if (!scan.IsProperty(j)) {
          c.Keep(j, j);
          ++j;
          continue;
        }
        const std::size_t last = scan.ValueLast(j);
        count += FilterProperty(c, j, last);
        j = last + 1;
      }
      i = stop;  // a child is examined in turn
    }
    return count;
  };
  // Most forms have little to lose: find out before copying any line.
  bool changed = false;
  walk(nullptr, changed);
  if (!changed) return 0;
  StringList out;
  out.reserve(n);
  const int count = walk(&out, changed);
  try {
    rtl::WriteLines(sNomefile, std::move(out));
  } catch (const rtl::FileError& error) {
    // Nothing was removed: the count must not say otherwise.
    services.messages.Beep();
    services.log.Log_LineIndented(rtl::PrintableName(error.what()));
    return 0;
  }
  return count;
}

}  // namespace

namespace {

int RemovePresent(EngineServices& services, const std::string& sNomefile, const std::vector<Removal>& present) {
  if (auto count = RemoveInOneWalk(services, sNomefile, present)) return *count;
  int count = 0;
  for (const Removal& r : present)
    count += *RemoveInOneWalk(services, sNomefile, std::vector<Removal>{r});
  return count;
}

}  // namespace

int FM_RemovePropertiesOfClasses(EngineServices& services, const std::string& sNomefile,
                                 const std::vector<ClassRemoval>& removals) {
  const auto form = RequireFormSnapshot(sNomefile);
  std::vector<PreparedList> lists;
  lists.reserve(removals.size());
  std::vector<Removal> present;
  for (const ClassRemoval& r : removals) {
    if (!form->MayHaveClass(r.className)) continue;
    lists.emplace_back(r.properties);
    present.push_back({&r, &lists.back()});
  }
  return RemovePresent(services, sNomefile, present);
}

int FM_RemoveProperties(EngineServices& services, const std::string& sNomefile, std::string_view className,
                        const std::vector<std::string>& properties) {
  return FM_RemovePropertiesOfClasses(services, sNomefile, {ClassRemoval{std::string(className), properties}});
}

void FM_UpdateFormProperties(EngineServices& services, const std::string& sNomefile,
                             const std::vector<std::string>& properties, bool dataModule) {
  const auto form = RequireFormSnapshot(sNomefile);
  const StringList& lines = *form->lines;
  const FormScan& scan = form->scan;
  StringList out;
  out.reserve(lines.size() + 10);
  const std::size_t stop = CopyRootOwnLines(lines, scan, out, [&](const std::string& line) {
    for (const auto& entry : properties)
      if (PropertyNameEndsWith(line, entry)) return false;
    return true;
  });
  const ConversionContext& c = services.context;
  if (stop < lines.size() && !dataModule) {
    if (scan.IsObject(stop)) {
      if (c.K_VEXA_IDE_OUTPUT_IOS_IPAD)
        for (auto& l : TabletLines(services)) out.push_back(std::move(l));
      if (c.K_VEXA_IDE_OUTPUT_METRO) out.insert(out.end(), std::begin(kMetroLines), std::end(kMetroLines));
    } else if (c.K_VEXA_IDE_OUTPUT_METRO) {
      out.insert(out.end(), std::begin(kMetroLines), std::end(kMetroLines));
    }
  }
  for (std::size_t i = stop; i < lines.size(); ++i) out.push_back(lines[i]);
  rtl::WriteLines(sNomefile, std::move(out));
}

void FM_RemoveFormProperty(const std::string& sNomefile, std::string_view property, bool) {
  const auto form = RequireFormSnapshot(sNomefile);
  const StringList& lines = *form->lines;
  const FormScan& scan = form->scan;
  StringList out;
  out.reserve(lines.size());
  const std::size_t stop = CopyRootOwnLines(
      lines, scan, out, [&](const std::string& line) { return !PropertyNameEndsWithIgnoreCase(line, property); });
  for (std::size_t i = stop; i < lines.size(); ++i) out.push_back(lines[i]);
  rtl::WriteLines(sNomefile, std::move(out));
}

}  // namespace vexa::engine
