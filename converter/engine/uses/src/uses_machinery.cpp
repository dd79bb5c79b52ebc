// What the uses-clause and include rebuilds share: items, names, probes, the rebuilt clause and the probe rows.
#include "uses_machinery.h"

#include "vexa/engine/run_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/uses_rebuild.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {

bool LibraryUnitWritten(const ConversionContext& context, const ui::OptionControls& options) {
  return context.K_VEXA_IDE_OUTPUT_FMX && !context.K_VEXA_IDE_OUTPUT_VCL && options.Checked("cbUpdateSourceCode") &&
         !context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION;
}

namespace uses {
namespace {

// Visits the members of a "|" list.
template <typename Visit>
void ForEachMember(std::string_view list, Visit visit) {
  if (list.empty()) return;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = list.find('|', start);
    visit(list.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return;
    start = bar + 1;
  }
}

int SortRank(unsigned char folded) {
  if (folded >= '0' && folded <= '9') return 1;
  if (folded >= 'A' && folded <= 'Z') return 2;
  if (folded >= 0xC0 && folded != 0xD7) return 2;
  if (folded == 0x8A || folded == 0x8C || folded == 0x8E || folded == 0x9F) return 2;
  return 0;
}

}  // namespace

std::vector<std::string> SplitItems(std::string_view text) {
  std::vector<std::string> items = SplitDelimitedNonStrict(text, ',');
  std::erase(items, std::string());
  return items;
}

bool UnitNameLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = rtl::FoldCase(static_cast<unsigned char>(a[i]));
    unsigned char y = rtl::FoldCase(static_cast<unsigned char>(b[i]));
    if (x == y) continue;
    int rx = SortRank(x), ry = SortRank(y);
    if (rx != ry) return rx < ry;
    return x < y;
  }
  return a.size() < b.size();
}

bool UnitNameSet::Contains(std::string_view name) const { return names_.count(rtl::FoldCase(name)) != 0; }

bool UnitNameSet::Add(std::string_view name) { return names_.insert(rtl::FoldCase(name)).second; }

ProbeText::ProbeText(const rtl::StringList& lines) : lines_(lines) {
  upper_.reserve(lines.size());
  for (const auto& line : lines) upper_.push_back(rtl::UpperAscii(line));
}

bool ProbeText::Holds(std::string_view text) const {
  if (text.empty()) return false;
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool ProbeText::HoldsText(std::string_view text) const {
  if (text.empty()) return false;
  const std::string up = rtl::UpperAscii(text);
  for (const auto& line : upper_)
    if (line.find(up) != std::string::npos) return true;
  return false;
}

std::string IncludeLine(std::string_view name) {
  const std::string up = rtl::UpperAscii(name);
  const bool header = rtl::EndsWith(up, ".HPP") || rtl::EndsWith(up, ".H");
  std::string line = "#include <";
  line += name;
  if (!header) line += ".hpp";
  line += ">";
  line += kCrLf;
  return line;
}

UnitNameSet ActiveObsoleteUnits(RuleTables& rules) {
  UnitNameSet units;
  rules.WalkObsoleteUnits([&](const ObsoleteUnitRow& row) {
    if (row.active && !row.unitName.empty()) units.Add(row.unitName);
  });
  return units;
}

OldClause TakeOldClause(rtl::StringList& lines, std::size_t first, std::size_t end) {
  OldClause old;
  for (std::size_t p = first; p < end; ++p) {
    old.comment += kCrLf;
    old.comment += "//** ";
    old.comment += lines[p];
    old.text += kCrLf;
    old.text += lines[p];
    lines[p].clear();
  }
  return old;
}

BaseUnits LessObsolete(std::string_view baseList, const UnitNameSet& obsolete) {
  BaseUnits base;
  for (auto& item : SplitItems(baseList)) {
    if (obsolete.Contains(item))
      base.dropped = true;
    else
      base.kept.push_back(std::move(item));
  }
  return base;
}

void AppendOriginalClause(std::string& text, std::string_view comment) {
  text += "\r\n\r\n";
  text += kOriginalUsesLabel;
  text += "\r\n\r\n";
  text += comment;
}

void WriteRebuilt(const std::string& unitPath, rtl::StringList& lines, std::size_t bannerAt, std::size_t first,
                  std::string text) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(bannerAt), std::string());
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(bannerAt), std::string(kUsesBanner) + "\r\n\r\n");
  lines[first + 2] = std::move(text);
  rtl::WriteLines(unitPath, lines);
}

ProbeConditions::ProbeConditions(EngineServices& services, bool dataModule) {
  const ConversionContext& ctx = services.context;
  const ui::OptionControls& opt = services.options;
  const std::string& target = ctx.K_VEXA_IDE_OUTPUT;
  vcl_ = ctx.K_VEXA_IDE_OUTPUT_VCL;
  const bool xe6 = Ide_IsXE6OrLater(target);
  auto set = [&](Gate gate, bool value) { open_[static_cast<int>(gate)] = value; };
  set(Gate::None, true);
  set(Gate::LibraryUnit, LibraryUnitWritten(ctx, opt));
  set(Gate::VclOff, !vcl_);
  set(Gate::VexaPack, opt.Checked("cbUseVexaPackComponents"));
  set(Gate::TmsGrid, !vcl_ && opt.Checked("rbConv_Grid_TTMSFMXGrid"));
  set(Gate::TmsLiveGrid, !vcl_ && opt.Checked("rbConv_Grid_TTMSFMXLiveGrid"));
  set(Gate::IpGrid, !vcl_ && opt.Checked("rbConv_Grid_IP_WWWDATAGRID"));
  set(Gate::XE3OrLater, Ide_IsXE3OrLater(target));
  set(Gate::XE4OrLater, target == "XE4" || target == "XE5" || xe6);
  set(Gate::XE5OrLater, target == "XE5" || xe6);
  set(Gate::XE6OrLater, xe6);
  set(Gate::FmxXE8OrLater, !vcl_ && Ide_IsXE8OrLater(target));
  set(Gate::DpfIos, ctx.K_VEXA_IDE_OUTPUT_DPF_IOS && !dataModule);
  set(Gate::DpfAndroid, ctx.K_VEXA_IDE_OUTPUT_DPF_ANDROID && !dataModule);
  set(Gate::IclIos, ctx.K_VEXA_IDE_OUTPUT_iCL_IOS && !dataModule);
  set(Gate::MclMac, ctx.K_VEXA_IDE_OUTPUT_mCL_MAC && !dataModule);
}

bool ProbeConditions::Open(Gate gate) const { return open_[static_cast<int>(gate)]; }

void ApplyProbeRows(ProbeTable table, const ProbeConditions& conditions, const ProbeText& text, EntrySink& sink) {
  auto anyHeld = [&](std::string_view probes, bool declared) {
    if (probes.empty()) return true;
    bool held = false;
    ForEachMember(probes, [&](std::string_view probe) {
      held = held || (declared ? text.Holds(sink.Declaration(probe)) : text.Holds(probe));
    });
    return held;
  };

  std::vector<std::string> unique;
  UnitNameSet uniqueNames;
  bool previousFired = false;
  for (const auto& segment : table) {
    for (const ProbeRow& row : segment) {
      if (row.kind == RowKind::FlushUnique) {
        for (const auto& unit : unique) sink.Append(unit);
        unique.clear();
        uniqueNames = UnitNameSet();
        previousFired = false;
        continue;
      }
      bool fired = false;
      if (!(row.unlessPreviousFired && previousFired)) {
        const bool declared = row.kind == RowKind::Declared;
        fired = (conditions.Open(row.gate) && anyHeld(row.probes, declared)) ||
                (row.altGate != Gate::None && conditions.Open(row.altGate) && anyHeld(row.altProbes, declared));
      }
      previousFired = fired;
      if (!fired) continue;

      const std::string_view entries = conditions.vcl() && !row.vclEntries.empty() ? row.vclEntries : row.entries;
      switch (row.kind) {
        case RowKind::Append:
        case RowKind::Declared:
          ForEachMember(entries, [&](std::string_view entry) { sink.Append(entry); });
          break;
        case RowKind::Unique:
          ForEachMember(entries, [&](std::string_view unit) {
            if (uniqueNames.Add(unit)) unique.emplace_back(unit);
          });
          break;
        case RowKind::Raw:
          sink.AppendRaw(entries);
          break;
        case RowKind::FlushUnique:
          break;
      }
    }
  }
}

}  // namespace uses
}  // namespace vexa::engine
