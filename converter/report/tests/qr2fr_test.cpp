// QuickReport to FastReport: the whole road on a form with every band and
// control kind against golden files, then the page settings, data sets,
// child-band links and control rules case by case.
#include <pugixml.hpp>

#include "qr2fr_test_support.h"
#include "vexa/report/qr_to_fr.h"

namespace vexa::report {
namespace {

using namespace testsupport;

TEST(QuickReportToFastReport, GoldenReportWithEveryBandAndControlKind) {
  TempDir dir;
  const std::string form = dir / "Invoice.dfm";
  WriteFile(form, ReadFile(FixturePath("Invoice.dfm")));
  ReportServices services;
  const std::string folder = dir / "Vexa_Report_QR_To_FR/";
  Report_QR_To_FR(services.services, form, folder, SteppingClock());

  EXPECT_TRUE(services.messages.shown.empty());
  const std::string fr3 = folder + "Invoice_dfm_frminvoice_QR.fr3";
  ASSERT_TRUE(vexa::testing::Exists(fr3));
  EXPECT_EQ(services.log.lines(), std::vector<std::string>{"     Report - QR To FR : " + fr3});
  ExpectGolden(ReadFile(folder + "_VEXA_QR2FR_Source/Invoice.dfm.qr"), "Invoice.dfm.qr");
  ExpectGolden(ReadFile(fr3), "Invoice_dfm_frminvoice_QR.fr3");
  EXPECT_EQ(ReadFile(folder + "_VEXA_QR2FR_Source/Invoice.qr"), ReadFile(form));

  const std::string text = ReadFile(fr3);
  ExpectWellFormedFr3(text);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
  int bands = 0;
  for ([[maybe_unused]] pugi::xml_node band : doc.child("TfrxReport").child("TfrxReportPage").children()) ++bands;
  EXPECT_EQ(bands, 7);  // the sub-detail band is a detail data band
}

TEST(QuickReportToFastReport, GoldenReportWithCheckBoxesAndBarcodes) {
  TempDir dir;
  const std::string form = dir / "Labels.dfm";
  WriteFile(form, ReadFile(FixturePath("Labels.dfm")));
  ReportServices services;
  const std::string folder = dir / "Vexa_Report_QR_To_FR/";
  Report_QR_To_FR(services.services, form, folder, SteppingClock());

  EXPECT_TRUE(services.messages.shown.empty());
  const std::string fr3 = folder + "Labels_dfm_frmlabels_QR.fr3";
  ASSERT_TRUE(vexa::testing::Exists(fr3));
  ExpectGolden(ReadFile(fr3), "Labels_dfm_frmlabels_QR.fr3");

  const std::string text = ReadFile(fr3);
  ExpectWellFormedFr3(text);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
  const pugi::xml_node band = doc.child("TfrxReport").child("TfrxReportPage").child("TfrxMasterData");
  std::vector<std::string> views;
  for (pugi::xml_node view : band.children())
    views.push_back(std::string(view.name()) + " " + view.attribute("Name").value());
  // The data-aware check box is read but not converted.
  EXPECT_EQ(views, (std::vector<std::string>{"TfrxCheckBoxView cbFragile", "TfrxCheckBoxView cbInsured",
                                             "TfrxBarCodeView bcTracking", "TfrxBarCodeView bcEmpty",
                                             "TfrxBarCodeView ean13", "TfrxBarCodeView eanField"}));
  const auto view = [&](const char* name) { return band.find_child_by_attribute("Name", name); };
  EXPECT_FALSE(view("cbFragile").attribute("Checked"));  // True is the view's default
  EXPECT_STREQ(view("cbInsured").attribute("Checked").value(), "False");
  EXPECT_STREQ(view("cbInsured").attribute("Visible").value(), "False");
  EXPECT_STREQ(view("bcTracking").attribute("Text").value(), "TRACK-0042 & \"more\"");
  // Bounds from the inch values, read after the plain ones.
  EXPECT_STREQ(view("bcTracking").attribute("Width").value(), "240");
  EXPECT_STREQ(view("bcTracking").attribute("Top").value(), "8");
  EXPECT_FALSE(view("bcEmpty").attribute("Text"));
  EXPECT_STREQ(view("ean13").attribute("Text").value(), "2001234567893");
  EXPECT_STREQ(view("eanField").attribute("Text").value(), "96385074");
}

TEST(QuickReportToFastReport, PageSettingsByUnitOrientationAndA4Option) {
  struct Case {
    const char* what;
    const char* units;
    const char* orientation;
    const char* values;  // top, length, bottom, width, left, right, column space
    bool marginA4;
    double width, height;
    int paperSize;
    double left, right, top, bottom;
  };
  // clang-format off
  const Case cases[] = {
      {"native",              "Native", "poPortrait",  "100 2970 150 2100 200 250 0", false, 210, 297, 256, 20, 25, 10, 15},
      {"native ignores A4",   "Native", "poPortrait",  "100 2970 150 2100 200 250 0", true,  210, 297, 256, 20, 25, 10, 15},
      {"mm with A4",          "MM",     "poPortrait",  "100 2970 150 2000 200 250 0", true,  210, 297, 9,   10, 10, 10, 10},
      {"mm",                  "MM",     "poPortrait",  "127 2794 127 2159 190.5 190.5 0", false, 215.9, 279.4, 256, 19.05, 19.05, 12.7, 12.7},
      {"inches in mm",        "Inches", "poPortrait",  "127 2794 127 2159 190.5 190.5 0", false, 215.9, 279.4, 256, 19.05, 19.05, 12.7, 12.7},
      {"pixels in mm",        "Pixels", "poPortrait",  "100 2970 100 2100 100 100 0", false, 210, 297, 256, 10, 10, 10, 10},
      {"landscape A4",        "MM",     "poLandscape", "100 2100 100 2970 100 100 0", true,  297, 210, 9,   10, 10, 10, 10},
      {"landscape native",    "Native", "poLandscape", "100 2100 100 2970 100 100 0", false, 297, 210, 256, 10, 10, 10, 10},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Converted r(std::string("object Rep: TQuickRep\n  Units = ") + c.units + "\n  Page.Orientation = " + c.orientation +
                    "\n  Page.Values = (" + c.values + ")\nend\n",
                c.marginA4);
    const reports::FrxReportPage& page = r.page();
    EXPECT_EQ(page.Name(), "Page1");
    EXPECT_EQ(page.Orientation == reports::FrxOrientation::poLandscape, std::string(c.orientation) == "poLandscape");
    EXPECT_DOUBLE_EQ(page.PaperWidth, c.width);
    EXPECT_DOUBLE_EQ(page.PaperHeight, c.height);
    EXPECT_EQ(page.PaperSize, c.paperSize);
    EXPECT_DOUBLE_EQ(page.LeftMargin, c.left);
    EXPECT_DOUBLE_EQ(page.RightMargin, c.right);
    EXPECT_DOUBLE_EQ(page.TopMargin, c.top);
    EXPECT_DOUBLE_EQ(page.BottomMargin, c.bottom);
  }
}

TEST(QuickReportToFastReport, DataSetsOfDetailBands) {
  struct Case {
    const char* line;
    const char* dataSet;  // nullptr: none
  };
  // clang-format off
  const Case cases[] = {
      {"  DataSet = DataModule1.Table1\n", "frxdbDataModule1_Table1"},
      {"  DataSet = Table1\n", "frxdbTable1"},
      {"", nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Converted r(std::string("object Rep: TQuickRep\n") + c.line +
                "  object D1: TQRBand\n    BandType = rbDetail\n  end\n"
                "  object D2: TQRBand\n    BandType = rbDetail\n  end\nend\n");
    const reports::FrxDBDataset* first = r.band(0).DataSet;
    const reports::FrxDBDataset* second = r.band(1).DataSet;
    if (!c.dataSet) {
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(second, nullptr);
      continue;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);  // a data-set object of its own for each band
    EXPECT_EQ(first->Name, c.dataSet);
    EXPECT_EQ(first->UserName, c.dataSet);
  }
}

TEST(QuickReportToFastReport, ChildBandsLinkOnlyToParentsConvertedBefore) {
  Converted r(
      "object Rep: TQuickRep\n"
      "  object Early: TQRChildBand\n    ParentBand = Title\n  end\n"
      "  object Title: TQRBand\n  end\n"
      "  object Late: TQRChildBand\n    ParentBand = Title\n  end\n"
      "  object Footer: TQRBand\n    BandType = rbPageFooter\n  end\n"
      "  object FooterChild: TQRChildBand\n    ParentBand = Footer\n  end\n"
      "  object Sub: TQRSubDetail\n  end\n"
      "  object SubChild: TQRChildBand\n    ParentBand = Sub\n  end\n"
      "end\n");
  ASSERT_EQ(r.page().Bands.size(), 7u);
  EXPECT_EQ(r.band(1).Name(), "Title");
  EXPECT_EQ(r.band(1).Child, &r.band(2));
  EXPECT_EQ(r.band(3).Child, &r.band(4));  // linked, though a page footer does not save it
  EXPECT_EQ(r.band(5).Child, &r.band(6));  // a sub-detail band is there to link to
  const std::string text = r.destination.SaveToText();
  EXPECT_NE(text.find("<TfrxReportTitle Name=\"Title\""), std::string::npos);
  EXPECT_NE(text.find("Width=\"0\" Child=\"Late\"/>"), std::string::npos);
  EXPECT_EQ(text.find("Child=\"FooterChild\""), std::string::npos);
}

TEST(QuickReportToFastReport, ControlRules) {
  Converted r(
      "object Rep: TQuickRep\n"
      "  object B: TQRBand\n"
      "    object Memo: TQRMemo\n      Caption = 'caption'\n      Lines.Strings = (\n        'a'\n        'b')\n    "
      "end\n"
      "    object EmptyCaption: TQRLabel\n      Lines.Strings = (\n        'from lines')\n    end\n"
      "    object ExprMemo: TQRExprMemo\n      Caption = 'one'#13#10'two'#10'three'\n"
      "      Lines.Strings = (\n        'x')\n    end\n"
      "    object Off: TQRLabel\n      Enabled = False\n      Alignment = taRightJustify\n      AutoSize = False\n"
      "    end\n"
      "    object Angled: TQRAngledLabel\n    end\n"
      "    object Rule: TQRHRule\n    end\n"
      "    object HLine: TQRShape\n      Left = 1\n      Top = 2\n      Width = 300\n      Height = 9\n"
      "      Shape = qrsHorLine\n      Brush.Color = clWhite\n      Pen.Color = clRed\n      Pen.Width = 3\n    end\n"
      "    object Other: TQRShape\n      Shape = qrsTopAndBottom\n    end\n"
      "  end\n"
      "end\n");
  const auto& views = r.band(0).Views;
  ASSERT_EQ(views.size(), 6u);
  const auto text = [&](std::size_t i) { return dynamic_cast<const reports::FrxMemoView&>(*views[i]).Text; };
  EXPECT_EQ(text(0), "a\r\nb\r\n");
  EXPECT_EQ(text(1), "from lines\r\n");
  EXPECT_EQ(text(2), "one\r\ntwo\r\nthree\r\n");
  const auto& off = dynamic_cast<const reports::FrxMemoView&>(*views[3]);
  EXPECT_FALSE(off.Visible);
  EXPECT_FALSE(off.AutoWidth);
  EXPECT_EQ(off.HAlign, reports::FrxHAlign::haRight);
  EXPECT_FALSE(off.ParentFont);
  const auto& line = dynamic_cast<const reports::FrxLineView&>(*views[4]);
  EXPECT_EQ(line.Name(), "HLine");
  EXPECT_EQ(line.Color, 0x0000FF);  // the pen's, not the brush's
  EXPECT_EQ(line.FrameWidth, 3);
  EXPECT_EQ(line.Top, 6);  // across the middle of the shape
  EXPECT_EQ(line.Height, 0);
  EXPECT_EQ(line.Width, 300);
  const auto& other = dynamic_cast<const reports::FrxShapeView&>(*views[5]);
  EXPECT_EQ(other.Shape, reports::FrxShapeKind::skRectangle);
  EXPECT_EQ(other.FillBackColor, reports::clWhite);
}

TEST(QuickReportToFastReport, FailuresOfConvert) {
  ReportServices services;
  TVexa_Report_QR2FR converter(services.services);
  reports::FrxReport destination(SteppingClock());
  EXPECT_THROW(
      {
        try {
          converter.Convert();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Original Report not assigned");
          throw;
        }
      },
      std::runtime_error);
  auto root = streaming::ReadComponentFromText("object Page1: TQuickRep\n  object B: TQRBand\n  end\nend\n",
                                               QuickReportRegistry());
  converter.Original = &dynamic_cast<const reports::TQuickRep&>(*root);
  try {
    converter.Convert();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Destination Report not assigned");
  }

  // A converted name that the report already has ("Page1" is the page's).
  auto clash = streaming::ReadComponentFromText("object Rep: TQuickRep\n  object page1: TQRBand\n  end\nend\n",
                                                QuickReportRegistry());
  converter.Original = &dynamic_cast<const reports::TQuickRep&>(*clash);
  converter.Destination = &destination;
  EXPECT_THROW(converter.Convert(), reports::ReportError);

  // Convert starts from a cleared report.
  converter.Original = &dynamic_cast<const reports::TQuickRep&>(*root);
  converter.Convert();
  converter.Convert();
  ASSERT_EQ(destination.Pages().size(), 1u);
  EXPECT_EQ(destination.Pages()[0]->Bands.size(), 1u);
}

}  // namespace
}  // namespace vexa::report
