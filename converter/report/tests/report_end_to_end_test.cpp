// The built program, headless, runs the example batch file that converts the
// QuickReport example: the form and unit are copied unchanged, the report
// becomes a .fr3 file (the golden, dates aside) and its .qr source text.
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <regex>

#include "report_test_support.h"
#include "vexa/rtl/text.h"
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

}  // namespace
}  // namespace vexa::report
