// What the Delphi uses-clause rebuild and the C++ include rebuild share: the
// item split, the unit-name sets, the probe text, the include line, the
// custom component units and the probe-row interpreter with the rows that
// both tables hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "vexa/engine/services.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine::uses {

inline constexpr std::string_view kCrLf = "\r\n";

// Splits at commas and at runs of characters of code 32 and below; an item
// that begins with a double quote runs to the matching quote (a doubled
// quote inside stands for one) and loses its quotes. Empty items are left
// out, as every user of the split ignores them.
std::vector<std::string> SplitItems(std::string_view text);

// The order of a case-insensitive locale sort: punctuation before digits
// before letters, letters compared ignoring case.
bool UnitNameLess(std::string_view a, std::string_view b);

// Unit names compared ignoring case (locale folding).
class UnitNameSet {
 public:
  bool Contains(std::string_view name) const;
  // False when the set held the name already.
  bool Add(std::string_view name);
  bool Empty() const { return names_.empty(); }

 private:
  std::unordered_set<std::string> names_;
};

// The unit file as it stood when the rebuild began. Every probe is tested
// against these lines, read once: the file does not change while the probes
// run and no probe spans two lines.
class ProbeText {
 public:
  explicit ProbeText(const rtl::StringList& lines);
  // Some line contains the text, exact. An empty text is never held.
  bool Holds(std::string_view text) const;
  // The same with both sides upper-cased (a-z).
  bool HoldsText(std::string_view text) const;

 private:
  rtl::StringList lines_;
  rtl::StringList upper_;
};

// "#include <name>" and CR LF; a bare unit name gets ".hpp", so that every
// include line names a header.
std::string IncludeLine(std::string_view name);

// The active rows of the obsolete-unit table.
UnitNameSet ActiveObsoleteUnits(RuleTables& rules);

// Units of the active custom component rows that `declares` says the unit
// uses, in table order, each once; a unit already in `present` is left out.
// Nothing when the box "cbCustomConversion_Attiva" is unchecked.
template <typename Declares>
std::vector<std::string> CustomComponentUnits(EngineServices& services, const UnitNameSet& present, Declares declares) {
  std::vector<std::string> pending;
  if (!services.options.Checked("cbCustomConversion_Attiva")) return pending;
  UnitNameSet seen;
  services.rules.WalkCustomComponents([&](const CustomComponentRow& row) {
    // A row without a class names no object of the unit.
    if (!row.active || row.fmxComponentUnit.empty() || row.vclComponent.empty()) return;
    if (!declares(row.vclComponent)) return;
    for (auto& unit : SplitItems(row.fmxComponentUnit))
      if (!present.Contains(unit) && seen.Add(unit)) pending.push_back(std::move(unit));
  });
  return pending;
}

// ---- The rebuilt clause or block ------------------------------------------

// The old clause or block: its lines as text and as comment lines ("//** "
// before each), a CR LF before every line of both.
struct OldClause {
  std::string text;
  std::string comment;
};
// Takes the lines from `first` up to `end` (not included) out of `lines`,
// leaving them empty.
OldClause TakeOldClause(rtl::StringList& lines, std::size_t first, std::size_t end);

// Visits the lines of an old clause or block, split at CR LF, as the
// positions of their first character and of their end.
template <typename Visit>
void ForEachCrLfLine(std::string_view text, Visit visit) {
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(kCrLf, start);
    if (end == std::string_view::npos) end = text.size();
    visit(start, end);
    if (end == text.size()) return;
    start = end + 2;
  }
}

// The units of a base list less the obsolete ones, in list order;
// `dropped` tells whether one was left out.
struct BaseUnits {
  std::vector<std::string> kept;
  bool dropped = false;
};
BaseUnits LessObsolete(std::string_view baseList, const UnitNameSet& obsolete);

// What closes the new text with FMX output: the label and the old clause or
// block as comment lines.
void AppendOriginalClause(std::string& text, std::string_view comment);

// Writes the unit with the banner and an empty line put in before line
// `bannerAt` and the new text in place of line `first` (not before
// `bannerAt`), both line numbers of `lines` as it is passed.
void WriteRebuilt(const std::string& unitPath, rtl::StringList& lines, std::size_t bannerAt, std::size_t first,
                  std::string text);

// ---- Probe rows -----------------------------------------------------------

// When a row may fire at all.
enum class Gate : std::uint8_t {
  None,
  LibraryUnit,  // the library unit is written (LibraryUnitWritten)
  VclOff,
  VexaPack,     // cbUseVexaPackComponents
  TmsGrid,      // VCL output off and rbConv_Grid_TTMSFMXGrid
  TmsLiveGrid,  // VCL output off and rbConv_Grid_TTMSFMXLiveGrid
  IpGrid,       // VCL output off and rbConv_Grid_IP_WWWDATAGRID
  XE3OrLater,
  XE4OrLater,
  XE5OrLater,
  XE6OrLater,
  FmxXE8OrLater,  // VCL output off and the target XE8 or later
  DpfIos,         // the native flag on and not a data module
  DpfAndroid,
  IclIos,
  MclMac,
};

enum class RowKind : std::uint8_t {
  Append,       // each entry goes into the clause
  Unique,       // each unit goes into the unique list, once
  FlushUnique,  // the unique list goes into the clause, one entry a unit
  Raw,          // the text goes into the clause as it is
  Declared,     // as Append; the probes are classes, held when the unit declares an object of one
};

// One row of a probe table. Texts are lists with "|" between their members;
// "\n" inside a Delphi entry starts a further line of that entry.
struct ProbeRow {
  RowKind kind = RowKind::Append;
  Gate gate = Gate::None;
  std::string_view probes;  // any one held fires the row; none: the gate alone
  std::string_view entries;
  std::string_view vclEntries;  // when set, used instead with VCL output on
  // A second way to fire: this gate open and one of these probes held.
  Gate altGate = Gate::None;
  std::string_view altProbes;
  bool unlessPreviousFired = false;  // tested only when the row before did not fire
};

constexpr ProbeRow Probe(std::string_view probes, std::string_view entries) {
  return {.probes = probes, .entries = entries};
}
constexpr ProbeRow Probe(Gate gate, std::string_view probes, std::string_view entries) {
  return {.gate = gate, .probes = probes, .entries = entries};
}
// A row with a VCL variant: `vcl` with VCL output on, `other` with it off.
constexpr ProbeRow ProbeVcl(Gate gate, std::string_view probes, std::string_view vcl, std::string_view other) {
  return {.gate = gate, .probes = probes, .entries = other, .vclEntries = vcl};
}
constexpr ProbeRow Unique(std::string_view probes, std::string_view units) {
  return {.kind = RowKind::Unique, .probes = probes, .entries = units};
}
inline constexpr ProbeRow kFlushUnique = {.kind = RowKind::FlushUnique};

using ProbeTable = std::span<const std::span<const ProbeRow>>;

// The two probe tables, for their own checks.
ProbeTable DelphiProbeTable();
ProbeTable CppProbeTable();

// The gates as they stand for one call.
class ProbeConditions {
 public:
  ProbeConditions(EngineServices& services, bool dataModule);
  bool Open(Gate gate) const;
  bool vcl() const { return vcl_; }

 private:
  bool open_[static_cast<int>(Gate::MclMac) + 1] = {};
  bool vcl_ = false;
};

// Receives what the fired rows add.
class EntrySink {
 public:
  virtual ~EntrySink() = default;
  virtual void Append(std::string_view entry) = 0;
  virtual void AppendRaw(std::string_view text) = 0;
  // How the unit declares an object of the class (": TX;", "TX *").
  virtual std::string Declaration(std::string_view cls) const = 0;
};

// Applies the rows of `table` in order.
void ApplyProbeRows(ProbeTable table, const ProbeConditions& conditions, const ProbeText& text, EntrySink& sink);

// Rows 12 to 40 of the Delphi table; the C++ table holds them as its rows 11
// to 39.
// clang-format off
inline constexpr ProbeRow kSharedCallRows[] = {
    Probe("TFile.", "System.IOUtils"),                                  // 12
    Probe("TDirectory.", "System.IOUtils"),                             // 13
    Probe("DecodeDateTime(", "System.DateUtils"),                       // 14
    Probe("Power(", "Math"),                                            // 15
    Probe("EncodeBase64(", "Soap.EncdDecd"),                            // 16
    Probe("IsLetter(", "Character"),                                    // 17
    Probe("TRuvoEncryption", "Encryp"),                                 // 18
    Probe("TMyExeInfo", "MyExeInfo"),                                   // 19
    Probe("TDBXPropertyNames|TDBXReader", "Data.DBXCommon"),            // 20
    Probe("TZCompressionStream", "ZLib"),                               // 21
    Probe("GetKeyState", "Winapi.Windows"),                             // 22
    Probe("ShellExecute(", "Winapi.ShellAPI"),                          // 23
    Probe("TDSServerModule", "Datasnap.DSProviderDataModuleAdapter"),   // 24
    Probe("TIdTCPConnection", "IdTCPConnection"),                       // 25
    Probe("TDSTCPConnectEventObject", "Datasnap.DSTCPServerTransport"), // 26
    Probe("TDSAuthenticationManager", "Datasnap.DSAuth"),               // 27
    Probe("TRTLCriticalSection", "Winapi.Windows"),                     // 28
    Probe("TDSServer", "Datasnap.DSCommonServer, Datasnap.DSServer"),   // 29
    Probe("TDSHTTPService", "IPPeerServer, Datasnap.DSHTTP"),           // 30
    Probe("TDSTCPServerTransport", "Datasnap.DSTCPServerTransport"),    // 31
    Probe("TDSSessionManager", "Datasnap.DSSession"),                   // 32
    Probe("CBRType", "Data.DBCommonTypes"),                             // 33
    Probe("TObjectDictionary", "System.Generics.Collections"),          // 34
    Probe("TJSONMarshal", "Data.DBXJSONReflect"),                       // 35
    Probe("TDBXCallback", "Data.DBXJSON"),                              // 36
    Probe("TFDJSONDataSets", "Data.FireDACJSONReflect"),                // 37
    Probe("TTransportFilterCollection", "DBXTransport"),                // 38
    Probe("TDBXParamsReader", "DBXDBReaders"),                          // 39
    Probe("TDataSetProvider", "Datasnap.Provider"),                     // 40
};
// clang-format on

// Rows 42 to 60 of the Delphi table (rows 41 to 59 of the C++ table): the
// critical-section row and the MySQL rows that fill the unique list.
// clang-format off
inline constexpr ProbeRow kSharedUniqueRows[] = {
    Probe("TcriticalSection", "System.SyncObjs"),                                  // 42
    Unique("TMyConnection", "DBAccess|MyAccess"),                                  // 43
    Unique("TMyQuery", "MemDS|DBAccess|MyAccess"),                                 // 44
    Unique("TMyTable", "MemDS|DBAccess|MyAccess"),                                 // 45
    Unique("TMyStoredProc", "MemDS|DBAccess|MyAccess"),                            // 46
    Unique("TMyCommand", "DBAccess|MyAccess"),                                     // 47
    Unique("TMyScript", "DAScript|MyScript"),                                      // 48
    Unique("TMyUpdateSQL", "DBAccess|MyAccess"),                                   // 49
    Unique("TMyDataSource", "DBAccess|MyAccess"),                                  // 50
    Unique("TMyLoader", "DALoader|MyLoader"),                                      // 51
    Unique("TMyDump", "DADump|MyDump"),                                            // 52
    Unique("TMyBackup", "MyBackup"),                                               // 53
    Unique("TMyServerControl", "Data.DB|MemDS|DBAccess|MyAccess|MyServerControl"), // 54
    Unique("TMyEmbConnection", "Data.DB|DBAccess|MyAccess|MyEmbConnection"),       // 55
    Unique("TMyMetaData", "Data.DB|MemDS|DBAccess|MyAccess"),                      // 56
    Unique("TMyEncryptor", "CREncryption|MyAccess"),                               // 57
    Unique("TMyConnectDialogFmx", "DBAccess|MyDacFmx"),                            // 58
    {.kind = RowKind::Unique,                                                      // 59
     .probes = "TMyConnectDialog",
     .entries = "DBAccess|MyDacFmx",
     .vclEntries = "DBAccess|MyDacVcl",
     .unlessPreviousFired = true},
    Unique("TMySQLMonitor", "DASQLMonitor|MyDacMonitor|MySQLMonitor"),             // 60
};
// clang-format on

// The units of FireMonkey classes that the class map gives objects of VCL
// classes the unit declares and that neither a base list nor another row
// brings: date and time edits, calendars, spin boxes, image lists. Last in
// both tables.
// clang-format off
inline constexpr ProbeRow kClassUnitRows[] = {
    {.kind = RowKind::Declared, .gate = Gate::VclOff, .probes = "TDateTimePicker", .entries = "FMX.DateTimeCtrls"},
    {.kind = RowKind::Declared, .gate = Gate::VclOff,
     .probes = "TAdvDateTimePicker|TAdvDBDateTimePicker|TwwDBDataTimePicker|TwwDBDateTimePicker|TbsSkinDateEdit",
     .entries = "FMX.CalendarEdit"},
    {.kind = RowKind::Declared, .gate = Gate::VclOff, .probes = "TMonthCalendar", .entries = "FMX.Calendar"},
    {.kind = RowKind::Declared, .gate = Gate::FmxXE8OrLater, .probes = "TSpinEdit", .entries = "FMX.SpinBox"},
    {.kind = RowKind::Declared, .gate = Gate::FmxXE8OrLater, .probes = "TImageList|TPngImageList|TPNGImageList",
     .entries = "FMX.ImgList"},
};
// clang-format on

// The entries of the native-target rows (Delphi rows 86 to 89), one entry a
// member; the C++ table writes an include line for each unit of them. Every
// native class the native maps write has its unit here.
inline constexpr std::string_view kDpfIosEntries =
    "DPF.iOS.UIView,DPF.iOS.UIViewController,DPF.iOS.UITabBarController,DPF.iOS.UITabBarController.DesignTime,"
    "DPF.iOS.ABPeoplePicker,DPF.iOS.EKCalendar"
    "|DPF.iOS.HTTP,DPF.iOS.MFMailCompose,DPF.iOS.MFMessageCompose,DPF.iOS.MKMapView,"
    "DPF.iOS.MPMoviePlayerViewController,DPF.iOS.MPVolume"
    "|DPF.iOS.BaseControl,DPF.iOS.CheckBox,DPF.iOS.UIComboBox,DPF.iOS.UIDateTimeComboBox"
    "|DPF.iOS.UIImageView,DPF.iOS.UIButton,DPF.iOS.UILabel,DPF.iOS.UIPageControl,DPF.iOS.UIScrollView,"
    "DPF.iOS.UISegmentedControl,DPF.iOS.UISlider"
    "|DPF.iOS.UIStepper,DPF.iOS.UISwitch,DPF.iOS.UITableView,DPF.iOS.UITextField,DPF.iOS.UITextView,"
    "DPF.iOS.UIToolbar,DPF.iOS.UIWebView"
    "|DPF.iOS.UINavigationController,DPF.iOS.UINavigationController.DesignTime,DPF.iOS.UIPickerView,"
    "DPF.iOS.UIAlertView,DPF.iOS.UIDatePicker"
    "|DPF.iOS.UIPageViewController,DPF.iOS.UIActionSheet,DPF.iOS.UIImagePickerController,"
    "DPF.iOS.UIActivityViewController,DPF.iOS.SLComposeViewController"
    "|DPF.iOS.AVPlayer,DPF.iOS.UIProgressView,DPF.iOS.NSOperationQueue,DPF.iOS.UIActivityIndicatorView,"
    "DPF.iOS.UIPopoverController,DPF.iOS.QLPreviewController"
    "|DPF.iOS.NSTimer";

inline constexpr std::string_view kDpfAndroidEntries =
    "DPF.Android.JWebView, DPF.Android.JTextSwitcher, DPF.Android.JTabHost"
    "|DPF.Android.JScrollView, DPF.Android.JRadioButton, DPF.Android.JProgressBar"
    "|DPF.Android.JListView, DPF.Android.JImageView, DPF.Android.JCheckBox"
    "|DPF.Android.JButton, DPF.Android.JEditText, DPF.Android.JTextView"
    "|DPF.Android.BaseControl, DPF.Android.JRelativeLayout";

inline constexpr std::string_view kIclIosEntries =
    "FMX.TMSNativeUIBaseControl, FMX.TMSNativeUIImageView"
    "|FMX.TMSNativeUILabel,       FMX.TMSNativeUIButton"
    "|FMX.TMSNativeUIPageViewController, FMX.TMSNativeUIWebView"
    "|FMX.TMSNativeUIView,        FMX.TMSNativeFMXWrapper"
    "|FMX.TMSNativeUITextField,   FMX.TMSNativeUIProgressView"
    "|FMX.TMSNativeUITextView,    FMX.TMSNativeUIToolBar"
    "|FMX.TMSNativeUITableView,   FMX.TMSNativeUISwitch, FMX.TMSNativeUISlider"
    "|FMX.TMSNativeUIDatePicker";

inline constexpr std::string_view kMclMacEntries =
    "FMX.TMSNativeNSBaseControl,       FMX.TMSNativeNSButton"
    "|FMX.TMSNativeNSRadioButton,       FMX.TMSNativeNSComboBox"
    "|FMX.TMSNativeNSToolBar,           FMX.TMSNativeNSTextView"
    "|FMX.TMSNativeNSTableView,         FMX.TMSNativeNSSlider"
    "|FMX.TMSNativeNSProgressIndicator, FMX.TMSNativeNSTextField"
    "|FMX.TMSNativeNSLabel,             FMX.TMSNativeNSImageView"
    "|FMX.TMSNativeNSDatePicker,        FMX.TMSNativeWebView"
    "|FMX.TMSNativeNSCheckBox";

}  // namespace vexa::engine::uses
