// The FastReport model and its .fr3 save: value formats, escaping, the
// page's paper settings, object names and the document framing.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "vexa/reports/fastreport.h"
#include "vexa/reports/fr3_format.h"
#include "vexa/reports/rich_text.h"

namespace vexa::reports {
namespace {

TEST(Fr3Format, Escaping) {
  struct Case {
    std::string_view in, out;
  };
  // clang-format off
  const Case cases[] = {
      {"plain",              "plain"},
      {"say \"hi\"",         "say &#34;hi&#34;"},
      {"a & b < c > d",      "a &#38; b &#60; c &#62; d"},
      {"one\r\ntwo\n",       "one&#13;&#10;two&#10;"},
      {"&quot;x&quot;",      "&#34;x&#34;"},       // the entity itself becomes a quote
      {"&quo",               "&#38;quo"},
      {"caf\xC3\xA9\ttab",   "caf\xC3\xA9\ttab"},  // UTF-8 and tabs pass unchanged
      // Characters XML 1.0 cannot hold are left out, so the file stays well-formed.
      {std::string_view("a\x1B" "b\0c\x7F", 6), "abc\x7F"},
      {"\xED\xA0\x80x",       "x"},                   // an encoded surrogate
      {"\xEF\xBF\xBFy",       "y"},                   // U+FFFF
      // A byte that is no UTF-8 is its Windows-1252 character.
      {"\x80 5",              "\xE2\x82\xAC 5"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Fr3Escape(c.in), c.out) << c.in;
  EXPECT_EQ(Fr3DroppedCharacters(std::string_view("a\033b\0c", 5)), 2);
  EXPECT_EQ(Fr3DroppedCharacters("\xED\xA0\x80\xEF\xBF\xBE"), 2);
  EXPECT_EQ(Fr3DroppedCharacters("caf\xC3\xA9 \x80\r\n\t"), 0);
}

TEST(Fr3Format, NumbersInShortestGeneralForm) {
  struct Case {
    double in;
    std::string_view out;
  };
  // clang-format off
  const Case cases[] = {
      {0, "0"}, {-0.0, "0"}, {1, "1"}, {37.5, "37.5"}, {-12, "-12"}, {0.1, "0.1"},
      {2100 / 10.0, "210"}, {1.0 / 3, "0.333333333333333"}, {46372.25, "46372.25"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Fr3Float(c.in), c.out) << c.in;
}

TEST(Fr3Format, BinaryPropertyFraming) {
  EXPECT_EQ(Fr3PropData("Data", std::string("\x01\xAB", 2)), "04446174610A0200000001AB");
  EXPECT_EQ(Fr3PropData("RichEdit", ""),
            "085269636845646974"
            "0A"
            "00000000");
}

TEST(FrxReportPage, PaperSettings) {
  struct Case {
    const char* what;
    void (*apply)(FrxReportPage&);
    double width, height;
    int size;
  };
  // clang-format off
  const Case cases[] = {
      {"defaults",             [](FrxReportPage&) {},                                                    210, 297, 9},
      {"custom size",          [](FrxReportPage& p) { p.SetPaperWidth(100); p.SetPaperHeight(50); },  100,  50, 256},
      {"landscape swaps",      [](FrxReportPage& p) { p.SetOrientation(FrxOrientation::poLandscape); }, 297, 210, 9},
      {"A4 follows landscape", [](FrxReportPage& p) { p.SetPaperWidth(1); p.SetOrientation(FrxOrientation::poLandscape);
                                                      p.SetPaperSize(9); },                               297, 210, 9},
      {"portrait twice",       [](FrxReportPage& p) { p.SetOrientation(FrxOrientation::poPortrait); },  210, 297, 9},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrxReport report([] { return 0.0; });
    FrxReportPage& page = report.AddPage();
    c.apply(page);
    EXPECT_EQ(page.PaperWidth, c.width);
    EXPECT_EQ(page.PaperHeight, c.height);
    EXPECT_EQ(page.PaperSize, c.size);
    EXPECT_EQ(page.LeftMargin, 10);
  }
}

TEST(FrxReport, NamesAreUniqueIgnoringCase) {
  FrxReport report([] { return 0.0; });
  FrxReportPage& page = report.AddPage();
  EXPECT_EQ(page.Name(), "Page1");
  FrxBand& first = report.AddBand(page, FrxBandKind::MasterData);
  FrxBand& second = report.AddBand(page, FrxBandKind::MasterData);
  EXPECT_EQ(first.Name(), "MasterData1");
  EXPECT_EQ(second.Name(), "MasterData2");
  auto& memo = report.AddView<FrxMemoView>(second);
  EXPECT_EQ(memo.Name(), "Memo1");
  report.SetName(first, "Memo2");
  EXPECT_EQ(report.AddView<FrxMemoView>(second).Name(), "Memo3");
  report.SetName(memo, "MEMO1");  // its own name in another case
  EXPECT_EQ(page.FindObject("memo1"), &memo);
  EXPECT_EQ(page.FindObject("nothing"), nullptr);
  try {
    report.SetName(memo, "page1");
    FAIL() << "no error";
  } catch (const ReportError& e) {
    EXPECT_STREQ(e.what(), "Duplicate name: page1");
  }
  EXPECT_EQ(memo.Name(), "MEMO1");
}

TEST(FrxReport, SavesTheDocumentFraming) {
  double tick = 46000.5;
  FrxReport report([&] { return tick += 0.25; });
  EXPECT_EQ(report.SaveToText(),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
            "<TfrxReport Version=\"6.7\" DotMatrixReport=\"False\" IniFile=\"\\Software\\Fast Reports\" "
            "PreviewOptions.Buttons=\"167935\" PreviewOptions.Zoom=\"1\" PrintOptions.Printer=\"Default\" "
            "PrintOptions.PrintOnSheet=\"0\" ReportOptions.CreateDate=\"46000.75\" "
            "ReportOptions.Description.Text=\"\" ReportOptions.LastChange=\"46001\" ScriptLanguage=\"PascalScript\" "
            "ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\"/>\r\n");

  FrxReportPage& page = report.AddPage();
  report.AddBand(page, FrxBandKind::PageFooter);
  const std::string text = report.SaveToText();
  EXPECT_NE(text.find("\">\r\n  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\""), std::string::npos) << text;
  EXPECT_NE(text.find("\">\r\n    <TfrxPageFooter Name=\"PageFooter1\" FillType=\"ftBrush\""), std::string::npos);
  EXPECT_NE(text.find("Width=\"0\"/>\r\n  </TfrxReportPage>\r\n</TfrxReport>\r\n"), std::string::npos) << text;
}

// Every view kind, with text that needs escaping, saved and read back by an
// XML parser.
TEST(FrxReport, SavedTextIsWellFormedXml) {
  FrxReport report([] { return 1.5; });
  FrxReportPage& page = report.AddPage();
  FrxBand& band = report.AddBand(page, FrxBandKind::MasterData);
  band.DataSet = &report.AddDataSet("frxdbTable1");
  auto& memo = report.AddView<FrxMemoView>(band);
  memo.Text = "<b> \"quoted\" & more\r\nline two\r\n";
  memo.AssignFont(FrxFont{});
  TFont font;
  font.Name = "Times {New}";
  report.AddView<FrxRichView>(band).RichText = RichTextFromLines({"r\xC3\xA9sum\xC3\xA9 \\ {x}"}, font);
  report.AddView<FrxLineView>(band);
  report.AddView<FrxShapeView>(band).Shape = FrxShapeKind::skEllipse;
  report.AddView<FrxPictureView>(band).PictureData = "\x07TBitmap";
  report.AddView<FrxCheckBoxView>(band).Checked = false;
  report.AddView<FrxBarCodeView>(band).Text = "A&B";

  const std::string text = report.SaveToText();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
  pugi::xml_node master = doc.child("TfrxReport").child("TfrxReportPage").child("TfrxMasterData");
  EXPECT_STREQ(master.attribute("DataSetName").value(), "frxdbTable1");
  EXPECT_EQ(std::distance(master.children().begin(), master.children().end()), 7);
  EXPECT_STREQ(master.child("TfrxMemoView").attribute("Text").value(), "<b> \"quoted\" & more\r\nline two");
  EXPECT_STREQ(master.child("TfrxBarCodeView").attribute("Text").value(), "A&B");
  EXPECT_STREQ(master.child("TfrxCheckBoxView").attribute("Checked").value(), "False");
  EXPECT_STREQ(master.child("TfrxShapeView").attribute("Shape").value(), "skEllipse");
}

TEST(RichText, PlainLinesBecomeParagraphsInTheFont) {
  TFont font;
  font.Name = "Arial";
  font.Height = -16;
  font.Color.value = 0x0000FF;
  font.Style.bits = 1;  // bold
  EXPECT_EQ(RichTextFromLines({"a{b}", "\xE2\x82\xAC"}, font),
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset1 Arial;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
            "\\pard\\f0\\fs24\\b\\cf1 a\\{b\\}\\par\r\n\\u8364?\\par\r\n}\r\n");
  EXPECT_EQ(RichTextFromLines({"{\\rtf1 kept}"}, font), "{\\rtf1 kept}\r\n");
}

}  // namespace
}  // namespace vexa::reports
