// The Delphi uses-clause rebuild: the first uses clause of a converted unit
// becomes a base list for the output framework, less the user's obsolete
// units, plus the units of matching custom component rules, the units that
// the probe table finds a use for and the project's own units; each unit is
// named once.
#include <algorithm>

#include "uses_machinery.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/uses_clause.h"
#include "vexa/engine/uses_rebuild.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {
namespace {

using uses::ClauseUnitNames;
using uses::Gate;
using uses::kCrLf;
using uses::Probe;
using uses::ProbeRow;
using uses::ProbeVcl;
using uses::ScanClauses;
using uses::Unique;
using uses::UnitNameSet;

constexpr std::string_view kFmxBaseList =
    "  System.SysUtils,\r\n"
    "  System.Types,\r\n"
    "  System.UITypes,\r\n"
    "  System.Classes,\r\n"
    "  System.Variants,\r\n"
    "  System.IniFiles,\r\n"
    "  Data.DB,\r\n"
    "  FMX.Types,\r\n"
    "  FMX.Controls,\r\n"
    "  FMX.Forms,\r\n"
    "  FMX.Dialogs,\r\n"
    "  FMX.Objects,\r\n"
    "  FMX.Menus,\r\n"
    "  FMX.Grid,\r\n"
    "  FMX.ExtCtrls,\r\n"
    "  FMX.ListBox,\r\n"
    "  FMX.TreeView,\r\n"
    "  FMX.Memo,\r\n"
    "  FMX.TabControl,\r\n"
    "  FMX.Layouts,\r\n"
    "  FMX.Edit,\r\n"
    "  FMX.Platform,\r\n"
    "  FMX.Bind.DBEngExt,\r\n"
    "  FMX.Bind.Editors,\r\n"
    "  FMX.Bind.DBLinks,\r\n"
    "  FMX.Bind.Navigator,\r\n"
    "  Data.Bind.EngExt,\r\n"
    "  Data.Bind.Components,\r\n"
    "  Data.Bind.DBScope,\r\n"
    "  Data.Bind.DBLinks,\r\n"
    "  Datasnap.DBClient";

constexpr std::string_view kVclBaseList =
    "  Winapi.Windows, Winapi.Messages, System.SysUtils, System.Variants, System.Classes,\r\n"
    "  System.Types,\r\n"
    "  System.UITypes,\r\n"
    "  System.IniFiles,\r\n"
    "  Data.DB,\r\n"
    "  Vcl.Controls,\r\n"
    "  Vcl.Forms,\r\n"
    "  Vcl.Dialogs,\r\n"
    "  Vcl.Mask,\r\n"
    "  Vcl.Buttons,\r\n"
    "  Vcl.ExtCtrls,\r\n"
    "  Vcl.Menus,\r\n"
    "  Vcl.ComCtrls,\r\n"
    "  Vcl.DBCtrls;";

// The probe table. Rows 12 to 40 and 42 to 60 are shared with the C++ table
// (uses_machinery.h).
#define VEXA_FIREDAC_UNITS                                                                           \
  "FireDAC.Stan.Intf, FireDAC.Stan.Option, FireDAC.Stan.Error, FireDAC.UI.Intf, FireDAC.Phys.Intf, " \
  "FireDAC.Stan.Def, FireDAC.Phys,\n"                                                                \
  "FireDAC.Stan.Pool, FireDAC.Stan.Async, FireDAC.Stan.Param, FireDAC.DatS, FireDAC.DApt.Intf, "     \
  "FireDAC.Comp.Client,\n"                                                                           \
  "FireDAC.DApt, FireDAC.Phys.SQLiteVDataSet, FireDAC.Comp.DataSet,\n"                               \
  "FireDAC.Comp.UI,FireDAC.Phys.ODBCBase,"

// clang-format off
constexpr ProbeRow kRows1to11[] = {
    Probe(Gate::LibraryUnit, "", "_Vexa_FM_Lib"),                                             // 1
    Probe(": TDBISAMTable;|: TDBISAMQuery;|: TDBISAMDatabase;", "dbIsamtb"),                   // 2
    Probe(": TEDBTable;|: TEDBQuery;|: TEDBEngine;|: TEDBSession;|: TEDBDatabase;", "EdbComps"), // 3
    Probe(": TIBDatabase;|: TIBTable;|: TIBQuery;|: TIBStringField;",                          // 4
          "IB, IBDatabase, IBQuery, IBCustomDataSet, IBTable"),
    ProbeVcl(Gate::None, ": TFDConnection;|: TFDQuery;|: TFDTable;",                           // 5
             VEXA_FIREDAC_UNITS "FireDAC.VCLUI.Wait", VEXA_FIREDAC_UNITS "FireDAC.FMXUI.Wait"),
    Probe(": TFDPhysMySQLDriverLink;", "FireDAC.Phys.MySQL, FireDAC.Phys.MySQLDef"),            // 6
    Probe(": TFDPhysMSAccessDriverLink;", "FireDAC.Phys.MSAcc, FireDAC.Phys.MSAccDef"),         // 7
    Probe(": TSQLConnection;", "Data.SqlExpr"),                                                 // 8
    Probe("TJSONArray|TJSONValue|TJSONPair", "System.JSON"),                                    // 9
    Probe("TXMLDocument", "Xml.xmldom, Xml.XMLIntf, Xml.XMLDoc"),                               // 10
    Probe("TStopWatch", "System.Diagnostics"),                                                  // 11
};
// clang-format on
#undef VEXA_FIREDAC_UNITS

// clang-format off
constexpr ProbeRow kRow41[] = {
    Probe(": TIdHTTP;|: TidMessage;|: TIdSMTP;",
          "IdHttp, IdText,IdAttachment,  IdSMTP, IdMessage,IdAttachmentFile, IdIOHandler, IdIOHandlerSocket, "
          "IdIOHandlerStack, IdSSL, IdSSLOpenSSL"),
};
// clang-format on

// clang-format off
constexpr ProbeRow kRows61to73[] = {
    Unique("TIdHTTP", "IdBaseComponent|IdComponent|IdTCPConnection|IdTCPClient|IdHTTP"),               // 61
    Unique("TWorkMode", "IdComponent"),                                                                  // 62
    Unique("TRESTClient", "IPPeerClient|Data.Bind.ObjectScope|REST.Client"),                            // 63
    Unique("TRESTRequest", "Data.Bind.ObjectScope|REST.Client"),                                        // 64
    Unique("TRESTResponseDataSetAdapter", "REST.Response.Adapter"),                                     // 65
    Unique("TRESTResponse", "Data.Bind.ObjectScope|REST.Client"),                                       // 66
    Unique("TRESTRequestParameterOption", "REST.Types"),                                                // 67
    Unique("TCryptographicLibrary", "uTPLb_Codec|uTPLb_CryptographicLibrary|uTPLb_Constants"),          // 68
    Unique("TDictionary", "System.Generics.Collections|Generics.Defaults"),                             // 69
    Unique("Tfrm_OAuthWebForm", "REST.Authenticator.OAuth|REST.Authenticator.OAuth.WebForm.Win"),       // 70
    Unique("URIEncode(", "REST.Utils"),                                                                 // 71
    Unique("ContainsText(", "System.StrUtils"),                                                         // 72
    Unique("TJson.", "REST.Json"),                                                                      // 73
    uses::kFlushUnique,
};
// clang-format on

// Every VCL grid that the class map gives the grid class the user chose.
constexpr std::string_view kVclGridProbes =
    ": TDBGrid;|: TDBAdvGrid;|: TcxGrid;|: TXDBGrid;|: TAdvStringGrid;|: TMyDBGrid;|: TRzDBGrid;|: TbsSkinDBGrid;";

// clang-format off
constexpr ProbeRow kRows74to89[] = {
    ProbeVcl(Gate::None, ": TChart;|: TDBChart;",                                                        // 74
             "VclTee.TeeGDIPlus, VCLTee.DBChart, VCLTee.TeEngine, VCLTee.TeeProcs, VCLTee.Chart",
             "FMXTee.Chart,FMXTee.Procs,FMXTee.Engine,FMXTee.Series,FMXTee.RadioGroup"),
    Probe(Gate::VexaPack, ": TBitBtn;|: TSpeedButton;|: TPngBitBtn;|: TAdvGlowButton;|: TAdvSmoothButton;|"  // 75
          ": TMyPngBitBtn;",
          "Vexa.ImageButton, Vexa.ImageSpeedButton"),
    Probe(Gate::TmsGrid, kVclGridProbes,                                                                  // 76
          "FMX.TMSGridDataBinding, FMX.TMSBaseControl, FMX.TMSGridCell, FMX.TMSGridOptions, FMX.TMSGridData, "
          "FMX.TMSCustomGrid, FMX.TMSGrid"),
    Probe(Gate::TmsLiveGrid, kVclGridProbes,                                                              // 77
          "FMX.TMSBaseControl, FMX.TMSGridCell, FMX.TMSGridOptions, FMX.TMSGridData, FMX.TMSCustomGrid, "
          "FMX.TMSLiveGrid"),
    Probe(Gate::IpGrid, kVclGridProbes, "fmx.wwdatagrid, fmx.wwlayouts, FMX.wwBaseGrid"),                // 78
    Probe(": TnxServerEngine;|: TnxSession;|: TnxDatabase;|: TnxseAllEngines;|: TnxSqlEngine;|: TnxTable;|"  // 79
          ": TnxQuery;",
          "nxdb,nxsrSqlEngineBase,nxsqlEngine,nxseAutoComponent,nxllComponent,nxsdServerEngine,nxsrServerEngine"),
    ProbeVcl(Gate::XE3OrLater, "", "System.Rtti",                                                        // 80
             "Fmx.Bind.Grid,\nSystem.Rtti,\nSystem.Bindings.Outputs,\nData.Bind.Grid"),
    ProbeVcl(Gate::None, ": TActionList;", "System.Actions,\nVcl.ActnList", "System.Actions,\nFMX.ActnList"), // 81
    ProbeVcl(Gate::XE4OrLater, "", "Vcl.StdCtrls", "Fmx.StdCtrls,\nFMX.Header"),                        // 82
    ProbeVcl(Gate::XE5OrLater, "", "Vcl.Graphics", "FMX.Graphics"),                                     // 83
    Probe("tRegistry.Create;|HKEY_LOCAL_MACHINE", "Winapi.Windows|System.Win.Registry"),                // 84
    // FMX grid units have no place in VCL output, so the row is closed to it.
    {.gate = Gate::VclOff,                                                                                // 85
     .probes = "TDBGrid|TcxGrid|TStringGrid|TAdvStringGrid|TDBAdvGrid|TXDBGrid|TMyDBGrid|TRzDBGrid|TbsSkinDBGrid",
     .entries = "Data.Bind.Controls|FMX.Grid.Style|FMX.ScrollBox|FMX.Controls.Presentation",
     .altGate = Gate::TmsGrid,
     .altProbes = kVclGridProbes},
    Probe(Gate::DpfIos, "", uses::kDpfIosEntries),                                                      // 86
    Probe(Gate::DpfAndroid, "", uses::kDpfAndroidEntries),                                              // 87
    Probe(Gate::IclIos, "", uses::kIclIosEntries),                                                      // 88
    Probe(Gate::MclMac, "", uses::kMclMacEntries),                                                      // 89
};
// clang-format on

constexpr std::span<const ProbeRow> kDelphiProbeTable[] = {
    kRows1to11, uses::kSharedCallRows, kRow41, uses::kSharedUniqueRows, kRows61to73, kRows74to89, uses::kClassUnitRows,
};

bool IsClauseSeparator(char c) { return c == ',' || static_cast<unsigned char>(c) <= 32; }

// The entry without the units the clause names already (and without repeats
// inside it). Where units drop out, the separator kept between two survivors
// is the one that broke the line, if any did, so the layout stays.
std::string FilterEntry(std::string_view text, UnitNameSet& named) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsClauseSeparator(text[i])) ++i;
  const std::string_view lead = text.substr(0, i);
  std::vector<std::string_view> items, seps;
  while (i < n) {
    std::size_t start = i;
    while (i < n && !IsClauseSeparator(text[i])) ++i;
    items.push_back(text.substr(start, i - start));
    start = i;
    while (i < n && IsClauseSeparator(text[i])) ++i;
    seps.push_back(text.substr(start, i - start));
  }
  std::vector<bool> keep;
  bool all = true;
  for (auto item : items) {
    keep.push_back(named.Add(item));
    all = all && keep.back();
  }
  if (all) return std::string(text);

  std::string out(lead);
  std::size_t prev = items.size();
  for (std::size_t j = 0; j < items.size(); ++j) {
    if (!keep[j]) continue;
    if (prev != items.size()) {
      std::string_view sep = seps[prev];
      for (std::size_t k = prev; k < j; ++k)
        if (seps[k].find('\n') != std::string_view::npos) sep = seps[k];
      out += sep;
    }
    out += items[j];
    prev = j;
  }
  if (prev == items.size()) return {};
  if (prev + 1 == items.size()) out += seps.back();
  return out;
}

// Appends entries to the clause, each unit once.
class DelphiClause final : public uses::EntrySink {
 public:
  DelphiClause(std::string& clause, UnitNameSet& named) : clause_(clause), named_(named) {}
  void Append(std::string_view entry) override {
    std::string text = FilterEntry(StrTran(entry, "\n", "\r\n  "), named_);
    if (text.empty()) return;
    clause_ += ",\r\n  ";
    clause_ += text;
  }
  void AppendRaw(std::string_view text) override { clause_ += text; }
  std::string Declaration(std::string_view cls) const override { return ": " + std::string(cls) + ";"; }

 private:
  std::string& clause_;
  UnitNameSet& named_;
};

// The old clause less its obsolete units, cut out where they stand with one
// comma each, so that comments and directives of the clause stay intact. A
// line left blank by a cut goes.
std::string CutObsoleteUnits(const std::string& text, const UnitNameSet& obsolete) {
  const auto members = ScanClauses(text);
  // A member and the next stand in one list when a comma parts them.
  auto commaAfter = [&](std::size_t k) { return members[k].sep != std::string::npos && text[members[k].sep] == ','; };
  std::vector<bool> cut(members.size(), false);
  for (std::size_t k = 0; k < members.size(); ++k) {
    const auto& m = members[k];
    if (m.nameStart != std::string::npos && obsolete.Contains(text.substr(m.nameStart, m.nameEnd - m.nameStart)))
      cut[k] = true;
  }
  if (std::find(cut.begin(), cut.end(), true) == cut.end()) return text;

  std::vector<bool> gone(text.size(), false);
  auto drop = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < text.size(); ++k) gone[k] = true;
  };
  auto isSpace = [&](std::size_t k) { return static_cast<unsigned char>(text[k]) <= 32; };
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (!cut[k]) continue;
    const auto& m = members[k];
    drop(m.nameStart, m.codeEnd);
    bool keptAfter = false;
    for (std::size_t j = k + 1; j < members.size() && commaAfter(j - 1); ++j)
      keptAfter = keptAfter || (!cut[j] && members[j].nameStart != std::string::npos);
    if (keptAfter) {
      if (commaAfter(k)) {
        std::size_t e = m.sep + 1;
        while (e < text.size() && (text[e] == ' ' || text[e] == '\t')) ++e;
        drop(m.sep, e);
      }
    } else if (k > 0 && commaAfter(k - 1)) {
      const std::size_t comma = members[k - 1].sep;
      std::size_t e = comma + 1;
      while (e < m.nameStart && isSpace(e)) ++e;
      drop(comma, e);
      std::size_t s = m.nameStart;
      while (s > e && isSpace(s - 1)) --s;
      drop(s, m.nameStart);
    }
  }

  std::string out;
  bool first = true;
  uses::ForEachCrLfLine(text, [&](std::size_t lineStart, std::size_t lineEnd) {
    std::string kept;
    bool touched = false;
    for (std::size_t k = lineStart; k < lineEnd; ++k) {
      if (gone[k])
        touched = true;
      else
        kept += text[k];
    }
    const bool breakGone = !first && gone[lineStart - 2];
    if (!(touched && rtl::Trim(kept).empty())) {
      if (!first && !breakGone) out += kCrLf;
      out += kept;
    }
    first = false;
  });
  return out;
}

// Where the lists of a clause text end: the position of each one's ";".
std::vector<std::size_t> ListEnds(const std::string& text) {
  std::vector<std::size_t> ends;
  for (const auto& m : ScanClauses(text))
    if (m.sep != std::string::npos && text[m.sep] == ';') ends.push_back(m.sep);
  return ends;
}

// A project unit of the old clause: its name and the text that names it in
// the new clause, with its "in 'file'" part when it has one.
struct ProjectUnit {
  std::string name;
  std::string entry;
  bool namesFile = false;
};

// The project's own units among the members of the old clause (of all its
// lists, when each branch of a conditional holds one), sorted: those
// with a ".pas", ".cpp" or ".h" file in the source folder, and those that name
// their file.
std::vector<ProjectUnit> ProjectUnits(EngineServices& services, const std::string& oldText) {
  std::vector<ProjectUnit> members;
  for (const auto& m : ScanClauses(oldText)) {
    if (m.nameStart == std::string::npos) continue;
    ProjectUnit unit;
    unit.name = unit.entry = oldText.substr(m.nameStart, m.nameEnd - m.nameStart);
    unit.namesFile = m.inFileStart != std::string::npos;
    if (unit.namesFile) unit.entry += " in " + oldText.substr(m.inFileStart, m.inFileEnd - m.inFileStart);
    members.push_back(std::move(unit));
  }
  std::stable_sort(members.begin(), members.end(),
                   [](const ProjectUnit& a, const ProjectUnit& b) { return uses::UnitNameLess(a.name, b.name); });

  const std::string folder = rtl::NormalizePath(rtl::Trim(services.options.Text("ediDir_Partenza")));
  const std::string base = folder.empty() ? std::string() : Add_Backslash(folder);
  std::vector<ProjectUnit> units;
  for (auto& unit : members) {
    bool own = unit.namesFile;
    // A unit name never holds a separator; nothing outside the folder is probed.
    if (!own && !base.empty() && unit.name.find_first_of("/\\") == std::string::npos) {
      const std::string path = base + unit.name;
      own = rtl::FindFileIgnoreCase(path + ".pas") || rtl::FindFileIgnoreCase(path + ".cpp") ||
            rtl::FindFileIgnoreCase(path + ".h");
    }
    if (own) units.push_back(std::move(unit));
  }
  return units;
}

}  // namespace

void UpdateUses_Delphi(EngineServices& services, const std::string& unitPath, bool dataModule, bool fmxInput) {
  const auto read = rtl::ReadLines(unitPath);
  if (!read) return;
  const ConversionContext& ctx = services.context;
  const bool fmx = ctx.K_VEXA_IDE_OUTPUT_FMX;
  const bool vcl = ctx.K_VEXA_IDE_OUTPUT_VCL;

  // The clause runs from the first uses keyword of the unit's code to the
  // first ";" of code after it.
  auto layout = uses::LocateUsesClause(*read);
  if (!layout) return;
  if (layout->uncut) {
    // Taking part of a conditional would leave its directives unpaired, and
    // a second clause beside the old one names units twice.
    services.log.Log_LineIndented("Uses clause left as it was, its conditional directives cut across it : " +
                                  rtl::PrintableName(unitPath));
    return;
  }
  rtl::StringList& lines = layout->lines;
  const std::size_t u = layout->keyword, e = layout->end;
  // The old clause is the new one and brings its keywords.
  if (!fmx && layout->ownKeywords) lines[u].clear();
  if (e == std::string::npos) {
    rtl::WriteLines(unitPath, lines);
    return;
  }

  // The old clause, kept as text and as comment lines.
  const uses::OldClause old = uses::TakeOldClause(lines, u + 1, e + 1);

  // Head: the base list, or with FMX output off the old clause, less the
  // active obsolete units.
  const UnitNameSet obsolete = uses::ActiveObsoleteUnits(services.rules);
  UnitNameSet named;
  std::string head;
  if (fmx) {
    const std::string candidate = StrTran(vcl ? kVclBaseList : kFmxBaseList, ";", "");
    const uses::BaseUnits base = uses::LessObsolete(candidate, obsolete);
    std::string filtered;
    for (const auto& item : base.kept) {
      named.Add(item);
      filtered += ",\r\n  " + item;
    }
    if (!filtered.empty()) filtered = "  " + rtl::Trim(filtered.substr(1));
    head = base.dropped ? filtered + "," : candidate;
  } else {
    head = CutObsoleteUnits(old.text, obsolete);
    for (const auto& name : ClauseUnitNames(head)) named.Add(name);
  }

  // Units of the custom component rules, five a line.
  const uses::ProbeText probes(*read);
  const auto pending = uses::CustomComponentUnits(services, named, [&](const std::string& cls) {
    return probes.Holds(": " + cls + ";") || probes.Holds(" = class(" + cls + ")");
  });
  std::string customText;
  for (std::size_t k = 0; k < pending.size(); ++k) {
    named.Add(pending[k]);
    if (k >= 5 && k % 5 == 0) customText += "\r\n  ";
    customText += rtl::Trim(pending[k]) + ",";
  }
  customText = rtl::Trim(customText);
  if (rtl::EndsWith(customText, ",")) customText.pop_back();

  std::string clause;
  const std::vector<std::size_t> ends = fmx ? std::vector<std::size_t>() : ListEnds(head);
  if (!customText.empty() && !ends.empty()) {
    // The user's clause: the units go in before its ";" (before that of each
    // list, one a branch), so that what follows it (a comment) and any ";"
    // inside its comments stay as written.
    clause = head;
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) clause.insert(*end, ",\r\n  " + customText);
  } else if (!customText.empty()) {
    if (!rtl::EndsWith(head, ",")) head += ",";
    clause = StrTran(head + "\r\n  " + customText, ";", ",");
    clause = StrTran(clause, ",,", ",");
    clause = StrTran(clause, ",\r\n  ,", ",\r\n  ");
  } else {
    if (rtl::EndsWith(head, ",")) head.pop_back();
    clause = head;
  }

  if (fmx && !fmxInput) {
    DelphiClause sink(clause, named);
    uses::ApplyProbeRows(kDelphiProbeTable, uses::ProbeConditions(services, dataModule), probes, sink);
  }

  // The project's units close the clause after an empty line.
  std::string projectText;
  if (fmx) {
    for (const auto& unit : ProjectUnits(services, old.text))
      if (named.Add(unit.name)) projectText += "  " + unit.entry + ",\r\n";
  }
  if (!projectText.empty()) {
    projectText = std::string(kCrLf) + projectText;
    if (rtl::EndsWith(projectText, "\n")) projectText.pop_back();
    if (rtl::EndsWith(projectText, "\r")) projectText.pop_back();
    if (rtl::EndsWith(projectText, ",")) projectText.pop_back();
    projectText += ";";
    clause += ",\r\n" + projectText + "\r\n\r\n";
  } else if (fmx ? !rtl::EndsWith(rtl::Trim(head), ";") : ListEnds(clause).empty()) {
    clause += ";";
  }

  if (fmx) uses::AppendOriginalClause(clause, old.comment);
  uses::WriteRebuilt(unitPath, lines, u, u + 1, std::move(clause));
}

uses::ProbeTable uses::DelphiProbeTable() { return kDelphiProbeTable; }

}  // namespace vexa::engine
