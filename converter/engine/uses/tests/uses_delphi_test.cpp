// The Delphi uses-clause rebuild: finding the clause, the base list, custom and project units, and the gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "uses_test_support.h"
#include "vexa/engine/uses_rebuild.h"

namespace vexa::engine {
namespace {

using testing::ClauseUnits;
using testing::CrLf;
using testing::Has;
using testing::LinesOf;
using testing::Setting;
using vexa::testing::ReadFile;

constexpr int kFmxBaseCount = 31;

// The clause of `text` rebuilt with the setting's options and no probe rows
// unless asked for.
std::vector<std::string> Rebuild(Setting& s, const std::string& text, bool probes = false, bool dataModule = false) {
  const auto path = s.Unit("Unit1.pas", text);
  UpdateUses_Delphi(s.services, path, dataModule, !probes);
  return LinesOf(path);
}

std::size_t IndexOf(const std::vector<std::string>& lines, std::string_view line) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  return lines.size();
}

TEST(UsesDelphi, RebuildsTheClauseBelowTheBannerAndKeepsTheOldOneAsComments) {
  Setting s;
  const auto out = Rebuild(s, "unit Unit1;\ninterface\nuses\n  Windows, Messages, SysUtils;\ntype\nend.\n");
  std::vector<std::string> expected = {"unit Unit1;", "interface", "//** Converted with Vexa 650", "", "", "", "uses"};
  const auto units = ClauseUnits(out);
  ASSERT_EQ(units.size(), kFmxBaseCount);
  EXPECT_EQ(units.front(), "System.SysUtils");
  EXPECT_EQ(out[7], "  System.SysUtils,");
  EXPECT_EQ(out[7 + kFmxBaseCount - 1], "  Datasnap.DBClient;");
  expected.insert(expected.end(), out.begin() + 7, out.begin() + 7 + kFmxBaseCount);
  for (const char* line :
       {"", "//**   Original VCL Uses section : ", "", "", "//**   Windows, Messages, SysUtils;", "type", "end."})
    expected.emplace_back(line);
  EXPECT_EQ(out, expected);
}

TEST(UsesDelphi, AClauseBegunOnTheUsesLineStandsOnItsOwnLineAsWritten) {
  Setting s;
  const auto out = Rebuild(s, "interface\nuses Windows, Messages;\ntype\n");
  EXPECT_EQ(out[5], "Uses");
  EXPECT_EQ(out[6], "  System.SysUtils,");
  EXPECT_TRUE(Has(out, "//** Windows, Messages;"));
  EXPECT_EQ(out.back(), "type");
}

// A clause longer than a thousand characters keeps all of its units.
TEST(UsesDelphi, AOneLineClauseIsTakenWhole) {
  Setting s;
  std::string clause;
  for (int i = 0; i < 150; ++i) clause += "Unit" + std::to_string(i) + ", ";
  clause += "LastUnit;";
  const auto out = Rebuild(s, "uses " + clause + "\n");
  EXPECT_TRUE(Has(out, "//** " + clause));
}

// The uses line is that of the first uses keyword, in any case; the keyword
// alone with blanks or tabs around it keeps its line as written. A later
// clause stays as it is.
TEST(UsesDelphi, TakesTheLineOfTheFirstUsesKeyword) {
  struct Case {
    const char* name;
    std::string text;
    std::string keyword;  // the uses line as written; empty: the file must stay byte for byte
    std::string comment;  // the old clause's comment line
  } cases[] = {
      {"indented uses alone", "interface\n  uses\n  Windows;\nimplementation\nuses Unit3;\n", "  uses",
       "//**   Windows;"},
      {"trailing blank", "interface\nuses \n  Windows;\nimplementation\nuses Unit3;\n", "uses ", "//**   Windows;"},
      {"trailing tab", "interface\nUSES\t\n  Windows;\nimplementation\nuses Unit3;\n", "USES\t", "//**   Windows;"},
      {"uses and a tab", "interface\nuses\tWindows;\nimplementation\nuses Unit3;\n", "Uses", "//** Windows;"},
      {"no uses at all", "unit A;\nend.", "", ""},
      {"a word that begins with uses", "interface\nusesCount := 1;\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const auto path = s.Unit("Unit1.pas", c.text);
    UpdateUses_Delphi(s.services, path, false, true);
    if (c.keyword.empty()) {
      EXPECT_EQ(ReadFile(path), c.text);
      continue;
    }
    const auto out = LinesOf(path);
    const auto keyword = IndexOf(out, c.keyword);
    ASSERT_LT(keyword, out.size());
    EXPECT_EQ(out[keyword + 1], "  System.SysUtils,");
    EXPECT_TRUE(Has(out, c.comment));
    EXPECT_EQ(out.back(), "uses Unit3;");
    EXPECT_EQ(std::count(out.begin(), out.end(), "  System.SysUtils,"), 1);
  }
}

TEST(UsesDelphi, AClauseWithoutSemicolonIsOnlySplit) {
  Setting s;
  const auto path = s.Unit("Unit1.pas", "uses Windows,\n  Messages\nend\n");
  UpdateUses_Delphi(s.services, path, false, false);
  EXPECT_EQ(ReadFile(path), CrLf({"Uses", "Windows,", "  Messages", "end"}));
}

TEST(UsesDelphi, ProjectUnitsCloseTheClauseSortedAfterAnEmptyLine) {
  Setting s;
  s.SourceFile("Unit2.pas");
  s.SourceFile("unit_b.PAS");
  s.SourceFile("Helper.h");
  const auto out = Rebuild(s, "uses\n  Windows, Unit2, Unit_B,\n  Helper, LibOnly;\nend.\n");
  const auto i = IndexOf(out, "  Helper,");
  ASSERT_LT(i, out.size());
  EXPECT_EQ(out[i - 1], "");
  EXPECT_EQ(out[i - 2], "  Datasnap.DBClient,");
  // Punctuation sorts before digits, as in the user's locale.
  EXPECT_EQ(out[i + 1], "  Unit_B,");
  EXPECT_EQ(out[i + 2], "  Unit2;");
  EXPECT_FALSE(Has(ClauseUnits(out), "LibOnly"));
}

TEST(UsesDelphi, ProjectUnitsOfAOneLineClauseKeepTheirCase) {
  Setting s;
  s.SourceFile("Unit2.pas");
  const auto out = Rebuild(s, "uses Windows, Unit2;\n");
  EXPECT_TRUE(Has(out, "  Unit2;"));
}

TEST(UsesDelphi, ActiveObsoleteUnitsLeaveTheBaseListIgnoringCase) {
  for (bool active : {true, false}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    Setting s;
    s.rules.obsoleteUnits = {{active, "fmx.grid"}};
    const auto units = ClauseUnits(Rebuild(s, "uses\n  Windows;\n"));
    EXPECT_EQ(units.size(), active ? kFmxBaseCount - 1 : kFmxBaseCount);
    EXPECT_EQ(Has(units, "FMX.Grid"), !active);
  }
}

TEST(UsesDelphi, CustomComponentUnitsNeedADeclaredOrDerivedClass) {
  struct Case {
    const char* name;
    std::string body;
    bool box;
    bool expected;
  } cases[] = {
      {"declared object", "    Button1: TMyButton;\n", true, true},
      {"derived class", "  TBig = class(TMyButton)\n", true, true},
      {"only mentioned", "  // TMyButton here\n  X := TMyButton.Create(nil);\n", true, false},
      {"box unchecked", "    Button1: TMyButton;\n", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    s.options.SetChecked("cbCustomConversion_Attiva", c.box);
    s.rules.components = {{.vclComponent = "TMyButton", .fmxComponentUnit = "UButtons, FMX.Forms"}};
    const auto out = Rebuild(s, "uses\n  Windows;\ntype\n" + c.body);
    const auto units = ClauseUnits(out);
    EXPECT_EQ(Has(units, "UButtons"), c.expected);
    EXPECT_EQ(std::count(units.begin(), units.end(), "FMX.Forms"), 1);
    if (c.expected) {
      EXPECT_TRUE(Has(out, "  Datasnap.DBClient,"));
    }
  }
}

TEST(UsesDelphi, CustomUnitsGoFiveALineAfterTheHead) {
  Setting s;
  s.options.SetChecked("cbCustomConversion_Attiva", true);
  s.rules.components = {
      {.vclComponent = "TGadget", .fmxComponentUnit = "A B,C"},
      {.active = false, .vclComponent = "TGadget", .fmxComponentUnit = "Never"},
      {.vclComponent = "TGadget", .fmxComponentUnit = "\"D\",a,E F,G"},
  };
  const auto out = Rebuild(s, "uses\n  Windows;\ntype\n  G: TGadget;\n");
  const auto i = IndexOf(out, "  A,B,C,D,E,");
  ASSERT_LT(i, out.size());
  EXPECT_EQ(out[i - 1], "  Datasnap.DBClient,");
  EXPECT_EQ(out[i + 1], "  F,G;");
}

TEST(UsesDelphi, UniqueListUnitsComeOnceInOrderAfterTheEarlierRows) {
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT = "XE2";
  s.options.SetChecked("cbUpdateSourceCode", false);
  const auto units =
      ClauseUnits(Rebuild(s, "uses\n  Windows;\ntype\n  Q: TMyQuery;\n  T: TMyTable;\n  S: TStopWatch;\n", true));
  const std::vector<std::string> tail(units.end() - 4, units.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"System.Diagnostics", "MemDS", "DBAccess", "MyAccess"}));
}

TEST(UsesDelphi, FmxInputSkipsTheProbesButKeepsTheRest) {
  Setting s;
  s.SourceFile("Unit2.pas");
  s.options.SetChecked("cbCustomConversion_Attiva", true);
  s.rules.components = {{.vclComponent = "TMyButton", .fmxComponentUnit = "UButtons"}};
  s.rules.obsoleteUnits = {{true, "FMX.Memo"}};
  const auto out = Rebuild(s, "uses\n  Unit2;\ntype\n  B: TMyButton;\n  J: TJSONValue;\n", false);
  const auto units = ClauseUnits(out);
  EXPECT_FALSE(Has(units, "System.JSON"));
  EXPECT_FALSE(Has(units, "_Vexa_FM_Lib"));
  EXPECT_FALSE(Has(units, "FMX.Memo"));
  EXPECT_TRUE(Has(units, "UButtons"));
  EXPECT_EQ(units.back(), "Unit2");
  EXPECT_TRUE(Has(out, "//** Converted with Vexa 650"));
  EXPECT_TRUE(Has(out, "//**   Unit2;"));
}

TEST(UsesDelphi, WithFmxOutputOffTheOldClauseStaysAsItWas) {
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT_FMX = false;
  const auto path = s.Unit("Unit1.pas", "unit A;\nuses\n  Windows,\n  Messages, SysUtils;\ntype\n");
  UpdateUses_Delphi(s.services, path, false, false);
  EXPECT_EQ(ReadFile(path), CrLf({"unit A;", "//** Converted with Vexa 650", "", "", "", "uses", "", "  Windows,",
                                  "  Messages, SysUtils;", "", "type"}));
}

// With FMX output off the user's clause is kept as written: obsolete units
// are cut where they stand, so comments and directives survive.
TEST(UsesDelphi, WithFmxOutputOffObsoleteUnitsAreCutInPlace) {
  struct Case {
    const char* name;
    std::vector<std::string> clause;
    std::vector<std::string> expected;
  } cases[] = {
      {"middle of a line", {"  Windows, OldGrid, SysUtils;"}, {"  Windows, SysUtils;"}},
      {"last unit", {"  Windows,", "  OldGrid;"}, {"  Windows;"}},
      {"first unit", {"  OldGrid, Windows;"}, {"  Windows;"}},
      {"own line", {"  Windows,", "  OldGrid,", "  SysUtils;"}, {"  Windows,", "  SysUtils;"}},
      {"directive kept",
       {"  Windows, {$IFDEF X} OldGrid, {$ENDIF}", "  SysUtils; // tail"},
       {"  Windows, {$IFDEF X} {$ENDIF}", "  SysUtils; // tail"}},
      {"two at the end", {"  Windows, OldGrid, oldgrid2;"}, {"  Windows;"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    s.context.K_VEXA_IDE_OUTPUT_FMX = false;
    s.rules.obsoleteUnits = {{true, "OldGrid"}, {true, "OldGrid2"}};
    std::string text = "uses\n";
    for (const auto& line : c.clause) text += line + "\n";
    const auto out = Rebuild(s, text + "type\n");
    std::vector<std::string> expected = {"//** Converted with Vexa 650", "", "", "", "uses", ""};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.resize(expected.size() + c.clause.size() - 1);
    expected.emplace_back("type");
    EXPECT_EQ(out, expected);
  }
}

TEST(UsesDelphi, WithFmxOutputOffCustomUnitsJoinTheOldClause) {
  struct Case {
    const char* name;
    std::string last;
    std::vector<std::string> expected;
  } cases[] = {
      {"plain", "  Messages, SysUtils;", {"  Messages, SysUtils,", "  UGadget;"}},
      // What follows the ";" stays behind it; no second ";" is added.
      {"comment after", "  SysUtils; { units }", {"  SysUtils,", "  UGadget; { units }"}},
      {"blanks after", "  SysUtils;  ", {"  SysUtils,", "  UGadget;  "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    s.context.K_VEXA_IDE_OUTPUT_FMX = false;
    s.options.SetChecked("cbCustomConversion_Attiva", true);
    s.rules.components = {{.vclComponent = "TGadget", .fmxComponentUnit = "UGadget, windows"}};
    const auto out = Rebuild(s, "uses\n  Windows,\n" + c.last + "\ntype\n  G: TGadget;\n");
    std::vector<std::string> expected = {"//** Converted with Vexa 650", "", "", "", "uses", "", "  Windows,"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    for (const char* line : {"", "type", "  G: TGadget;"}) expected.emplace_back(line);
    EXPECT_EQ(out, expected);
  }
}

// One probe-rich unit under each output and gate: what each row must add or
// leave out.
struct GateCase {
  const char* name;
  const char* target = "DX103";
  bool vcl = false;
  bool dataModule = false;
  bool dpfIos = false;
  bool mclMac = false;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class UsesDelphiGates : public ::testing::TestWithParam<GateCase> {};

const char* kProbeRich =
    "uses\n  Windows;\ntype\n  TForm1 = class(TForm)\n    Chart1: TChart;\n    D: TMyConnectDialog;\n"
    "    G: TDBGrid;\n    AL: TActionList;\n  end;\n";

TEST_P(UsesDelphiGates, RowsFollowTheirGates) {
  const auto& c = GetParam();
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT = c.target;
  s.context.K_VEXA_IDE_OUTPUT_VCL = c.vcl;
  s.context.K_VEXA_IDE_OUTPUT_DPF_IOS = c.dpfIos;
  s.context.K_VEXA_IDE_OUTPUT_mCL_MAC = c.mclMac;
  s.options.SetChecked("rbConv_Grid_TTMSFMXGrid", true);
  const auto units = ClauseUnits(Rebuild(s, kProbeRich, true, c.dataModule));
  for (const auto& u : c.present) EXPECT_TRUE(Has(units, u)) << u;
  for (const auto& u : c.absent) EXPECT_FALSE(Has(units, u)) << u;
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, UsesDelphiGates,
    ::testing::Values(
        GateCase{.name = "Rio",
                 .present = {"_Vexa_FM_Lib", "FMXTee.Chart", "MyDacFmx", "FMX.TMSGrid", "Fmx.Bind.Grid", "Fmx.StdCtrls",
                             "FMX.Graphics", "FMX.ActnList", "FMX.Grid.Style"},
                 .absent = {"MyDacVcl", "DPF.iOS.UIView"}},
        GateCase{.name = "XE2",
                 .target = "XE2",
                 .present = {"_Vexa_FM_Lib", "FMXTee.Chart"},
                 .absent = {"Fmx.Bind.Grid", "System.Rtti", "Fmx.StdCtrls", "FMX.Header", "FMX.Graphics"}},
        GateCase{
            .name = "XE4", .target = "XE4", .present = {"Fmx.Bind.Grid", "Fmx.StdCtrls"}, .absent = {"FMX.Graphics"}},
        GateCase{.name = "VclToVcl",
                 .vcl = true,
                 .present = {"Winapi.Windows", "Vcl.DBCtrls", "VclTee.TeeGDIPlus", "MyDacVcl", "System.Rtti",
                             "Vcl.ActnList", "Vcl.StdCtrls", "Vcl.Graphics"},
                 .absent = {"_Vexa_FM_Lib", "FMX.TMSGrid", "FMXTee.Chart", "MyDacFmx", "FMX.Grid.Style",
                            "Data.Bind.Controls", "Fmx.Bind.Grid"}},
        GateCase{.name = "DpfFormUnit",
                 .dpfIos = true,
                 .present = {"DPF.iOS.UIView", "DPF.iOS.NSTimer", "DPF.iOS.QLPreviewController"}},
        GateCase{.name = "DpfDataModule",
                 .dataModule = true,
                 .dpfIos = true,
                 .absent = {"DPF.iOS.UIView", "DPF.iOS.NSTimer"}},
        GateCase{.name = "MclFormUnit",
                 .mclMac = true,
                 .present = {"FMX.TMSNativeNSBaseControl", "FMX.TMSNativeNSCheckBox"}}),
    [](const auto& info) { return info.param.name; });

// The library unit is named exactly when the folder pass writes it.
TEST(UsesDelphi, NamesTheLibraryUnitExactlyWhenItIsWritten) {
  struct Case {
    const char* name;
    bool fmx, vcl, updateSource, customOnly;
    const char* target;
    bool named;
  } cases[] = {
      {"fmx rio", true, false, true, false, "DX103", true},
      {"fmx xe2", true, false, true, false, "XE2", true},
      {"vcl to vcl", true, true, true, false, "DX103", false},
      {"source updating off", true, false, false, false, "DX103", false},
      {"custom-only mode", true, false, true, true, "DX103", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    s.context.K_VEXA_IDE_OUTPUT_FMX = c.fmx;
    s.context.K_VEXA_IDE_OUTPUT_VCL = c.vcl;
    s.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = c.customOnly;
    s.context.K_VEXA_IDE_OUTPUT = c.target;
    s.options.SetChecked("cbUpdateSourceCode", c.updateSource);
    EXPECT_EQ(LibraryUnitWritten(s.context, s.options), c.named);
    EXPECT_EQ(Has(ClauseUnits(Rebuild(s, "uses\n  Windows;\n", true)), "_Vexa_FM_Lib"), c.named);

    const auto header = s.Unit("Unit1.h", "#ifndef U\n#include <vcl.h>\nclass X;\n");
    UpdateIncludes_Cpp(s.services, header, false, false);
    EXPECT_EQ(Has(LinesOf(header), "#include \"_Vexa_FM_Lib.hpp\""), c.named);
  }
}

// Every probe of both tables held, every gate open: the clause still names
// each unit once (ignoring case).
TEST(UsesDelphi, NoGeneratedClauseNamesAUnitTwice) {
  const std::string everything =
      "uses\n  Windows, SysUtils, Classes, Unit2, UNIT2, MyExeInfo, System.IOUtils;\ntype\n"
      "  A: TDBISAMTable; B: TEDBTable; C: TIBDatabase; D: TFDConnection; E: TFDPhysMySQLDriverLink;\n"
      "  F: TFDPhysMSAccessDriverLink; G: TSQLConnection; TJSONValue TXMLDocument TStopWatch TFile. TDirectory.\n"
      "  DecodeDateTime( Power( EncodeBase64( IsLetter( TRuvoEncryption TMyExeInfo TDBXReader TZCompressionStream\n"
      "  GetKeyState ShellExecute( TDSServerModule TIdTCPConnection TDSTCPConnectEventObject TDSAuthenticationManager\n"
      "  TRTLCriticalSection TDSServer TDSHTTPService TDSTCPServerTransport TDSSessionManager CBRType\n"
      "  TObjectDictionary TJSONMarshal TDBXCallback TFDJSONDataSets TTransportFilterCollection TDBXParamsReader\n"
      "  TDataSetProvider; H: TIdHTTP; TcriticalSection TMyConnection TMyQuery TMyTable TMyStoredProc TMyCommand\n"
      "  TMyScript TMyUpdateSQL TMyDataSource TMyLoader TMyDump TMyBackup TMyServerControl TMyEmbConnection\n"
      "  TMyMetaData TMyEncryptor TMyConnectDialog TMySQLMonitor TWorkMode TRESTClient TRESTRequest\n"
      "  TRESTResponseDataSetAdapter TRESTResponse TRESTRequestParameterOption TCryptographicLibrary TDictionary\n"
      "  Tfrm_OAuthWebForm URIEncode( ContainsText( TJson. I: TChart; J: TBitBtn; K: TDBGrid; L: TnxTable;\n"
      "  M: TActionList; tRegistry.Create; HKEY_LOCAL_MACHINE TStringGrid N: TGadget;\n";
  for (bool vcl : {false, true}) {
    for (const char* grid : {"rbConv_Grid_TTMSFMXGrid", "rbConv_Grid_TTMSFMXLiveGrid", "rbConv_Grid_IP_WWWDATAGRID"}) {
      SCOPED_TRACE(std::string(vcl ? "vcl " : "fmx ") + grid);
      Setting s;
      s.SourceFile("Unit2.pas");
      s.SourceFile("MyExeInfo.pas");
      s.context.K_VEXA_IDE_OUTPUT_VCL = vcl;
      s.context.K_VEXA_IDE_OUTPUT_DPF_IOS = s.context.K_VEXA_IDE_OUTPUT_DPF_ANDROID =
          s.context.K_VEXA_IDE_OUTPUT_iCL_IOS = s.context.K_VEXA_IDE_OUTPUT_mCL_MAC = true;
      s.options.SetChecked("cbUseVexaPackComponents", true);
      s.options.SetChecked(grid, true);
      s.options.SetChecked("cbCustomConversion_Attiva", true);
      s.rules.components = {{.vclComponent = "TGadget", .fmxComponentUnit = "System.JSON, UGadget, ugadget"}};
      const auto units = ClauseUnits(Rebuild(s, everything, true));
      ASSERT_GT(units.size(), 100u);
      std::set<std::string> seen;
      for (const auto& u : units) EXPECT_TRUE(seen.insert(rtl::FoldCase(u)).second) << "twice: " << u;
      EXPECT_TRUE(Has(units, "MyExeInfo"));
      EXPECT_TRUE(Has(units, "Unit2"));
    }
  }
}

}  // namespace
}  // namespace vexa::engine
