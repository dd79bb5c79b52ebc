// The C++ include rebuild: the block, the base list, custom and project headers, and the probe and target rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "uses_test_support.h"
#include "vexa/engine/uses_rebuild.h"

namespace vexa::engine {
namespace {

using testing::BlockIncludes;
using testing::CrLf;
using testing::Has;
using testing::LinesOf;
using testing::Setting;
using vexa::testing::ReadFile;

constexpr int kFmxBaseCount = 24;

std::vector<std::string> Rebuild(Setting& s, const std::string& text, bool probes = true, bool dataModule = false) {
  const auto path = s.Unit("Unit1.h", text);
  UpdateIncludes_Cpp(s.services, path, dataModule, !probes);
  return LinesOf(path);
}

// A header whose block holds one include line, with `body` as its class.
std::string Header(const std::string& body) {
  return "#ifndef Unit1H\n#define Unit1H\n#include <Vcl.Forms.hpp>\nclass TForm1 : public TForm {\n" + body + "};\n";
}

TEST(IncludesCpp, RebuildsTheBlockBelowTheBannerAndKeepsTheOldOneAsComments) {
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT = "XE2";
  s.options.SetChecked("cbUpdateSourceCode", false);
  const auto out = Rebuild(s,
                           "//----\n#ifndef Unit1H\n#define Unit1H\n//----\n#include <System.Classes.hpp>\n"
                           "#include <Vcl.Controls.hpp>\n//----\nclass TForm1;\n");
  std::vector<std::string> expected = {
      "//----", "#ifndef Unit1H", "#define Unit1H", "//** Converted with Vexa 650", "", "", "", "//----"};
  const auto base = BlockIncludes(out);
  ASSERT_EQ(base.size(), kFmxBaseCount);
  EXPECT_EQ(base.front(), "#include <System.Classes.hpp>");
  EXPECT_EQ(base.back(), "#include <FMX.ListBox.hpp>");
  expected.insert(expected.end(), base.begin(), base.end());
  for (const char* line : {"", "", "//**   Original VCL Uses section : ", "", "", "//** #include <System.Classes.hpp>",
                           "//** #include <Vcl.Controls.hpp>", "", "//----", "class TForm1;"})
    expected.emplace_back(line);
  EXPECT_EQ(out, expected);
}

TEST(IncludesCpp, LeavesHeadersWithoutABlockToRebuild) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // the bytes afterwards
  } cases[] = {
      {"block on the first line", "#include <a.hpp>\nclass X;\n", "#include <a.hpp>\r\nclass X;\r\n"},
      {"block to the end", "#ifndef X\n#include <a.hpp>\n#include <b.hpp>",
       "#ifndef X\r\n#include <a.hpp>\r\n#include <b.hpp>\r\n"},
      {"no block", "#ifndef X\nclass X;\n", "#ifndef X\nclass X;\n"},
      {"include and a tab", "#ifndef X\n#include\t<a.hpp>\nclass X;\n", "#ifndef X\n#include\t<a.hpp>\nclass X;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const auto path = s.Unit("Unit1.h", c.text);
    UpdateIncludes_Cpp(s.services, path, false, false);
    EXPECT_EQ(ReadFile(path), c.expected);
  }
}

TEST(IncludesCpp, ACommentedIncludeBelongsToTheBlock) {
  Setting s;
  const auto out = Rebuild(s, "#ifndef X\n#include <a.hpp>\n//#include <Vcl.Grids.hpp>\n#include <b.hpp>\nclass X;\n");
  EXPECT_TRUE(Has(out, "//** //#include <Vcl.Grids.hpp>"));
  EXPECT_TRUE(Has(out, "//** #include <b.hpp>"));
}

TEST(IncludesCpp, CustomHeadersFollowTheHeadAfterAnEmptyLine) {
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT = "XE2";
  s.options.SetChecked("cbUpdateSourceCode", false);
  s.options.SetChecked("cbCustomConversion_Attiva", true);
  s.rules.components = {{.vclComponent = "TMyButton", .fmxComponentUnit = "UButtons FMX.Forms, Extra.hpp,ubuttons"}};
  const auto out = Rebuild(s, Header("  TMyButton *Button1;\n  TJSONValue *Reply;\n"));
  const auto last = std::find(out.begin(), out.end(), "#include <FMX.ListBox.hpp>");
  ASSERT_NE(last, out.end());
  const std::vector<std::string> tail(last + 1, last + 7);
  // The base list's FMX.Forms comes again: a repeated include is harmless.
  EXPECT_EQ(tail, (std::vector<std::string>{"", "#include <UButtons.hpp>", "#include <FMX.Forms.hpp>",
                                            "#include <Extra.hpp>", "#include <System.JSON.hpp>", ""}));
}

TEST(IncludesCpp, CustomRowsMatchPointersAndDerivedClassesIgnoringCase) {
  struct Case {
    const char* body;
    bool expected;
  } cases[] = {
      {"  tmybutton *b;\n", true},
      {"};\nclass TBig : public TMyButton {\n", true},
      {"  TMyButton b;\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Setting s;
    s.options.SetChecked("cbCustomConversion_Attiva", true);
    s.rules.components = {{.vclComponent = "TMyButton", .fmxComponentUnit = "UButtons"}};
    EXPECT_EQ(Has(BlockIncludes(Rebuild(s, Header(c.body))), "#include <UButtons.hpp>"), c.expected);
  }
}

TEST(IncludesCpp, ObsoleteUnitsLeaveTheBaseList) {
  Setting s;
  s.rules.obsoleteUnits = {{true, "fmx.memo"}, {false, "FMX.Edit"}};
  const auto lines = BlockIncludes(Rebuild(s, Header(""), false));
  EXPECT_EQ(lines.size(), kFmxBaseCount - 1);
  EXPECT_FALSE(Has(lines, "#include <FMX.Memo.hpp>"));
  EXPECT_TRUE(Has(lines, "#include <FMX.Edit.hpp>"));
}

// With FMX output off the old block stays as written, less the include lines
// of obsolete units.
TEST(IncludesCpp, WithFmxOutputOffTheOldBlockStays) {
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT_FMX = false;
  s.rules.obsoleteUnits = {{true, "Vcl.Grids"}};
  const auto out = Rebuild(s,
                           "#ifndef X\n#include <vcl.h>\n#include <Vcl.Grids.hpp>\n//#include <Vcl.Grids.hpp>\n"
                           "#include \"Unit2.h\"\nclass X;\n");
  EXPECT_EQ(out,
            (std::vector<std::string>{"//** Converted with Vexa 650", "", "", "", "#ifndef X", "", "#include <vcl.h>",
                                      "//#include <Vcl.Grids.hpp>", "#include \"Unit2.h\"", "", "", "", "class X;"}));
}

TEST(IncludesCpp, ProjectHeadersStayInUseAfterTheProbeLines) {
  for (bool probes : {true, false}) {
    Setting s;
    const auto out =
        Rebuild(s, "#ifndef X\n#include <vcl.h>\n#include \"Unit2.h\"\n#include <Vcl.Grids.hpp>\nclass X;\n", probes);
    const auto label = std::find(out.begin(), out.end(), "//**   Original VCL Uses section : ");
    ASSERT_NE(label, out.end());
    EXPECT_EQ(std::vector<std::string>(label - 4, label),
              (std::vector<std::string>{"", "#include \"Unit2.h\"", "", ""}));
  }
}

// A header that one row's probe finds gets that row's lines; each table
// test lists the include lines that must follow the base list.
struct RowCase {
  const char* name;
  std::string body;
  std::vector<std::string> lines;
  bool vcl = false;
  const char* radio = nullptr;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class IncludesCppRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(IncludesCppRows, AddTheirHeaders) {
  const auto& c = GetParam();
  Setting s;
  s.context.K_VEXA_IDE_OUTPUT = "XE2";
  s.context.K_VEXA_IDE_OUTPUT_VCL = c.vcl;
  s.options.SetChecked("cbUpdateSourceCode", false);
  if (c.radio) s.options.SetChecked(c.radio, true);
  const auto lines = BlockIncludes(Rebuild(s, Header(c.body)));
  const int base = c.vcl ? 15 : kFmxBaseCount;
  ASSERT_GE(lines.size(), static_cast<std::size_t>(base));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + base, lines.end()), c.lines);
}

std::vector<std::string> Includes(std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (const char* n : names) out.push_back(std::string("#include <") + n + ">");
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IncludesCppRows,
    ::testing::Values(
        RowCase{"TmsGridByFmxClass", "  TTMSFMXGrid *g;\n",
                Includes({"FMX.TMSBaseControl.hpp", "FMX.TMSCustomGrid.hpp", "FMX.TMSGridCell.hpp",
                          "FMX.TMSGridData.hpp", "FMX.TMSGridOptions.hpp", "FMX.TMSGrid.hpp"}),
                false, "rbConv_Grid_TTMSFMXGrid"},
        RowCase{"TmsLiveGridByFmxClass", "  TTMSFMXLiveGrid *g;\n",
                Includes({"FMX.TMSBaseControl.hpp", "FMX.TMSGridCell.hpp", "FMX.TMSGridOptions.hpp",
                          "FMX.TMSGridData.hpp", "FMX.TMSCustomGrid.hpp", "FMX.TMSLiveGrid.hpp"}),
                false, "rbConv_Grid_TTMSFMXLiveGrid"},
        // The rebuild runs before the class map: the VCL grid finds the row too.
        RowCase{"TmsGridByVclClass", "  TDBGrid *g;\n",
                Includes({"FMX.Grid.Style.hpp", "FMX.ScrollBox.hpp", "FMX.Controls.Presentation.hpp",
                          "FMX.TMSBaseControl.hpp", "FMX.TMSCustomGrid.hpp", "FMX.TMSGridCell.hpp",
                          "FMX.TMSGridData.hpp", "FMX.TMSGridOptions.hpp", "FMX.TMSGrid.hpp"}),
                false, "rbConv_Grid_TTMSFMXGrid"},
        RowCase{"IpGridByVclClass", "  TcxGrid *g;\n",
                Includes({"FMX.Grid.Style.hpp", "FMX.ScrollBox.hpp", "FMX.Controls.Presentation.hpp",
                          "FMX.wwdatagrid.hpp", "FMX.wwlayouts.hpp", "FMX.wwBaseGrid.hpp"}),
                false, "rbConv_Grid_IP_WWWDATAGRID"},
        RowCase{"NoFmxGridHeadersForVcl", "  TDBGrid *g;\n", {}, true, "rbConv_Grid_TTMSFMXGrid"},
        RowCase{"MyDacFmx", "  TMyConnectDialog *d;\n", Includes({"DBAccess.hpp", "MyDacFmx.hpp"})},
        RowCase{"MyDacVcl", "  TMyConnectDialog *d;\n", Includes({"DBAccess.hpp", "MyDacVcl.hpp"}), true},
        RowCase{"MyDacFmxClassOnly", "  TMyConnectDialogFmx *d;\n", Includes({"DBAccess.hpp", "MyDacFmx.hpp"}), true},
        RowCase{"FireDacVcl", "  TFDQuery *q;\n",
                Includes({"FireDAC.Stan.Intf.hpp", "FireDAC.Stan.Option.hpp", "FireDAC.Stan.Error.hpp",
                          "FireDAC.UI.Intf.hpp", "FireDAC.Phys.Intf.hpp", "FireDAC.Stan.Def.hpp", "FireDAC.Phys.hpp",
                          "FireDAC.Stan.Pool.hpp", "FireDAC.Stan.Async.hpp", "FireDAC.Stan.Param.hpp",
                          "FireDAC.DatS.hpp", "FireDAC.DApt.Intf.hpp", "FireDAC.Comp.Client.hpp", "FireDAC.DApt.hpp",
                          "FireDAC.Phys.SQLiteVDataSet.hpp", "FireDAC.Comp.DataSet.hpp", "FireDAC.VCLUI.Wait.hpp",
                          "FireDAC.Comp.UI.hpp", "FireDAC.Phys.ODBCBase.hpp"}),
                true},
        RowCase{"TeeChartAndActions", "  TChart *c;\n  TActionList *a;\n",
                Includes({"FMXTee.Chart.hpp", "FMXTee.Engine.hpp", "FMXTee.Procs.hpp", "FMXTee.Series.hpp",
                          "System.Actions.hpp", "FMX.ActnList.hpp"})},
        RowCase{"IOUtilsTwiceAsTheRowsSay", "  void f() { TFile.x; TDirectory.y; }\n",
                Includes({"System.IOUtils.hpp", "System.IOUtils.hpp"})}),
    [](const auto& info) { return info.param.name; });

TEST(IncludesCpp, TargetRowsFollowTheTarget) {
  struct Case {
    const char* target;
    std::vector<std::string> lines;
  } cases[] = {
      {"XE2", {}},
      {"XE5", Includes({"Fmx.Bind.Grid.hpp", "Data.Bind.Grid.hpp", "System.Bindings.Outputs.hpp", "FMX.Dialogs.hpp",
                        "FMX.Grid.hpp", "System.Rtti.hpp", "FMX.StdCtrls.hpp", "FMX.Header.hpp", "FMX.Graphics.hpp"})},
      {"XE6", Includes({"Fmx.Bind.Grid.hpp", "Data.Bind.Grid.hpp", "System.Bindings.Outputs.hpp", "FMX.Dialogs.hpp",
                        "FMX.Grid.hpp", "System.Rtti.hpp", "FMX.StdCtrls.hpp", "FMX.Header.hpp", "FMX.Graphics.hpp",
                        "Data.Bind.Controls.hpp"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    Setting s;
    s.context.K_VEXA_IDE_OUTPUT = c.target;
    s.options.SetChecked("cbUpdateSourceCode", false);
    const auto lines = BlockIncludes(Rebuild(s, Header("")));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + kFmxBaseCount, lines.end()), c.lines);
  }
}

TEST(IncludesCpp, NativeRowsSkipDataModules) {
  for (bool dataModule : {false, true}) {
    Setting s;
    s.context.K_VEXA_IDE_OUTPUT_DPF_IOS = true;
    s.context.K_VEXA_IDE_OUTPUT_DPF_ANDROID = true;
    const auto lines = BlockIncludes(Rebuild(s, Header(""), true, dataModule));
    const auto count = [&](std::string_view prefix) {
      return std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return rtl::StartsWith(l, prefix); });
    };
    EXPECT_EQ(count("#include <DPF.iOS."), dataModule ? 0 : 47);
    EXPECT_EQ(count("#include <DPF.Android."), dataModule ? 0 : 14);
    // The native map makes timers TDPFNSTimer: their header comes too.
    EXPECT_EQ(Has(lines, "#include <DPF.iOS.NSTimer.hpp>"), !dataModule);
    if (!dataModule) {
      EXPECT_TRUE(Has(lines, "#include <DPF.iOS.QLPreviewController.hpp>"));
    }
  }
}

// Every probe held, every gate open: each include line names a header.
TEST(IncludesCpp, EveryIncludeLineNamesAHeader) {
  Setting s;
  for (auto* flag : {&s.context.K_VEXA_IDE_OUTPUT_DPF_IOS, &s.context.K_VEXA_IDE_OUTPUT_DPF_ANDROID,
                     &s.context.K_VEXA_IDE_OUTPUT_iCL_IOS, &s.context.K_VEXA_IDE_OUTPUT_mCL_MAC})
    *flag = true;
  s.options.SetChecked("cbUseVexaPackComponents", true);
  s.options.SetChecked("rbConv_Grid_TTMSFMXGrid", true);
  const auto lines = BlockIncludes(Rebuild(
      s, Header("  TEDBTable *a; TDBISAMTable *b; TFDQuery *c; TFDPhysMySQLDriverLink *d;\n"
                "  TFDPhysMSAccessDriverLink *e; TSQLConnection *f; TJSONValue *g; TXMLDocument *h; TStopWatch *i;\n"
                "  TFile. TDirectory. DecodeDateTime( Power( EncodeBase64( IsLetter( TRuvoEncryption TMyExeInfo\n"
                "  TDBXReader TZCompressionStream GetKeyState ShellExecute( TDSServerModule TIdTCPConnection\n"
                "  TDSTCPConnectEventObject TDSAuthenticationManager TRTLCriticalSection TDSServer TDSHTTPService\n"
                "  TDSTCPServerTransport TDSSessionManager CBRType TObjectDictionary TJSONMarshal TDBXCallback\n"
                "  TFDJSONDataSets TTransportFilterCollection TDBXParamsReader TDataSetProvider TIdHTTP *j;\n"
                "  TcriticalSection TMyConnection TMyQuery TMyScript TMyLoader TMyDump TMyBackup TMyServerControl\n"
                "  TMyEncryptor TMyConnectDialog TMySQLMonitor TIBDatabase *k; tRegistry.Create; TDBGrid *l;\n"
                "  TChart *m; TActionList *n; TBitBtn *o; TnxTable *p;\n")));
  ASSERT_GT(lines.size(), 200u);
  for (const auto& line : lines) {
    if (line == "#include \"_Vexa_FM_Lib.hpp\"") continue;
    EXPECT_TRUE(rtl::EndsWith(line, ".hpp>")) << line;
  }
}

}  // namespace
}  // namespace vexa::engine
