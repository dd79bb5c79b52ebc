// The C++ include rebuild: the first block of include lines of a converted
// header becomes a base list for the output framework, less the user's
// obsolete units, plus the headers of matching custom component rules and
// the headers that the probe table finds a use for.
#include "uses_machinery.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/uses_rebuild.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

using uses::Gate;
using uses::kCrLf;
using uses::Probe;
using uses::ProbeRow;
using uses::ProbeVcl;
using uses::UnitNameSet;

constexpr std::string_view kFmxBaseList =
    "#include <System.Classes.hpp>\r\n"
    "#include <System.IniFiles.hpp>\r\n"
    "#include <FMX.Controls.hpp>\r\n"
    "#include <FMX.Forms.hpp>\r\n"
    "#include <FMX.Layouts.hpp>\r\n"
    "#include <FMX.Memo.hpp>\r\n"
    "#include <FMX.Menus.hpp>\r\n"
    "#include <FMX.Types.hpp>\r\n"
    "#include <FMX.Edit.hpp>\r\n"
    "#include <FMX.TreeView.hpp>\r\n"
    "#include <FMX.ExtCtrls.hpp>\r\n"
    "#include <Data.Bind.Components.hpp>\r\n"
    "#include <Data.Bind.DBLinks.hpp>\r\n"
    "#include <Data.Bind.DBScope.hpp>\r\n"
    "#include <Data.Bind.EngExt.hpp>\r\n"
    "#include <Fmx.Bind.DBEngExt.hpp>\r\n"
    "#include <Fmx.Bind.DBLinks.hpp>\r\n"
    "#include <Fmx.Bind.Editors.hpp>\r\n"
    "#include <Fmx.Bind.Navigator.hpp>\r\n"
    "#include <Data.DB.hpp>\r\n"
    "#include <Datasnap.DBClient.hpp>\r\n"
    "#include <FMX.Objects.hpp>\r\n"
    "#include <FMX.TabControl.hpp>\r\n"
    "#include <FMX.ListBox.hpp>\r\n";

constexpr std::string_view kVclBaseList =
    "#include <System.Classes.hpp>\r\n"
    "#include <System.IniFiles.hpp>\r\n"
    "#include <System.Actions.hpp>\r\n"
    "#include <Vcl.Controls.hpp>\r\n"
    "#include <Vcl.Forms.hpp>\r\n"
    "#include <Vcl.ActnList.hpp>\r\n"
    "#include <Vcl.Buttons.hpp>\r\n"
    "#include <Vcl.ComCtrls.hpp>\r\n"
    "#include <Vcl.Dialogs.hpp>\r\n"
    "#include <Vcl.ExtCtrls.hpp>\r\n"
    "#include <Vcl.Mask.hpp>\r\n"
    "#include <Vcl.Menus.hpp>\r\n"
    "#include <Vcl.DBCtrls.hpp>\r\n"
    "#include <Data.DB.hpp>\r\n"
    "#include <Datasnap.DBClient.hpp>\r\n";

// The probe table: one include line for every unit of a fired row's entries.
// Rows 11 to 39 and 41 to 59 are rows of the Delphi table (uses_machinery.h).
#define VEXA_FIREDAC_HEADERS                                                                  \
  "FireDAC.Stan.Intf.hpp|FireDAC.Stan.Option.hpp|FireDAC.Stan.Error.hpp|FireDAC.UI.Intf.hpp|" \
  "FireDAC.Phys.Intf.hpp|FireDAC.Stan.Def.hpp|FireDAC.Phys.hpp|FireDAC.Stan.Pool.hpp|"        \
  "FireDAC.Stan.Async.hpp|FireDAC.Stan.Param.hpp|FireDAC.DatS.hpp|FireDAC.DApt.Intf.hpp|"     \
  "FireDAC.Comp.Client.hpp|FireDAC.DApt.hpp|FireDAC.Phys.SQLiteVDataSet.hpp|FireDAC.Comp.DataSet.hpp|"

// The FireDAC headers carry the names of the Delphi row's units.
// clang-format off
constexpr ProbeRow kRows1to10[] = {
    {.kind = uses::RowKind::Raw,                                                                   // 1
     .gate = Gate::LibraryUnit,
     .entries = "\r\n\r\n#include \"_Vexa_FM_Lib.hpp\"\r\n\r\n"},
    Probe("TEDBTable *|TEDBQuery *|TEDBEngine *|TEDBSession *|TEDBDatabase *", "EdbComps.hpp"),  // 2
    Probe("TDBISAMTable *|TDBISAMQuery *|TDBISAMDatabase *", "dbIsamtb.hpp"),                     // 3
    ProbeVcl(Gate::None, "TFDConnection *|TFDQuery *|TFDTable *",                                  // 4
             VEXA_FIREDAC_HEADERS "FireDAC.VCLUI.Wait.hpp|FireDAC.Comp.UI.hpp|FireDAC.Phys.ODBCBase.hpp",
             VEXA_FIREDAC_HEADERS "FireDAC.FMXUI.Wait.hpp|FireDAC.Comp.UI.hpp|FireDAC.Phys.ODBCBase.hpp"),
    Probe("TFDPhysMySQLDriverLink *", "FireDAC.Phys.MySQL.hpp|FireDAC.Phys.MySQLDef.hpp"),        // 5
    Probe("TFDPhysMSAccessDriverLink *", "FireDAC.Phys.MSAcc.hpp|FireDAC.Phys.MSAccDef.hpp"),     // 6
    Probe("TSQLConnection *", "Data.SqlExpr"),                                                     // 7
    Probe("TJSONArray *|TJSONValue *|TJSONPair *", "System.JSON"),                                 // 8
    Probe("TXMLDocument *", "Xml.xmldom|Xml.XMLIntf|Xml.XMLDoc"),                                  // 9
    Probe("TStopWatch *", "System.Diagnostics"),                                                   // 10
};
// clang-format on
#undef VEXA_FIREDAC_HEADERS

// clang-format off
constexpr ProbeRow kRow40[] = {
    Probe("TIdHTTP *|TidMessage *|TIdSMTP *",
          "IdHttp|IdText|IdAttachment|IdSMTP|IdMessage|IdAttachmentFile|IdIOHandler|IdIOHandlerSocket|"
          "IdIOHandlerStack|IdSSL|IdSSLOpenSSL"),
};
// clang-format on

// The grid rows also probe the VCL grid classes: the rebuild runs before the
// class map has put the FMX grid class into the header.
#define VEXA_VCL_GRID_POINTERS \
  "|TDBGrid *|TDBAdvGrid *|TcxGrid *|TXDBGrid *|TAdvStringGrid *|TMyDBGrid *|TRzDBGrid *|TbsSkinDBGrid *"

// clang-format off
constexpr ProbeRow kRows60to77[] = {
    uses::kFlushUnique,
    Probe("TIBDatabase *|TIBTable *|TIBQuery *|TIBStringField *",                                  // 60
          "IB.hpp|IBDatabase.hpp|IBQuery.hpp|IBCustomDataSet.hpp|IBTable.hpp"),
    Probe("tRegistry.Create;|HKEY_LOCAL_MACHINE", "System.Win.Registry.hpp|Winapi.Windows.hpp"), // 61
    // FMX grid headers have no place in VCL output, so the row is closed to it.
    Probe(Gate::VclOff,                                                                            // 62
          "TDBGrid|TcxGrid|TDBAdvGrid|TStringGrid|TAdvStringGrid|TXDBGrid|TMyDBGrid|TRzDBGrid|TbsSkinDBGrid",
          "FMX.Grid.Style|FMX.ScrollBox|FMX.Controls.Presentation"),
    ProbeVcl(Gate::None, "TChart *|TDBChart *",                                                    // 63
             "VCLTee.Chart.hpp|VCLTee.DBChart.hpp|VclTee.TeeGDIPlus.hpp|VCLTee.TeEngine.hpp|VCLTee.TeeProcs.hpp",
             "FMXTee.Chart.hpp|FMXTee.Engine.hpp|FMXTee.Procs.hpp|FMXTee.Series.hpp"),
    ProbeVcl(Gate::None, "TActionList *", "System.Actions.hpp", "System.Actions.hpp|FMX.ActnList.hpp"), // 64
    Probe(Gate::VexaPack, "TBitBtn *|TSpeedButton *|TPngBitBtn *|TAdvGlowButton *|TAdvSmoothButton *|"  // 65
          "TMyPngBitBtn *",
          "Vexa.ImageButton.hpp|Vexa.ImageSpeedButton.hpp"),
    Probe(Gate::TmsGrid, "TTMSFMXGrid *" VEXA_VCL_GRID_POINTERS,                                  // 66
          "FMX.TMSBaseControl.hpp|FMX.TMSCustomGrid.hpp|FMX.TMSGridCell.hpp|FMX.TMSGridData.hpp|"
          "FMX.TMSGridOptions.hpp|FMX.TMSGrid.hpp"),
    Probe(Gate::TmsLiveGrid, "TTMSFMXLiveGrid *" VEXA_VCL_GRID_POINTERS,                          // 67
          "FMX.TMSBaseControl.hpp|FMX.TMSGridCell.hpp|FMX.TMSGridOptions.hpp|FMX.TMSGridData.hpp|"
          "FMX.TMSCustomGrid.hpp|FMX.TMSLiveGrid.hpp"),
    Probe(Gate::IpGrid, "TwwDataGrid *" VEXA_VCL_GRID_POINTERS,                                   // 68
          "FMX.wwdatagrid.hpp|FMX.wwlayouts.hpp|FMX.wwBaseGrid.hpp"),
    Probe("TnxServerEngine *|TnxSession *|TnxDatabase *|TnxseAllEngines *|TnxSqlEngine *|TnxTable *|" // 69
          "TnxQuery *",
          "nxdb.hpp|nxsrSqlEngineBase.hpp|nxsqlEngine.hpp|nxseAutoComponent.hpp|nxllComponent.hpp|"
          "nxsdServerEngine.hpp|nxsrServerEngine.hpp"),
    ProbeVcl(Gate::XE3OrLater, "", "System.Rtti.hpp",                                              // 70
             "Fmx.Bind.Grid.hpp|Data.Bind.Grid.hpp|System.Bindings.Outputs.hpp|FMX.Dialogs.hpp|FMX.Grid.hpp|"
             "System.Rtti.hpp"),
    ProbeVcl(Gate::XE4OrLater, "", "Vcl.StdCtrls.hpp", "FMX.StdCtrls.hpp|FMX.Header.hpp"),         // 71
    ProbeVcl(Gate::XE5OrLater, "", "Vcl.Graphics.hpp", "FMX.Graphics.hpp"),                        // 72
    Probe(Gate::XE6OrLater, "", "Data.Bind.Controls.hpp"),                                         // 73
    Probe(Gate::DpfIos, "", uses::kDpfIosEntries),                                                 // 74
    Probe(Gate::DpfAndroid, "", uses::kDpfAndroidEntries),                                         // 75
    Probe(Gate::IclIos, "", uses::kIclIosEntries),                                                 // 76
    Probe(Gate::MclMac, "", uses::kMclMacEntries),                                                 // 77
};
// clang-format on

#undef VEXA_VCL_GRID_POINTERS

constexpr std::span<const ProbeRow> kCppProbeTable[] = {
    kRows1to10, uses::kSharedCallRows, kRow40, uses::kSharedUniqueRows, kRows60to77, uses::kClassUnitRows,
};

// Writes an include line for every unit of an entry.
class CppBlock final : public uses::EntrySink {
 public:
  explicit CppBlock(std::string& block) : block_(block) {}
  void Append(std::string_view entry) override {
    for (const auto& unit : uses::SplitItems(entry)) block_ += uses::IncludeLine(unit);
  }
  void AppendRaw(std::string_view text) override { block_ += text; }
  std::string Declaration(std::string_view cls) const override { return std::string(cls) + " *"; }

 private:
  std::string& block_;
};

bool IsBlockLine(const std::string& line) { return rtl::UpperAscii(line).find("#INCLUDE ") != std::string::npos; }

// What an include line names: the header between its angle brackets or
// quotes, and the opening one. Empty when the trimmed line does not begin
// with "#include".
struct Included {
  std::string name;
  char open = 0;
};

Included ParseInclude(const std::string& line) {
  const std::string t = rtl::Trim(line);
  if (!rtl::StartsWith(rtl::UpperAscii(t), "#INCLUDE")) return {};
  std::size_t i = 8;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i >= t.size() || (t[i] != '<' && t[i] != '"')) return {};
  const std::size_t end = t.find(t[i] == '<' ? '>' : '"', i + 1);
  if (end == std::string::npos) return {};
  return {t.substr(i + 1, end - i - 1), t[i]};
}

// The old block less its include lines of obsolete units; every other line
// of the block stays as written.
std::string DropObsoleteIncludes(const std::string& oldText, const UnitNameSet& obsolete) {
  std::string out;
  bool first = true;
  uses::ForEachCrLfLine(oldText, [&](std::size_t start, std::size_t end) {
    const std::string line = oldText.substr(start, end - start);
    std::string name = ParseInclude(line).name;
    if (rtl::EndsWith(rtl::UpperAscii(name), ".HPP")) name.resize(name.size() - 4);
    if (name.empty() || !obsolete.Contains(name)) {
      if (!first) out += kCrLf;
      out += line;
    }
    first = false;
  });
  return out;
}

}  // namespace

void UpdateIncludes_Cpp(EngineServices& services, const std::string& unitPath, bool dataModule, bool fmxInput) {
  const auto read = rtl::ReadLines(unitPath);
  if (!read) return;
  const ConversionContext& ctx = services.context;
  const bool fmx = ctx.K_VEXA_IDE_OUTPUT_FMX;
  const bool vcl = ctx.K_VEXA_IDE_OUTPUT_VCL;

  // The block: the first run of lines that hold "#include ".
  rtl::StringList lines = *read;
  constexpr std::size_t kNone = std::string::npos;
  std::size_t b = kNone, f = kNone;
  for (std::size_t p = 0; p < lines.size(); ++p) {
    if (b == kNone) {
      if (IsBlockLine(lines[p])) b = p;
    } else if (!IsBlockLine(lines[p])) {
      f = p;
      break;
    }
  }
  if (b == kNone) return;
  if (b == 0 || f == kNone) {
    rtl::WriteLines(unitPath, lines);
    return;
  }

  std::vector<std::string> quoted;
  for (std::size_t p = b; p < f; ++p)
    if (ParseInclude(lines[p]).open == '"') quoted.push_back(lines[p]);
  const uses::OldClause old = uses::TakeOldClause(lines, b, f);

  // Head: the base list, or with FMX output off the old block, less the
  // active obsolete units.
  const UnitNameSet obsolete = uses::ActiveObsoleteUnits(services.rules);
  std::string head;
  if (fmx) {
    const std::string candidate = StrTran(vcl ? kVclBaseList : kFmxBaseList, ";", "");
    const std::string items = StrTran_CASE_INSENS(StrTran_CASE_INSENS(candidate, "#include <", ""), ".hpp>", "");
    const uses::BaseUnits base = uses::LessObsolete(items, obsolete);
    std::string filtered;
    for (const auto& item : base.kept) filtered += uses::IncludeLine(item);
    head = base.dropped ? filtered : candidate;
  } else {
    head = DropObsoleteIncludes(old.text, obsolete);
  }

  // Headers of the custom component rules. The base list does not hold them
  // back: a repeated include line is harmless.
  const uses::ProbeText probes(*read);
  const auto pending = uses::CustomComponentUnits(services, UnitNameSet(), [&](const std::string& cls) {
    return probes.HoldsText(cls + " *") || probes.HoldsText(" : public " + cls);
  });
  std::string block = head;
  if (!pending.empty()) {
    block += kCrLf;
    for (const auto& unit : pending) block += uses::IncludeLine(unit);
  }

  if (fmx && !fmxInput) {
    CppBlock sink(block);
    uses::ApplyProbeRows(kCppProbeTable, uses::ProbeConditions(services, dataModule), probes, sink);
  }

  if (fmx) {
    // The project's own headers stay in use after an empty line.
    if (!quoted.empty()) {
      block += kCrLf;
      for (const auto& line : quoted) {
        block += line;
        block += kCrLf;
      }
    }
    uses::AppendOriginalClause(block, old.comment);
  }
  uses::WriteRebuilt(unitPath, lines, b - 1, b, std::move(block));
}

uses::ProbeTable uses::CppProbeTable() { return kCppProbeTable; }

}  // namespace vexa::engine
