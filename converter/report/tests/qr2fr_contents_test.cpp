// What the conversion carries over from the bands and controls, point by
// point: sub-detail bands, expressions and system data, lines, zoomed
// reports, barcode types, label colours and caption text.
#include "qr2fr_test_support.h"
#include "vexa/report/fr_barcode_types.h"
#include "vexa/reports/fr3_format.h"

namespace vexa::report {
namespace {

using namespace testsupport;
using reports::FrxBandKind;

// A report of the given lines, its bands and controls among them.
std::string Report(std::string_view lines) { return "object Rep: TQuickRep\n" + std::string(lines) + "end\n"; }
// One band of the given type holding the given control lines.
std::string Band(std::string_view type, std::string_view controls) {
  return "  object B: TQRBand\n    BandType = " + std::string(type) + "\n" + std::string(controls) + "  end\n";
}

std::string DataSetName(const reports::FrxBand& band) { return band.DataSet ? band.DataSet->Name : ""; }

TEST(QuickReportContents, SubDetailBandsBecomeDataBands) {
  struct Case {
    const char* what;
    std::string report;
    std::vector<std::pair<std::string, std::string>> bands;  // class, data set
  };
  const std::string item = "    object dbItem: TQRDBText\n      DataSet = Items\n      DataField = 'Item'\n    end\n";
  // clang-format off
  const Case cases[] = {
      {"under the detail band",
       Report("  DataSet = Orders\n"
              "  object Detail: TQRBand\n    BandType = rbDetail\n  end\n"
              "  object Lines: TQRSubDetail\n    DataSet = Items\n    Master = Rep\n" + item + "  end\n"),
       {{"TfrxMasterData", "frxdbOrders"}, {"TfrxDetailData", "frxdbItems"}}},
      {"the only data band",
       Report("  object Title: TQRBand\n  end\n"
              "  object Lines: TQRSubDetail\n    DataSet = DataModule1.Items\n" + item + "  end\n"),
       {{"TfrxReportTitle", ""}, {"TfrxMasterData", "frxdbDataModule1_Items"}}},
      {"one under another",
       Report("  object Detail: TQRBand\n    BandType = rbDetail\n  end\n"
              "  object Lines: TQRSubDetail\n    DataSet = Items\n    Master = Rep\n  end\n"
              "  object Parts: TQRSubDetail\n    DataSet = Parts\n    Master = Lines\n  end\n"),
       {{"TfrxMasterData", ""}, {"TfrxDetailData", "frxdbItems"}, {"TfrxSubdetailData", "frxdbParts"}}},
      {"one under another, no detail band",
       Report("  object Lines: TQRSubDetail\n    DataSet = Items\n  end\n"
              "  object Parts: TQRSubDetail\n    DataSet = Parts\n    Master = Lines\n  end\n"),
       {{"TfrxMasterData", "frxdbItems"}, {"TfrxDetailData", "frxdbParts"}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Converted r(c.report);
    std::vector<std::pair<std::string, std::string>> bands;
    for (const auto& band : r.page().Bands) bands.emplace_back(band->ClassName(), DataSetName(*band));
    EXPECT_EQ(bands, c.bands);
  }
  // The sub-detail band's controls come with it, bound to its data set.
  Converted r(cases[0].report);
  ASSERT_EQ(r.band(1).Views.size(), 1u);
  const auto& memo = r.view<reports::FrxMemoView>(1, 0);
  EXPECT_EQ(memo.Name(), "dbItem");
  EXPECT_EQ(memo.DataField, "Item");
  const std::string fr3 = r.destination.SaveToText();
  EXPECT_NE(fr3.find("<TfrxDetailData Name=\"Lines\" FillType=\"ftBrush\" FillGap.Top=\"0\" FillGap.Left=\"0\" "
                     "FillGap.Bottom=\"0\" FillGap.Right=\"0\" Frame.Typ=\"0\" Height=\"0\" Left=\"0\" Top=\"0\" "
                     "Width=\"0\" ColumnWidth=\"0\" ColumnGap=\"0\" DataSet=\"frxdbItems\" "
                     "DataSetName=\"frxdbItems\" RowCount=\"0\">"),
            std::string::npos)
      << fr3;
}

TEST(QuickReportContents, ExpressionsAndSystemDataFillTheirMemos) {
  struct Case {
    const char* control;  // the control's class and lines
    const char* text;
    const char* log;  // the log line it adds; empty: none
  };
  // clang-format off
  const Case cases[] = {
      {"TQRExpr\n      Expression = 'Orders.Total * 2'\n",   "[<frxdbDataModule1_Orders.\"Total\"> * 2]", ""},
      {"TQRExpr\n      Expression = 'SUM(Total)'\n",         "[SUM(<frxdbDataModule1_Orders.\"Total\">)]", ""},
      {"TQRExpr\n      Expression = 'TYPEOF(Total)'\n",      "TYPEOF(Total)",
       "Report - QR To FR - EXPRESSION KEPT AS TEXT : X : TYPEOF(Total)"},
      {"TQRSysData\n      Data = qrsPageNumber\n      Text = 'Page '\n", "Page [Page#]", ""},
      {"TQRSysData\n      Data = qrsReportTitle\n",          "Sales by month", ""},
      {"TQRSysData\n      Data = qrsDetailCount\n      Text = 'Orders: '\n", "Orders: [COUNT(Detail)]", ""},
      {"TQRSysData\n      Data = qrsDateTime\n",             "[Date] [Time]", ""},
      {"TQRSysData\n",                                       "[Time]", ""},  // the first data, not stored
      {"TQRSysData\n      Data = qrsColumnNo\n      Text = 'Column '\n", "Column qrsColumnNo",
       "Report - QR To FR - SYSTEM DATA KEPT AS TEXT : X : qrsColumnNo"},
      // A value of a later QuickReport still reads, and is kept as text.
      {"TQRSysData\n      Data = qrsCopyNumber\n",          "qrsCopyNumber",
       "Report - QR To FR - SYSTEM DATA KEPT AS TEXT : X : qrsCopyNumber"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Converted r(
        Report("  DataSet = DataModule1.Orders\n  ReportTitle = 'Sales by month'\n"
               "  object Detail: TQRBand\n    BandType = rbDetail\n    object X: " +
               std::string(c.control) + "    end\n  end\n"));
    EXPECT_EQ(r.view<reports::FrxMemoView>(0, 0).Text, c.text);
    EXPECT_EQ(r.log(), *c.log ? std::vector<std::string>{std::string("     ") + c.log} : std::vector<std::string>{});
    EXPECT_FALSE(r.destination.DoublePass);
  }
  // The page count needs FastReport's two passes.
  Converted r(Report(Band("rbPageFooter", "    object X: TQRSysData\n      Data = qrsPageCount\n    end\n")));
  EXPECT_EQ(r.view<reports::FrxMemoView>(0, 0).Text, "[TotalPages#]");
  EXPECT_NE(r.destination.SaveToText().find(" DotMatrixReport=\"False\" EngineOptions.DoublePass=\"True\" "),
            std::string::npos);
}

TEST(QuickReportContents, LinesAreDrawnWithThePenAcrossTheMiddle) {
  struct Case {
    const char* what;
    const char* shape;
    double left, top, width, height;
    const char* attributes;  // after the bounds
  };
  // clang-format off
  const Case cases[] = {
      {"horizontal", "Left = 10\n Top = 20\n Width = 300\n Height = 9\n Shape = qrsHorLine\n Brush.Color = clWhite\n"
                     " Pen.Color = clRed\n Pen.Width = 2\n",
       10, 24, 300, 0, " Color=\"255\" Frame.Color=\"255\" Frame.Typ=\"4\" Frame.Width=\"2\"/>"},
      {"vertical", "Left = 50\n Top = 4\n Width = 5\n Height = 70\n Shape = qrsVertLine\n Brush.Color = clWhite\n",
       52, 4, 0, 70, " Color=\"0\" Frame.Typ=\"1\"/>"},
      {"zoomed", "Left = 20\n Top = 40\n Width = 600\n Height = 10\n Shape = qrsHorLine\n",
       10, 22, 300, 0, " Color=\"0\" Frame.Typ=\"4\"/>"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool zoomed = std::string_view(c.what) == "zoomed";
    Converted r(Report((zoomed ? "  Zoom = 200\n" : "") +
                       Band("rbTitle", "    object L: TQRShape\n" + std::string(c.shape) + "    end\n")));
    const auto& line = r.view<reports::FrxLineView>(0, 0);
    EXPECT_EQ(line.Left, c.left);
    EXPECT_EQ(line.Top, c.top);
    EXPECT_EQ(line.Width, c.width);
    EXPECT_EQ(line.Height, c.height);
    const std::string fr3 = r.destination.SaveToText();
    EXPECT_NE(fr3.find(std::string(" Height=\"") + reports::Fr3Float(c.height) + "\"" + c.attributes),
              std::string::npos)
        << fr3;
  }
}

TEST(QuickReportContents, ZoomedReportsAtTheirDesignSize) {
  struct Case {
    const char* what;
    int zoom;
    const char* size;  // the control's Size.Values, or empty
    double left, top, width, height;
  };
  // The control: Left 120, Top 24, Width 240, Height 36 pixels at the zoom.
  // clang-format off
  const Case cases[] = {
      {"size in tenths of a millimetre", 120, "Size.Values = (79.375 264.583333333333 52.916666666667 529.166666666667)",
       100, 20, 200, 30},
      {"pixels without a size",          120, "", 100, 20, 200, 30},
      {"at 100 the pixels hold",         100, "Size.Values = (1 2 3 4)", 120, 24, 240, 36},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Converted r(
        Report("  Zoom = " + std::to_string(c.zoom) +
               "\n  object B: TQRBand\n    Top = 60\n    Height = 48\n"
               "    Size.Values = (105.833333333333 1000)\n"
               "    object L: TQRLabel\n      Left = 120\n      Top = 24\n      Width = 240\n      Height = 36\n"
               "      " +
               c.size + "\n      Caption = 'x'\n    end\n  end\n"));
    const auto& label = r.view<reports::FrxMemoView>(0, 0);
    EXPECT_NEAR(label.Left, c.left, 1e-9);
    EXPECT_NEAR(label.Top, c.top, 1e-9);
    EXPECT_NEAR(label.Width, c.width, 1e-9);
    EXPECT_NEAR(label.Height, c.height, 1e-9);
    EXPECT_NEAR(r.band(0).Top, c.zoom == 100 ? 60 : 50, 1e-9);
    EXPECT_NEAR(r.band(0).Height, c.zoom == 100 ? 48 : 40, 1e-9);
  }
  // The font is stored at the zoom too; its points are not.
  Converted r(Report("  Zoom = 120\n  Font.Height = -16\n" +
                     Band("rbTitle",
                          "    object L: TQRLabel\n      Font.Height = -19\n      ParentFont = False\n"
                          "      FontSize = 12\n    end\n    object P: TQRLabel\n      FontSize = 10\n    end\n"
                          "    object N: TQRLabel\n    end\n")));
  EXPECT_EQ(r.view<reports::FrxMemoView>(0, 0).Font.Height, -16);
  EXPECT_EQ(r.view<reports::FrxMemoView>(0, 1).Font.Height, -13);  // the report's font, in its own points
  EXPECT_EQ(r.view<reports::FrxMemoView>(0, 2).Font.Height, -16);  // no points stored: as it is
}

TEST(QuickReportContents, BarcodeTypesBySymbology) {
  using barqr5::TBarCodeType;
  struct Case {
    TBarCodeType type;
    const char* text;
    const char* fastReport;
    bool exact;
  };
  // clang-format off
  const Case cases[] = {
      {TBarCodeType::Code39,          "A1",            "bcCode39",               true},
      {TBarCodeType::Interleaved2Of5, "1234",          "bcCode_2_5_interleaved", true},
      {TBarCodeType::Code128,         "ab",            "bcCode128",              true},
      {TBarCodeType::PostNet,         "12345",         "bcCodePostNet",          true},
      {TBarCodeType::PostnetZip,      "12345",         "bcCodePostNet",          true},
      {TBarCodeType::PostNetZipPlus4, "123456789",     "bcCodePostNet",          true},
      {TBarCodeType::Postnet11,       "12345678901",   "bcCodePostNet",          true},
      {TBarCodeType::EAN,             "400638133393",  "bcCodeEAN13",            true},
      {TBarCodeType::EAN,             "9638507",       "bcCodeEAN8",             true},
      {TBarCodeType::EAN8,            "96385074",      "bcCodeEAN8",             true},
      {TBarCodeType::EAN13,           "2001234567893", "bcCodeEAN13",            true},
      {TBarCodeType::ITF14,           "1234567890123", "bcCode_ITF_14",          true},
      {TBarCodeType::FIMA,            "",              "bcCode39",               false},
      {TBarCodeType::FIMB,            "",              "bcCode39",               false},
      {TBarCodeType::FIMC,            "",              "bcCode39",               false},
      {TBarCodeType::EAN128,          "0101234",       "bcCodeEAN128",           true},
  };
  // clang-format on
  for (const Case& c : cases) {
    const FrBarType t = FastReportBarType(c.type, c.text);
    EXPECT_EQ(t.name, c.fastReport) << static_cast<int>(c.type);
    EXPECT_EQ(t.exact, c.exact) << static_cast<int>(c.type);
  }
  EXPECT_EQ(FastReportBarType(codebarre::TBarCodeType::bcEAN13).name, "bcCodeEAN13");
  EXPECT_EQ(FastReportBarType(codebarre::TBarCodeType::bcEAN8).name, "bcCodeEAN8");
  EXPECT_EQ(FastReportBarType(codebarre::TBarCodeType::bcUPC_A).name, "bcCodeUPC_A");
  EXPECT_EQ(FastReportBarType(codebarre::TBarCodeType::bcUnknown).name, "bcCodeEAN13");

  // Through the conversion: the type, the UPC-A text without its leading 0,
  // and a log line for the symbology FastReport lacks.
  Converted r(Report(Band("rbDetail",
                          "    object Ean: TQRBarcode\n      Text = '9638507'\n      BarCodeType = EAN\n    end\n"
                          "    object Fim: TQRBarcode\n      Text = 'A'\n      BarCodeType = FIMA\n    end\n"
                          "    object Upc: TQRBarCod\n      BarCode = '0012345678905'\n    end\n")));
  EXPECT_EQ(r.view<reports::FrxBarCodeView>(0, 0).BarType, "bcCodeEAN8");
  EXPECT_EQ(r.view<reports::FrxBarCodeView>(0, 1).BarType, "bcCode39");
  EXPECT_EQ(r.view<reports::FrxBarCodeView>(0, 2).BarType, "bcCodeUPC_A");
  EXPECT_EQ(r.view<reports::FrxBarCodeView>(0, 2).Text, "012345678905");
  EXPECT_EQ(r.log(), std::vector<std::string>{
                         "     Report - QR To FR - BARCODE KEPT AS CODE 39 : Fim : FIMA has no FastReport type"});
  EXPECT_NE(r.destination.SaveToText().find("Name=\"Ean\" AllowVectorExport=\"True\" Left=\"0\" Top=\"0\" "
                                            "Width=\"120\" Height=\"0\" BarType=\"bcCodeEAN8\""),
            std::string::npos);
}

TEST(QuickReportContents, ALabelsColourFillsItsMemoUnlessTransparent) {
  struct Case {
    const char* lines;
    std::int32_t fill;
  };
  // clang-format off
  const Case cases[] = {
      {"      Color = clYellow\n      Transparent = False\n", 0x00FFFF},
      {"",                                                  reports::clWhite},  // QuickReport's defaults
      {"      Color = clYellow\n      Transparent = True\n",  reports::kFrxNoColor},
      {"      Color = clNone\n",                            reports::kFrxNoColor},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Converted r(Report(Band("rbTitle", "    object L: TQRLabel\n" + std::string(c.lines) + "    end\n")));
    EXPECT_EQ(r.view<reports::FrxMemoView>(0, 0).FillBackColor, c.fill);
  }
  Converted r(Report(Band("rbTitle", "    object L: TQRDBText\n      Color = clYellow\n    end\n")));
  EXPECT_NE(r.destination.SaveToText().find(" Height=\"0\" AutoWidth=\"True\" Fill.BackColor=\"65535\" Font.Charset="),
            std::string::npos);
}

TEST(QuickReportContents, CaptionTextInTheFr3) {
  struct Case {
    const char* caption;    // as form text writes it
    std::string_view text;  // the memo's text
    const char* saved;      // its Text attribute
    const char* log;
  };
  // clang-format off
  const Case cases[] = {
      {"'Preis '#128",    "Preis \xE2\x82\xAC",  "Preis \xE2\x82\xAC",  ""},
      {"'5 \x80 '#150",   "5 \xE2\x82\xAC \xE2\x80\x93", "5 \xE2\x82\xAC \xE2\x80\x93", ""},
      {"#27'E'#0",        std::string_view("\033E\0", 3), "E",  "Report - QR To FR - CHARACTERS LEFT OUT : L : 2 characters that XML cannot hold"},
      {"'tab'#9'ok'",     "tab\tok",             "tab\tok", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Converted r(
        Report(Band("rbTitle", "    object L: TQRLabel\n      Caption = " + std::string(c.caption) + "\n    end\n")));
    // A caption's lines, each with its line end.
    EXPECT_EQ(r.view<reports::FrxMemoView>(0, 0).Text, std::string(c.text) + "\r\n");
    const std::string fr3 = r.destination.SaveToText();
    ExpectWellFormedFr3(fr3, c.caption);
    EXPECT_NE(fr3.find(std::string(" Text=\"") + c.saved + "\"/>"), std::string::npos) << fr3;
    EXPECT_EQ(r.log(), *c.log ? std::vector<std::string>{std::string("     ") + c.log} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vexa::report
