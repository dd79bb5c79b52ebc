// Forms that are reports and inherited report forms: a form whose class
// derives from TQuickRep is converted as the report, an inherited form with
// its ancestors merged in, and one whose ancestor cannot be found is named
// with the reason.
#include <filesystem>
#include <pugixml.hpp>

#include "report_test_support.h"
#include "vexa/report/qr_to_fr.h"
#include "vexa/report/report_ancestry.h"
#include "vexa/rtl/text.h"

namespace vexa::report {
namespace {

using namespace testsupport;

// A report form as QuickReport writes it: the report's own properties on the
// root, its bands, and the form's data set among them.
const char* const kBaseReport =
    "object frmBaseReport: TfrmBaseReport\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 794\n"
    "  Height = 1123\n"
    "  Frame.Color = clBlack\n"
    "  Frame.DrawTop = False\n"
    "  DataSet = tblMaster\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -13\n"
    "  Font.Name = 'Arial'\n"
    "  Font.Style = []\n"
    "  Functions.Strings = (\n"
    "    'PAGENUMBER'\n"
    "    'COLUMNNUMBER'\n"
    "    'REPORTTITLE')\n"
    "  Functions.DATA = (\n"
    "    '0'\n"
    "    '0'\n"
    "    #39#39)\n"
    "  Options = [FirstPageHeader, LastPageFooter]\n"
    "  Page.Columns = 1\n"
    "  Page.Orientation = poPortrait\n"
    "  Page.PaperSize = A4\n"
    "  Page.Values = (\n"
    "    100.000000000000000000\n"
    "    2970.000000000000000000\n"
    "    100.000000000000000000\n"
    "    2100.000000000000000000\n"
    "    100.000000000000000000\n"
    "    100.000000000000000000\n"
    "    0.000000000000000000)\n"
    "  PrinterSettings.Copies = 1\n"
    "  PrintIfEmpty = True\n"
    "  ReportTitle = 'Base'\n"
    "  SnapToGrid = True\n"
    "  Units = MM\n"
    "  Zoom = 100\n"
    "  PrevFormStyle = fsNormal\n"
    "  PreviewInitialState = wsNormal\n"
    "  object bndTitle: TQRBand\n"
    "    Left = 38\n"
    "    Top = 38\n"
    "    Width = 718\n"
    "    Height = 40\n"
    "    AlignToBottom = False\n"
    "    Color = clWhite\n"
    "    ForceNewColumn = False\n"
    "    ForceNewPage = False\n"
    "    Size.Values = (\n"
    "      105.833333333333300000\n"
    "      1899.708333333333000000)\n"
    "    BandType = rbTitle\n"
    "    object lblTitle: TQRLabel\n"
    "      Left = 8\n"
    "      Top = 8\n"
    "      Width = 200\n"
    "      Height = 20\n"
    "      Size.Values = (\n"
    "        52.916666666666670000\n"
    "        21.166666666666670000\n"
    "        21.166666666666670000\n"
    "        529.166666666666700000)\n"
    "      Alignment = taLeftJustify\n"
    "      AlignToBand = False\n"
    "      AutoSize = False\n"
    "      AutoStretch = False\n"
    "      Caption = 'Base title'\n"
    "      Color = clWhite\n"
    "      Transparent = False\n"
    "      WordWrap = True\n"
    "      FontSize = 10\n"
    "    end\n"
    "  end\n"
    "  object bndFooter: TQRBand\n"
    "    Left = 38\n"
    "    Top = 78\n"
    "    Width = 718\n"
    "    Height = 24\n"
    "    BandType = rbPageFooter\n"
    "    object sysPage: TQRSysData\n"
    "      Left = 600\n"
    "      Top = 4\n"
    "      Width = 80\n"
    "      Height = 17\n"
    "      Color = clWhite\n"
    "      Data = qrsPageNumber\n"
    "      Text = 'Page '\n"
    "      Transparent = False\n"
    "      FontSize = 10\n"
    "    end\n"
    "  end\n"
    "  object tblMaster: TTable\n"
    "    DatabaseName = 'DBDEMOS'\n"
    "    TableName = 'customer.db'\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "  end\n"
    "end\n";

const char* const kSales =
    "inherited frmSales: TfrmSales\n"
    "  ReportTitle = 'Sales'\n"
    "  inherited bndTitle: TQRBand\n"
    "    inherited lblTitle: TQRLabel\n"
    "      Caption = 'Sales by customer'\n"
    "    end\n"
    "  end\n"
    "  inherited bndFooter: TQRBand\n"
    "  end\n"
    "  object bndDetail: TQRBand\n"
    "    Left = 38\n"
    "    Top = 102\n"
    "    Width = 718\n"
    "    Height = 20\n"
    "    BandType = rbDetail\n"
    "    object dbCompany: TQRDBText\n"
    "      Left = 8\n"
    "      Top = 2\n"
    "      Width = 300\n"
    "      Height = 17\n"
    "      DataSet = tblMaster\n"
    "      DataField = 'Company'\n"
    "    end\n"
    "  end\n"
    "  inherited tblMaster: TTable\n"
    "    TableName = 'orders.db'\n"
    "  end\n"
    "end\n";

std::string DelphiUnit(std::string_view name, std::string_view cls, std::string_view parent) {
  return "unit " + std::string(name) +
         ";\r\n\r\ninterface\r\n\r\nuses\r\n  QuickRpt, QRCtrls, DB, DBTables;\r\n\r\n"
         "type\r\n  " +
         std::string(cls) + " = class(" + std::string(parent) +
         ")\r\n  private\r\n  end;\r\n\r\n"
         "implementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";
}
std::string CppHeader(std::string_view cls, std::string_view parent) {
  return "#ifndef ReportH\r\n#define ReportH\r\n#include <QuickRpt.hpp>\r\nclass PACKAGE " + std::string(cls) +
         " : public " + std::string(parent) + "\r\n{\r\n__published:\r\n};\r\n#endif\r\n";
}

// The bands of an .fr3 as "class name", and the memo texts by name.
struct Fr3 {
  explicit Fr3(const std::string& text) {
    ExpectWellFormedFr3(text);
    doc.load_buffer(text.data(), text.size());
  }
  std::vector<std::string> Bands() const {
    std::vector<std::string> out;
    for (pugi::xml_node band : doc.child("TfrxReport").child("TfrxReportPage").children())
      out.push_back(std::string(band.name()) + " " + band.attribute("Name").value());
    return out;
  }
  std::string Attribute(const char* object, const char* attribute) const {
    const pugi::xpath_node node = doc.select_node(("//*[@Name='" + std::string(object) + "']").c_str());
    return node ? node.node().attribute(attribute).value() : "<no " + std::string(object) + ">";
  }
  pugi::xml_document doc;
};

TEST(ReportForms, AFormWhoseClassIsAReportIsTheReport) {
  TempDir dir;
  const std::string form = dir / "BaseRep.dfm";
  WriteFile(form, kBaseReport);
  ReportServices services;
  const std::string out = dir / "Vexa_Report_QR_To_FR/";
  Report_QR_To_FR(services.services, form, out, SteppingClock());

  EXPECT_TRUE(services.messages.shown.empty());
  // Read as a TQuickRep; the form's data set is no part of the report.
  const std::string qr = ReadFile(out + "_VEXA_QR2FR_Source/BaseRep.dfm.qr");
  EXPECT_TRUE(rtl::StartsWith(qr, "object frmBaseReport: TQuickRep\r\n  Left = 0\r\n")) << qr;
  EXPECT_EQ(qr.find("TTable"), std::string::npos);
  std::string error;
  EXPECT_TRUE(streaming::IsWellFormedObjectText(qr, &error)) << error;

  const Fr3 fr3(ReadFile(out + "BaseRep_dfm_frmbasereport_QR.fr3"));
  EXPECT_EQ(fr3.Bands(), (std::vector<std::string>{"TfrxReportTitle bndTitle", "TfrxPageFooter bndFooter"}));
  EXPECT_EQ(fr3.Attribute("lblTitle", "Text"), "Base title");
  EXPECT_EQ(fr3.Attribute("sysPage", "Text"), "Page [Page#]");
  EXPECT_EQ(services.log.lines(),
            std::vector<std::string>{"     Report - QR To FR : " + out + "BaseRep_dfm_frmbasereport_QR.fr3"});
}

TEST(ReportForms, AnInheritedFormIsConvertedWithItsAncestors) {
  struct File {
    std::string name, text;
  };
  struct Case {
    const char* what;
    std::vector<File> files;  // Sales.dfm is converted
    std::vector<std::string> bands;
    const char* title;
  };
  const std::vector<std::string> salesBands{"TfrxReportTitle bndTitle", "TfrxPageFooter bndFooter",
                                            "TfrxMasterData bndDetail"};
  const std::string mid =
      "inherited frmMid: TfrmMid\n  inherited bndTitle: TQRBand\n    Height = 50\n    inherited lblTitle: TQRLabel\n"
      "      Caption = 'Mid title'\n      Font.Style = [fsBold]\n    end\n  end\nend\n";
  const std::string embeddedBase =
      "object frmBase: TfrmBase\n  Caption = 'Base'\n  object pnl: TPanel\n"
      "    object QuickRep1: TQuickRep\n      DataSet = tblMaster\n"
      "      object bndTitle: TQRBand\n        BandType = rbTitle\n"
      "        object lblTitle: TQRLabel\n          Caption = 'Base title'\n        end\n      end\n"
      "    end\n  end\nend\n";
  const std::string embeddedChild =
      "inherited frmChild: TfrmChild\n  Caption = 'Child'\n  inherited pnl: TPanel\n"
      "    inherited QuickRep1: TQuickRep\n      inherited bndTitle: TQRBand\n"
      "        inherited lblTitle: TQRLabel\n          Caption = 'Sales by customer'\n        end\n      end\n"
      "      object bndDetail: TQRBand\n        BandType = rbDetail\n      end\n    end\n  end\nend\n";
  // clang-format off
  const Case cases[] = {
      {"Delphi units",
       {{"BaseRep.dfm", kBaseReport}, {"BaseRep.pas", DelphiUnit("BaseRep", "TfrmBaseReport", "TQuickRep")},
        {"Sales.dfm", kSales},        {"Sales.pas", DelphiUnit("Sales", "TfrmSales", "BaseRep.TfrmBaseReport")}},
       salesBands, "Sales by customer"},
      {"C++ headers, names in other case",
       {{"baserep.DFM", kBaseReport}, {"BaseRep.h", CppHeader("TfrmBaseReport", "TQuickRep")},
        {"Sales.dfm", kSales},        {"sales.H", CppHeader("TfrmSales", "Baserep::TFRMBASEREPORT")}},
       salesBands, "Sales by customer"},
      {"two generations",
       {{"BaseRep.dfm", kBaseReport}, {"BaseRep.pas", DelphiUnit("BaseRep", "TfrmBaseReport", "TQuickRep")},
        {"Mid.dfm", mid},             {"Mid.pas", DelphiUnit("Mid", "TfrmMid", "TfrmBaseReport")},
        {"Sales.dfm", "inherited frmSales: TfrmSales\n  ReportTitle = 'Sales'\n  inherited bndTitle: TQRBand\n"
                      "  end\nend\n"},
        {"Sales.pas", DelphiUnit("Sales", "TfrmSales", "TfrmMid")}},
       {"TfrxReportTitle bndTitle", "TfrxPageFooter bndFooter"}, "Mid title"},
      {"nothing of a report in the inherited form itself",
       {{"BaseRep.dfm", kBaseReport}, {"BaseRep.pas", DelphiUnit("BaseRep", "TfrmBaseReport", "TQuickRep")},
        {"Sales.dfm", "inherited frmSales: TfrmSales\n  ReportTitle = 'Sales'\nend\n"},
        {"Sales.pas", DelphiUnit("Sales", "TfrmSales", "TfrmBaseReport")}},
       {"TfrxReportTitle bndTitle", "TfrxPageFooter bndFooter"}, "Base title"},
      {"a report held in the ancestor form",
       {{"Base.dfm", embeddedBase}, {"Base.pas", DelphiUnit("Base", "TfrmBase", "TForm")},
        {"Sales.dfm", embeddedChild}, {"Sales.pas", DelphiUnit("Sales", "TfrmChild", "TfrmBase")}},
       {"TfrxReportTitle bndTitle", "TfrxMasterData bndDetail"}, "Sales by customer"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const File& f : c.files) WriteFile(dir / f.name, f.text);
    ReportServices services;
    const std::string out = dir / "Vexa_Report_QR_To_FR/";
    Report_QR_To_FR(services.services, dir / "Sales.dfm", out, SteppingClock());
    EXPECT_TRUE(services.messages.shown.empty());
    const std::string name = std::string_view(c.what) == "a report held in the ancestor form"
                                 ? "Sales_dfm_frmchild_QR.fr3"
                                 : "Sales_dfm_frmsales_QR.fr3";
    ASSERT_TRUE(Exists(out + name)) << vexa::rtl::Join(services.log.lines(), "\n");
    const Fr3 fr3(ReadFile(out + name));
    EXPECT_EQ(fr3.Bands(), c.bands);
    EXPECT_EQ(fr3.Attribute("lblTitle", "Text"), c.title);
    // The form copy beside the report texts is the inherited form as it is.
    EXPECT_EQ(ReadFile(out + "_VEXA_QR2FR_Source/Sales.qr"), ReadFile(dir / "Sales.dfm"));
  }
}

// The base report in one folder, Sales inheriting from it in another (or the
// same), each with its unit.
void WriteSalesProject(const std::string& baseFolder, const std::string& salesFolder) {
  WriteFile(baseFolder + "BaseRep.dfm", kBaseReport);
  WriteFile(baseFolder + "BaseRep.pas", DelphiUnit("BaseRep", "TfrmBaseReport", "TQuickRep"));
  WriteFile(salesFolder + "Sales.dfm", kSales);
  WriteFile(salesFolder + "Sales.pas", DelphiUnit("Sales", "TfrmSales", "TfrmBaseReport"));
}

TEST(ReportForms, TheAncestorsValuesAndTheDescendantsOverThem) {
  TempDir dir;
  WriteSalesProject(dir.path(), dir.path());
  ReportServices services;
  const std::string out = dir / "out/";
  Report_QR_To_FR(services.services, dir / "Sales.dfm", out, SteppingClock());
  const std::string qr = ReadFile(out + "_VEXA_QR2FR_Source/Sales.dfm.qr");
  // The root takes the inherited form's name; every object reads as an object.
  EXPECT_TRUE(rtl::StartsWith(qr, "object frmSales: TQuickRep\r\n  Left = 0\r\n")) << qr;
  EXPECT_EQ(qr.find("inherited"), std::string::npos);
  EXPECT_NE(qr.find("  ReportTitle = 'Sales'\r\n"), std::string::npos);
  EXPECT_EQ(qr.find("'Base'"), std::string::npos);
  EXPECT_NE(qr.find("      Caption = 'Sales by customer'\r\n      Color = clWhite\r\n"), std::string::npos)
      << "in the ancestor's place among its values";
  // Ancestor objects first, in its order, then the new ones.
  EXPECT_LT(qr.find("object bndFooter"), qr.find("object bndDetail"));

  const Fr3 fr3(ReadFile(out + "Sales_dfm_frmsales_QR.fr3"));
  EXPECT_EQ(fr3.Attribute("bndDetail", "DataSetName"), "frxdbtblMaster");
  EXPECT_EQ(fr3.Attribute("dbCompany", "DataField"), "Company");
  EXPECT_EQ(fr3.Attribute("lblTitle", "Left"), "8");  // from the ancestor
}

TEST(ReportForms, AnInheritedFormWithoutItsAncestorIsNamedWithTheReason) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // beside Sales.dfm
    std::string why;                                         // after the folder's path
  };
  // clang-format off
  const Case cases[] = {
      {"ancestor form missing", {{"Sales.pas", DelphiUnit("Sales", "TfrmSales", "TfrmBaseReport")}},
       "an inherited form whose ancestor, the form of TfrmBaseReport, is not in the project folder <dir>/"},
      {"unit missing", {},
       "an inherited form whose unit <dir>/Sales.pas, which names its ancestor, is missing"},
      {"class not in the unit", {{"Sales.pas", DelphiUnit("Sales", "TfrmOther", "TfrmBaseReport")}},
       "an inherited form whose unit <dir>/Sales.pas does not declare the class TfrmSales"},
      {"the form is its own ancestor", {{"Sales.pas", DelphiUnit("Sales", "TfrmSales", "TfrmSales")}},
       "the ancestors of Sales.dfm form a loop"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "Sales.dfm", kSales);
    for (const auto& [name, text] : c.files) WriteFile(dir / name, text);
    ReportServices services;
    const std::string out = dir / "Vexa_Report_QR_To_FR/";
    Report_QR_To_FR(services.services, dir / "Sales.dfm", out, SteppingClock());

    std::string why = c.why;
    if (const std::size_t at = why.find("<dir>/"); at != std::string::npos) why.replace(at, 6, dir.path());
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].caption, "Vexa");
    EXPECT_EQ(services.messages.shown[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(services.messages.shown[0].text,
              "[QR_TO_FR] Report not converted\r\nFile : " + (dir / "Sales.dfm") + "\r\nDescription : " + why + "\r\n");
    EXPECT_EQ(
        services.log.lines(),
        std::vector<std::string>{"     Report - QR To FR - NOT CONVERTED : " + (dir / "Sales.dfm") + " : " + why});
    for (const auto& entry : std::filesystem::directory_iterator(out))
      EXPECT_NE(entry.path().extension(), ".fr3") << entry.path();
  }
}

// The report step gets the destination's copy of the form; the ancestors
// stay in the project folder.
TEST(ReportForms, AncestorsAreLookedForInTheProjectFolder) {
  TempDir dir;
  WriteSalesProject(dir / "src/", dir / "dst/");
  ReportServices services;
  Report_QR_To_FR(services.services, dir / "dst/Sales.dfm", dir / "dst/out/", SteppingClock(), dir / "src");
  EXPECT_TRUE(services.messages.shown.empty());
  EXPECT_TRUE(Exists(dir / "dst/out/Sales_dfm_frmsales_QR.fr3"));
}

}  // namespace
}  // namespace vexa::report
