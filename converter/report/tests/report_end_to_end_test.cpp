// The built program, headless, runs the example batch file that converts the
// QuickReport example: the form and unit are copied unchanged, the report
// becomes a .fr3 file (the golden, dates aside) and its .qr source text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <pugixml.hpp>
#include <regex>

#include "report_test_support.h"
#include "vexa/rtl/text.h"
#include "vexa/streaming/object_text.h"

extern char** environ;

namespace vexa::report {
namespace {

using namespace testsupport;

// Starts the program in `folder` with no display, no service address and its
// per-user folders under `home`; stdout and stderr go to `output`. Returns
// the exit code (-1 when it did not end normally).
int RunVexaHeadless(const std::vector<std::string>& args, const std::string& folder, const std::string& home,
                    const std::string& output) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && name != "VEXA_SERVICE_URL" &&
        name != "XDG_CONFIG_HOME" && name != "VEXA_DB_DIR")
      env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + home + "cfg");
  env.push_back("VEXA_DB_DIR=" + home + "db");

  const std::string program = std::string(VEXA_BIN_DIR) + "/Vexa";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
      RunVexaHeadless({"/CONFIG:examples/vexa-report-batch.ini"}, dir / "run", dir.path(), dir / "output.txt");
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
