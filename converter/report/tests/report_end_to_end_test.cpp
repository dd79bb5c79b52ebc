// The built program, headless, runs batch files in report mode: the example's
// QuickReport form becomes a .fr3 file (the golden, dates aside) and its .qr
// source text; a project of report forms as QuickReport writes them (a form
// that is a report, zoomed; an inherited report and its ancestor; one whose
// ancestor is missing; barcodes) has a .fr3 for every report, with its
// bands, expressions, system data, lines and text; numbers out of their
// controls' ranges (a page's, a band's, a control's, and those of a zoomed
// report as the file takes them) are named in the log and the objects take
// the defaults; a report folder that cannot be made is one error for the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <regex>
#include <span>

#include "report_test_support.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/headless_run.h"

namespace vexa::report {
namespace {

using namespace testsupport;

// The two dates of a saved report, which come from the clock.
std::string WithoutDates(const std::string& fr3) {
  static const std::regex kDate(R"((ReportOptions\.(CreateDate|LastChange))="[0-9.]+")");
  return std::regex_replace(fr3, kDate, "$1=\"<date>\"");
}

TEST(ReportEndToEnd, TheExampleBatchConvertsTheQuickReportForm) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples/";
  const std::string form = ReadFile(examples + "reports/SalesReport.dfm");
  const std::string unit = ReadFile(examples + "reports/SalesReport.pas");
  // The batch file's relative paths are taken from the folder the program runs in.
  std::filesystem::create_directories(dir / "run");
  std::filesystem::create_symlink(examples, dir / "run/examples");

  const int code =
      vexa::testing::RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:examples/vexa-report-batch.ini"},
                                 dir / "run", dir.path(), dir / "output.txt", {.tempFolderInHome = false});
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 0) << output;

  const std::string out = dir / "run/build/examples-reports/";
  const std::string reports = out + "Vexa_Report_QR_To_FR/";
  const std::string fr3Name = "SalesReport_dfm_frmsalesreport_QR.fr3";
  ASSERT_TRUE(Exists(reports + fr3Name)) << output;
  const std::string log = ReadFile(out + "VEXA_log.txt");
  EXPECT_NE(log.find("MODE REPORT ONLY: ACTIVE\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("     Report - QR To FR : build/examples-reports/Vexa_Report_QR_To_FR/" + fr3Name + "\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

  // Report mode copies the form and its unit as they are.
  EXPECT_EQ(ReadFile(out + "SalesReport.dfm"), form);
  EXPECT_EQ(ReadFile(out + "SalesReport.pas"), unit);

  // The report's source text: the report as root, event lines gone.
  const std::string qr = ReadFile(reports + "_VEXA_QR2FR_Source/SalesReport.dfm.qr");
  EXPECT_TRUE(rtl::StartsWith(qr, "object qrSales: TQuickRep\r\n    Left = 8\r\n"));
  EXPECT_EQ(qr.find("BeforePrint"), std::string::npos);
  EXPECT_EQ(qr.find("OnPrint"), std::string::npos);
  std::string error;
  EXPECT_TRUE(streaming::IsWellFormedObjectText(qr, &error)) << error;
  EXPECT_EQ(ReadFile(reports + "_VEXA_QR2FR_Source/SalesReport.qr"), form);

  const std::string fr3 = ReadFile(reports + fr3Name);
  ExpectWellFormedFr3(fr3);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(fr3.data(), fr3.size());
  ASSERT_TRUE(parsed) << parsed.description();
  std::vector<std::string> bands;
  for (pugi::xml_node band : doc.child("TfrxReport").child("TfrxReportPage").children())
    bands.push_back(std::string(band.name()) + " " + band.attribute("Name").value());
  EXPECT_EQ(bands, (std::vector<std::string>{"TfrxReportTitle bndTitle", "TfrxColumnHeader bndColumns",
                                             "TfrxMasterData bndDetail", "TfrxReportSummary bndSummary",
                                             "TfrxChild chbNotes", "TfrxPageFooter bndFooter"}));
  ExpectGolden(WithoutDates(fr3), fr3Name);

  EXPECT_EQ(ReadFile(examples + "reports/SalesReport.dfm"), form);
}

// The attributes of every object of an .fr3 of that class.
std::vector<pugi::xml_node> Objects(const pugi::xml_document& doc, const char* className) {
  std::vector<pugi::xml_node> out;
  for (const pugi::xpath_node& n : doc.select_nodes(("//" + std::string(className)).c_str())) out.push_back(n.node());
  return out;
}

// No position, size or font height of an .fr3 is past the range its object
// can have: sizes 0 to 65535, positions and font heights -65535 to 65535.
void ExpectNumbersInRange(const pugi::xml_document& doc) {
  for (pugi::xpath_node found : doc.select_nodes("//*")) {
    const pugi::xml_node node = found.node();
    SCOPED_TRACE(std::string(node.name()) + " " + node.attribute("Name").value());
    for (const char* size : {"Width", "Height"}) {
      if (!node.attribute(size)) continue;
      EXPECT_GE(node.attribute(size).as_double(), 0) << size;
      EXPECT_LE(node.attribute(size).as_double(), 65535) << size;
    }
    for (const char* position : {"Left", "Top", "Font.Height"}) {
      if (!node.attribute(position)) continue;
      EXPECT_GE(node.attribute(position).as_double(), -65535) << position;
      EXPECT_LE(node.attribute(position).as_double(), 65535) << position;
    }
  }
}

// The log names each of `named` ("object : property = value outside range")
// as out of range in `form`.
void ExpectNamedOutOfRange(const std::string& log, const std::string& form, std::span<const char* const> named) {
  for (const char* n : named) {
    const std::string line =
        "     Report - QR To FR - VALUE OUT OF RANGE : " + form + " : " + n + ", the default taken\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
}

// Each of `files` in `folder`, well-formed and with every number in range, read into `docs`.
void ReadFr3Files(const std::string& folder, std::span<const char* const> files, pugi::xml_document* docs) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const std::string fr3 = ReadFile(folder + files[i]);
    ExpectWellFormedFr3(fr3, files[i]);
    ASSERT_TRUE(docs[i].load_buffer(fr3.data(), fr3.size()));
    ExpectNumbersInRange(docs[i]);
  }
}

// An attribute of the object of that name in one of the files read.
struct Attribute {
  std::size_t file;
  const char* view;
  const char* name;
  const char* value;
};
void ExpectAttributes(std::span<const char* const> files, const pugi::xml_document* docs,
                      std::span<const Attribute> attributes) {
  for (const Attribute& a : attributes) {
    SCOPED_TRACE(std::string(files[a.file]) + " " + a.view + "." + a.name);
    const pugi::xml_node view = docs[a.file].select_node(("//*[@Name='" + std::string(a.view) + "']").c_str()).node();
    EXPECT_STREQ(view.attribute(a.name).value(), a.value);
  }
}

// The program run on a batch that converts the reports of the project folder
// `source` into `out`: its exit code; what it printed goes to dir/output.txt.
int RunReportBatch(const TempDir& dir, const std::string& source, const std::string& out) {
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nReport_QR_to_FR=TRUE\r\n\r\n[Vexa_Path]\r\n"
            "Source_Path_001=" +
                source + "\r\nDestination_Path_001=" + out + "\r\n");
  return vexa::testing::RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                                    dir.path(), dir / "output.txt", {.tempFolderInHome = false});
}

TEST(ReportEndToEnd, ReportFormsInheritedReportsAndTheirContents) {
  TempDir dir;
  const std::string source = FixturePath("qr_project");
  const std::string out = dir / "out/";
  const int code = RunReportBatch(dir, source, out);
  const std::string output = ReadFile(dir / "output.txt");
  // The inherited form without its ancestor is a warning, named with the reason.
  EXPECT_EQ(code, 1) << output;
  const std::string why =
      "an inherited form whose ancestor, the form of TqrpArchiveBase, is not in the project folder " + source + "/";
  EXPECT_NE(
      output.find("[Vexa] [QR_TO_FR] Report not converted\r\nFile : " + out + "Orphan.dfm\r\nDescription : " + why),
      std::string::npos)
      << output;
  const std::string log = ReadFile(out + "VEXA_log.txt");
  EXPECT_NE(log.find("     Report - QR To FR - NOT CONVERTED : " + out + "Orphan.dfm : " + why + "\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(
      log.find("     Report - QR To FR - CHARACTERS LEFT OUT : lblPrinter : 2 characters that XML cannot hold\r\n"),
      std::string::npos);
  EXPECT_NE(log.find("     Report - QR To FR - BARCODE KEPT AS CODE 39 : bcFim : FIMA has no FastReport type\r\n"),
            std::string::npos);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

  // Every form that is or holds a report has its .fr3, with every band.
  struct Report {
    const char* file;
    std::size_t bands;
  };
  const Report expected[] = {{"BaseRep_dfm_qrpbase_QR.fr3", 2},
                             {"CustList_dfm_qrpcustomers_QR.fr3", 5},
                             {"Invoice_dfm_qrpinvoice_QR.fr3", 6},
                             {"Labels_dfm_frmlabels_QR.fr3", 1}};
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(out + "Vexa_Report_QR_To_FR"))
    if (entry.path().extension() == ".fr3") written.push_back(entry.path().filename());
  std::sort(written.begin(), written.end());
  ASSERT_EQ(written.size(), std::size(expected));
  for (const Report& r : expected) {
    SCOPED_TRACE(r.file);
    const std::string fr3 = ReadFile(out + "Vexa_Report_QR_To_FR/" + r.file);
    ExpectWellFormedFr3(fr3, r.file);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(fr3.data(), fr3.size()));
    const pugi::xml_node page = doc.child("TfrxReport").child("TfrxReportPage");
    EXPECT_EQ(static_cast<std::size_t>(std::distance(page.children().begin(), page.children().end())), r.bands);
    // Expressions and system data are never empty.
    for (const pugi::xml_node memo : Objects(doc, "TfrxMemoView")) {
      const std::string name = memo.attribute("Name").value();
      if (name.starts_with("expr") || name.starts_with("sys")) {
        EXPECT_STRNE(memo.attribute("Text").value(), "") << name;
      }
    }
    // Lines are drawn with their pen, never white.
    for (const pugi::xml_node line : Objects(doc, "TfrxLineView")) {
      EXPECT_STRNE(line.attribute("Color").value(), "16777215") << line.attribute("Name").value();
      EXPECT_STRNE(line.attribute("Frame.Color").value(), "16777215") << line.attribute("Name").value();
    }
    // Views fit the printable width of the page.
    const double printable = (page.attribute("PaperWidth").as_double() - page.attribute("LeftMargin").as_double() -
                              page.attribute("RightMargin").as_double()) *
                             96 / 25.4;
    for (const pugi::xml_node band : page.children())
      for (const pugi::xml_node view : band.children())
        EXPECT_LE(view.attribute("Left").as_double() + view.attribute("Width").as_double(), printable + 0.001)
            << view.attribute("Name").value();
  }
  ExpectGolden(WithoutDates(ReadFile(out + "Vexa_Report_QR_To_FR/CustList_dfm_qrpcustomers_QR.fr3")),
               "CustList_dfm_qrpcustomers_QR.fr3");
  ExpectGolden(WithoutDates(ReadFile(out + "Vexa_Report_QR_To_FR/Invoice_dfm_qrpinvoice_QR.fr3")),
               "Invoice_dfm_qrpinvoice_QR.fr3");
  // The project's files are left as they were.
  EXPECT_EQ(ReadFile(out + "CustList.dfm"), ReadFile(source + "/CustList.dfm"));
}

// Numbers no control can compute with (a margin whose double overflows int,
// a zoom of two billion percent, bounds of 1E300 inches, a font size whose
// zoomed height is -2^31) are named with the form, the object and the value,
// and each control is converted as if the form had left the number out.
TEST(ReportEndToEnd, NumbersOutOfRangeAreNamedAndConvertedWithTheDefault) {
  TempDir dir;
  const std::string out = dir / "out/";
  const int code = RunReportBatch(dir, FixturePath("qr_ranges"), out);
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 0) << output;

  const std::string log = ReadFile(out + "VEXA_log.txt");
  struct Named {
    const char* object;
    const char* value;
    const char* range;
  };
  const Named named[] = {
      {"qrShelf", "Zoom = 2147483647", "1 to 1000"},
      {"bcAuto", "Margins = -1073741825", "0 to 65535"},
      {"bcWide", "Width = 2147483647", "0 to 65535"},
      {"bcInches", "WidthInInches = 1E300", "0 to 682.65625"},
      {"bcInches", "TopInInches = -1E300", "-682.65625 to 682.65625"},
      {"chkTall", "Height = -2147483648", "0 to 65535"},
      {"chkTall", "Frame.Width = 2147483647", "0 to 65535"},
      {"lblHuge", "FontSize = 1610612736", "0 to 65535"},
  };
  for (const Named& n : named) {
    const std::string line = "     Report - QR To FR - VALUE OUT OF RANGE : " + out + "Ranges.dfm : " + n.object +
                             " : " + n.value + " outside " + n.range + ", the default taken\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("bcKept"), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

  // Each view as the control is without the number: the report at a zoom of
  // 100, an EAN-8 auto-sized with its own margins (67 modules + 2 x 4), a
  // barcode's own width, the bounds in pixels, the report's font.
  struct Attribute {
    const char* fr3;
    const char* view;
    const char* name;
    const char* value;
  };
  const char* const shelf = "Ranges_dfm_frmranges_QR.fr3";
  const char* const zoomed = "Ranges_dfm_2_frmranges_QR.fr3";
  const Attribute attributes[] = {
      {shelf, "bcAuto", "Left", "8"},    {shelf, "bcAuto", "Width", "200"},         {shelf, "bcKept", "Width", "75"},
      {shelf, "bcWide", "Width", "120"}, {shelf, "bcInches", "Width", "300"},       {shelf, "bcInches", "Top", "80"},
      {shelf, "chkTall", "Height", "0"}, {zoomed, "lblHuge", "Font.Height", "-13"},
  };
  for (const Attribute& a : attributes) {
    SCOPED_TRACE(std::string(a.fr3) + " " + a.view + "." + a.name);
    const std::string fr3 = ReadFile(out + "Vexa_Report_QR_To_FR/" + a.fr3);
    ExpectWellFormedFr3(fr3, a.fr3);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(fr3.data(), fr3.size())) << output;
    const pugi::xml_node view = doc.select_node(("//*[@Name='" + std::string(a.view) + "']").c_str()).node();
    EXPECT_STREQ(view.attribute(a.name).value(), a.value);
  }
}

// The report of a filed issue, and one at a zoom: a page of negative sizes
// and a letter page with a margin past it, a band of negative height, a label far out and
// of huge width, sizes in tenths of a millimetre and a font height out of
// range. Each is named; the .fr3 holds an A4 page and the bounds, sizes and
// font of the controls without those numbers.
TEST(ReportEndToEnd, PageBandAndControlGeometryOutOfRangeIsNamedAndDefaulted) {
  TempDir dir;
  const std::string out = dir / "out/";
  const int code = RunReportBatch(dir, FixturePath("qr_geometry"), out);
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 0) << output;

  const std::string log = ReadFile(out + "VEXA_log.txt");
  const char* const named[] = {
      "qrIssue : Page.Values (length) = -2970.000000000000000000 outside 0 to 173394.6875",
      "qrIssue : Page.Values (width) = -2100.000000000000000000 outside 0 to 173394.6875",
      "qrIssue : Page.Values (top margin) = -2147483648.000000000000000000 outside 0 to 173394.6875",
      "bndDetail : Height = -2147483648 outside 0 to 65535",
      "lblFar : Left = 65536 outside -65535 to 65535",
      "lblFar : Top = -2147483647 outside -65535 to 65535",
      "lblFar : Width = 2147483647 outside 0 to 65535",
      "qrZoomed : Page.Values (left margin) = 2500.000000000000000000 outside 0 to 2159",
      "bndTitle : Size.Values (height) = -2147483648.000000000000000000 outside 0 to 173394.6875",
      "lblDeep : Size.Values (height) = -812851200000.000000000000000000 outside 0 to 173394.6875",
      "lblDeep : Font.Height = -2147483648 outside -65535 to 65535",
  };
  ExpectNamedOutOfRange(log, out + "Geometry.dfm", named);
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

  // No number of either file is past the range its control can have.
  const char* const files[] = {"Geometry_dfm_frmgeometry_QR.fr3", "Geometry_dfm_2_frmgeometry_QR.fr3"};
  pugi::xml_document docs[std::size(files)];
  ReadFr3Files(out + "Vexa_Report_QR_To_FR/", files, docs);
  for (const pugi::xml_document& doc : docs) {
    const pugi::xml_node page = doc.child("TfrxReport").child("TfrxReportPage");
    // A4, as the page is made: the values of a page go together, so a letter
    // page whose margin is past it becomes A4 as well.
    EXPECT_STREQ(page.attribute("PaperWidth").value(), "210");
    EXPECT_STREQ(page.attribute("PaperHeight").value(), "297");
    for (const char* margin : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
      EXPECT_STREQ(page.attribute(margin).value(), "10") << margin;
  }

  // The band and label of the issue without their numbers; the zoomed band
  // and label sized by their pixel bounds (48 and 24 at 120 percent), the
  // label's font of the default height.
  const Attribute attributes[] = {
      {0, "bndDetail", "Height", "0"},
      {0, "lblFar", "Left", "0"},
      {0, "lblFar", "Top", "0"},
      {0, "lblFar", "Width", "0"},
      {0, "lblFar", "Height", "17"},
      {1, "bndTitle", "Height", "40"},
      {1, "lblDeep", "Height", "20"},
      {1, "lblDeep", "Width", "166.666666666667"},
      {1, "lblDeep", "Font.Height", "-11"},
  };
  ExpectAttributes(files, docs, attributes);
}

// A link left in the destination in the place of a report folder is not
// followed: a real folder takes its place, the log says so, and nothing is
// written where the link pointed.
TEST(ReportEndToEnd, AFolderLinkInTheDestinationIsReplacedNotFollowed) {
  for (const char* linked : {"Vexa_Report_QR_To_FR", "Vexa_Report_QR_To_FR/_VEXA_QR2FR_Source"}) {
    SCOPED_TRACE(linked);
    TempDir dir;
    const std::string out = dir / "out/";
    std::filesystem::create_directories(dir / "outside");
    std::filesystem::create_directories(std::filesystem::path(out + linked).parent_path());
    std::filesystem::create_directory_symlink(dir / "outside", out + linked);

    const int code = RunReportBatch(dir, std::string(VEXA_SOURCE_DIR) + "/examples/reports", out);
    EXPECT_EQ(code, 0) << ReadFile(dir / "output.txt");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
    for (const std::string folder : {"Vexa_Report_QR_To_FR", "Vexa_Report_QR_To_FR/_VEXA_QR2FR_Source"})
      EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(out + folder))) << folder;
    EXPECT_TRUE(std::filesystem::exists(out + "Vexa_Report_QR_To_FR/SalesReport_dfm_frmsalesreport_QR.fr3"));
    const std::string log = ReadFile(out + "VEXA_log.txt");
    EXPECT_NE(log.find("     Report - QR To FR - LINK REPLACED BY A FOLDER : " + out + linked + " (it pointed at " +
                       dir / "outside" + ")\r\n"),
              std::string::npos)
        << log;
  }
}

// A report at a zoom other than 100 is written at 100 percent: at a zoom of
// 1 a band or label 680 wide would be 68000 in the file, and at 1000 a
// label's 65535 points a font 87380 high. A number that the file would take
// past its range is named with the zoom and its range as stored, and the
// object takes the default; a number the file does not take (sizes in
// tenths of a millimetre written in its place, a band's width) is not named.
TEST(ReportEndToEnd, NumbersOfAZoomedReportAreCheckedAsTheFileTakesThem) {
  TempDir dir;
  const std::string out = dir / "out/";
  const int code = RunReportBatch(dir, FixturePath("qr_zoom"), out);
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 0) << output;

  const std::string log = ReadFile(out + "VEXA_log.txt");
  const char* const named[] = {
      "bndTitle : Height (at Zoom = 1) = 680 outside 0 to 655.35",
      "lblWide : Width (at Zoom = 1) = 680 outside 0 to 655.35",
      "bcInches : LeftInInches (at Zoom = 1) = 7 outside -6.8265625 to 6.8265625",
      "bndDetail : Top (at Zoom = 1) = 656 outside -655.35 to 655.35",
      "lblHuge : FontSize (at Zoom = 1000) = 65535 outside 0 to 49151.25",
  };
  ExpectNamedOutOfRange(log, out + "Zoom.dfm", named);
  std::size_t lines = 0;
  for (std::size_t at = log.find("VALUE OUT OF RANGE"); at != std::string::npos;
       at = log.find("VALUE OUT OF RANGE", at + 1))
    ++lines;
  EXPECT_EQ(lines, std::size(named)) << log;
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

  const char* const files[] = {"Zoom_dfm_frmzoom_QR.fr3", "Zoom_dfm_2_frmzoom_QR.fr3"};
  pugi::xml_document docs[std::size(files)];
  ReadFr3Files(out + "Vexa_Report_QR_To_FR/", files, docs);
  // Without their numbers, the band and the label have none; a label at the
  // edge of the range is written at it; sizes in tenths of a millimetre
  // stand in for the pixels; the font of the label's points at the edge, and
  // the report's font for the one past it.
  const Attribute attributes[] = {
      {0, "bndTitle", "Height", "0"},
      {0, "lblWide", "Width", "0"},
      {0, "lblWide", "Left", "600"},
      {0, "lblEdge", "Left", "-65500"},
      {0, "lblEdge", "Top", "65500"},
      {0, "lblEdge", "Width", "65500"},
      {0, "bcInches", "Left", "0"},
      {0, "bcInches", "Width", "9600"},
      {0, "bndDetail", "Top", "0"},
      {0, "bndDetail", "Height", "37.7952755905512"},
      {0, "lblSized", "Width", "68"},
      {1, "lblHuge", "Font.Height", "-13"},
      {1, "lblLargest", "Font.Height", "-65535"},
      {1, "bndBig", "Height", "6553.5"},
  };
  ExpectAttributes(files, docs, attributes);
}

// A file in the place of the report folder: one error for the pass, naming
// the folder and the cause, a log line for each form whose reports are not
// converted, nothing for a form without a report, and the pass goes on. The
// file stays as it was.
TEST(ReportEndToEnd, AReportFolderThatCannotBeMadeIsOneErrorForThePass) {
  TempDir dir;
  const std::string source = dir / "src/";
  const std::string out = dir / "out/";
  std::filesystem::create_directories(source);
  std::filesystem::create_directories(out);
  // A report form, a form without a report and a form that holds one.
  for (const std::string name : {"Labels.dfm", "Labels.pas", "MainForm.dfm", "MainForm.pas"})
    std::filesystem::copy_file(FixturePath("qr_project/" + name), source + name);
  for (const std::string name : {"SalesReport.dfm", "SalesReport.pas"})
    std::filesystem::copy_file(std::string(VEXA_SOURCE_DIR) + "/examples/reports/" + name, source + name);
  WriteFile(out + "Vexa_Report_QR_To_FR", "not a folder\n");

  const int code = RunReportBatch(dir, source, out);
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 1) << output;
  const std::string folder = out + "Vexa_Report_QR_To_FR/";
  const std::string why = out + "Vexa_Report_QR_To_FR is a file, not a folder";
  const std::string box = "[Vexa] [QR_TO_FR] Report not converted\r\nFolder : " + folder + "\r\nDescription : " + why;
  EXPECT_NE(output.find(box), std::string::npos) << output;
  EXPECT_EQ(output.find("[QR_TO_FR]"), output.rfind("[QR_TO_FR]")) << output;

  const std::string log = ReadFile(out + "VEXA_log.txt");
  const std::string prefix = "     Report - QR To FR - ";
  std::vector<std::string> reportLines;
  for (const std::string& line : rtl::SplitLines(log))
    if (line.starts_with(prefix)) reportLines.push_back(line.substr(prefix.size()));
  EXPECT_EQ(reportLines, (std::vector<std::string>{
                             "FOLDER NOT MADE : " + folder + " : " + why,
                             "NOT CONVERTED : " + out + "Labels.dfm : the report folder cannot be made",
                             "NOT CONVERTED : " + out + "SalesReport.dfm : the report folder cannot be made",
                         }))
      << log;
  EXPECT_NE(log.find("Operation Complete"), std::string::npos) << log;

  // Every form and unit is there, as report mode leaves them.
  for (const std::string name : {"Labels.dfm", "MainForm.dfm", "MainForm.pas", "SalesReport.dfm", "SalesReport.pas"})
    EXPECT_EQ(ReadFile(out + name), ReadFile(source + name)) << name;
  EXPECT_EQ(ReadFile(out + "Vexa_Report_QR_To_FR"), "not a folder\n");
}

}  // namespace
}  // namespace vexa::report
