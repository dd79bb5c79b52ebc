// Runs the built program as a user would: Vexa headless through its start-up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "vexa/db/rule_database.h"
#include "vexa/registry/file_registry_store.h"
#include "vexa/rtl/ini.h"
#include "vexa/testing/temp_dir.h"
#include "vexa/testing/trickling_server.h"

namespace {

namespace fs = std::filesystem;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

std::string Snapshot(const fs::path& folder) {
  std::string all;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) all += fs::relative(f, folder).string() + "\n" + ReadFile(f.string());
  return all;
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

std::string Program(const char* name) { return "'" + std::string(VEXA_BIN_DIR) + "/" + name + "'"; }

// ------------------------------------------------------------ Vexa

// Vexa with no display, its settings and database in the temporary folder;
// `redirection` says where its output goes.
int RunVexa(const TempDir& dir, const std::string& arguments, const std::string& environment,
            const std::string& redirection) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u VEXA_SERVICE_URL "
      "-u VEXA_LOCATOR_URL " +
      environment + "XDG_CONFIG_HOME='" + dir / "cfg" + "' VEXA_DB_DIR='" + dir / "db" + "' " + Program("Vexa") + " " +
      arguments + " " + redirection + " < /dev/null";
  return ExitCode(std::system(command.c_str()));
}

// Both output streams go to output.txt.
int RunVexaHeadless(const TempDir& dir, const std::string& arguments, const std::string& environment = "") {
  return RunVexa(dir, arguments, environment, "> '" + dir / "output.txt" + "' 2>&1");
}

// A small project: one form with its unit, and its project file.
void WriteProject(const std::string& folder) {
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples/";
  for (const char* name : {"MainForm.dfm", "MainForm.pas"}) WriteFile(folder + name, ReadFile(examples + name));
  WriteFile(folder + "Demo.dproj", "<Project>\r\n</Project>\r\n");
}

TEST(VexaProgram, HeadlessStartUpEndsWithExitCodeZero) {
  TempDir dir;
  WriteProject(dir / "proj/");
  ASSERT_EQ(RunVexaHeadless(dir, "'" + dir / "proj/Demo.dproj" + "'"), 0) << ReadFile(dir / "output.txt");
  // No one at the window: the command line's pair was converted.
  EXPECT_NE(ReadFile(dir / "proj/FireMonkey/VEXA_log.txt").find("Operation Complete"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "proj/FireMonkey/MainForm.fmx"));
  vexa::rtl::IniFile ini(dir / "cfg/VexaConverter/Vexa.Ini");
  EXPECT_EQ(ini.ReadString("Debug", "LastOperation"),
            "[BEGIN SOURCE] Convert File : " + dir / "proj/FireMonkey/MainForm.fmx");
  // The end of a headless run closes the window: the command line's folders
  // were written back.
  EXPECT_EQ(ini.ReadString("Main", "LastSourceDir"), dir / "proj/");
  EXPECT_EQ(ini.ReadString("Main", "LastDestinationDir"), dir / "proj/FireMonkey");
  EXPECT_TRUE(fs::exists(dir / "db/" + std::string(vexa::db::kDatabaseFileName)));

  // A second start reads them back and, with a batch argument, keeps them
  // (the batch file is missing, which is reported: exit code 1).
  ASSERT_EQ(RunVexaHeadless(dir, "'/CONFIG:" + dir / "batch.ini" + "'"), 1) << ReadFile(dir / "output.txt");
  vexa::rtl::IniFile again(dir / "cfg/VexaConverter/Vexa.Ini");
  EXPECT_EQ(again.ReadString("Main", "LastSourceDir"), dir / "proj/");
  EXPECT_EQ(again.ReadString("Debug", "LastOperation"), "Open");
}

// Usage on request goes to standard output (exit code 0); a command line
// that is wrong gets it on standard error (exit code 2) and starts nothing.
TEST(VexaProgram, PrintsUsageOnRequestAndForAWrongCommandLine) {
  struct Case {
    const char* arguments;
    int code;
    const char* error;  // on standard error; nullptr: usage on standard output
    const char* environment = "";
  };
  // clang-format off
  const Case cases[] = {
      {"--help", 0, nullptr},
      {"-h", 0, nullptr},
      {"'/?'", 0, nullptr},
      {"/p --help", 0, nullptr},
      {"--verbose", 2, "Vexa: unknown option --verbose\n\nUsage:\n"},
      {"/p -x", 2, "Vexa: unknown option -x\n\nUsage:\n"},
      {"/a /b /c", 2, "Vexa: too many arguments: give a project folder and at most a destination folder\n\nUsage:\n"},
      // With a display too: no window opens on the folders of the last session.
      // (No server answers on this display: a window would fail, not wait.)
      {"/a /b /c", 2, "Vexa: too many arguments: give a project folder and at most a destination folder\n\nUsage:\n",
       "DISPLAY=:97 "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + c.arguments);
    TempDir dir;
    EXPECT_EQ(RunVexa(dir, c.arguments, c.environment, "> '" + dir / "out.txt" + "' 2> '" + dir / "err.txt" + "'"),
              c.code);
    const std::string out = ReadFile(dir / "out.txt"), err = ReadFile(dir / "err.txt");
    const std::string& usage = c.error ? err : out;
    EXPECT_EQ((c.error ? out : err), "");
    EXPECT_NE(usage.find(c.error ? c.error : "Usage:\n  Vexa [<project folder"), std::string::npos) << usage;
    for (const char* text :
         {"  Vexa /CONFIG:<batch file>\n", "[Vexa_Setting]\n", "    IDE_OUT=XE2|XE3|", "[Vexa_Option]\n",
          "    Vexa_Pack_Buttons=TRUE|FALSE ", "    PNG_Button_ImageList=TRUE|FALSE ", "[Vexa_Path]\n", "Exit codes",
          "  2  the command line is wrong"})
      EXPECT_NE(usage.find(text), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir / "cfg")) << "the program started";
  }
}

// Without a display the pair of the command line is converted as a one-pair
// batch would; a source folder that is not there is an error naming it.
TEST(VexaProgram, ConvertsTheCommandLinePairWithoutADisplay) {
  TempDir dir;
  WriteProject(dir / "src/");
  const std::string before = Snapshot(dir / "src");
  ASSERT_EQ(RunVexaHeadless(dir, "'" + dir / "src" + "' '" + dir / "out" + "'"), 0) << ReadFile(dir / "output.txt");
  EXPECT_NE(ReadFile(dir / "out/VEXA_log.txt").find("IDE OUTPUT: DX103\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "out/MainForm.fmx").find(": TButton"), std::string::npos);
  EXPECT_EQ(Snapshot(dir / "src"), before);

  EXPECT_EQ(RunVexaHeadless(dir, "'" + dir / "missing" + "' '" + dir / "out2" + "'"), 1);
  EXPECT_NE(ReadFile(dir / "output.txt")
                .find("[Error] The source folder " + dir / "missing/" + " does not exist; nothing was converted\n"),
            std::string::npos)
      << ReadFile(dir / "output.txt");
  EXPECT_FALSE(fs::exists(dir / "out2"));
}

TEST(VexaProgram, EntersItselfInTheIdeToolsMenuAndSaysSoOnce) {
  TempDir dir;
  ASSERT_EQ(RunVexaHeadless(dir, ""), 0) << ReadFile(dir / "output.txt");
  EXPECT_NE(ReadFile(dir / "output.txt").find("[Vexa] IDE Updated ( use Vexa from Tools menu )"), std::string::npos)
      << ReadFile(dir / "output.txt");
  const std::string folder = fs::canonical(VEXA_BIN_DIR).string() + "/";
  vexa::registry::FileRegistryStore store(dir / "cfg/VexaConverter/registry.ini");
  for (const char* key : {"Software\\Embarcadero\\BDS\\12.0\\Transfer\\Vexa - VCL To FireMonkey",
                          "Software\\Embarcadero\\BDS\\20.0\\Transfer\\Vexa Converter"}) {
    EXPECT_EQ(store.ReadString(key, "Params"), "$PROJECT") << key;
    EXPECT_EQ(store.ReadString(key, "Path"), folder + "Vexa") << key;
    EXPECT_EQ(store.ReadString(key, "WorkingDir"), folder) << key;
  }
  // The next start finds the entries as they should be.
  ASSERT_EQ(RunVexaHeadless(dir, ""), 0) << ReadFile(dir / "output.txt");
  EXPECT_EQ(ReadFile(dir / "output.txt").find("IDE Updated"), std::string::npos) << ReadFile(dir / "output.txt");
}

TEST(VexaProgram, DatabaseHeldByAnotherCopyStopsWithExitCodeTwo) {
  TempDir dir;
  const std::string settings = "[Main]\r\nLastSourceDir=/kept/\r\n";
  WriteFile(dir / "cfg/VexaConverter/Vexa.Ini", settings);
  fs::create_directories(dir / "db");
  auto holder = vexa::db::RuleDatabase::Open(dir / "db");  // this process is the running copy

  EXPECT_EQ(RunVexaHeadless(dir, "/somewhere"), 2);
  EXPECT_NE(ReadFile(dir / "output.txt").find("[Error] Vexa already open"), std::string::npos)
      << ReadFile(dir / "output.txt");
  EXPECT_EQ(ReadFile(dir / "cfg/VexaConverter/Vexa.Ini"), settings);
}

// ------------------------------------------------------------ the rule-data service

// The service program on a free port of this machine, for the length of a
// test; it logs the requests it answers in requests.log.
class RulesService {
 public:
  explicit RulesService(const TempDir& dir) : dir_(dir) {
    const std::string command = "sh -c 'exec " + Program("vexa-rules-service") + " --port 0 --port-file \"" +
                                dir / "port.txt" + "\" --request-log \"" + dir / "requests.log" +
                                "\" > /dev/null 2>&1' & echo $! > '" + dir / "pid.txt" + "'";
    std::system(command.c_str());
    for (int i = 0; i < 200 && !fs::exists(dir / "port.txt"); ++i) ::usleep(50000);
    if (fs::exists(dir / "port.txt")) port_ = std::stoi(ReadFile(dir / "port.txt"));
  }
  ~RulesService() {
    if (fs::exists(dir_ / "pid.txt")) std::system(("kill $(cat '" + dir_ / "pid.txt" + "') 2>/dev/null").c_str());
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::string Requests() const { return fs::exists(dir_ / "requests.log") ? ReadFile(dir_ / "requests.log") : ""; }

 private:
  const TempDir& dir_;
  int port_ = 0;
};

// The locator page is asked only when it is set, in the environment or the
// settings; its answer is the service the exchange then posts to.
TEST(VexaProgram, AsksTheLocatorPageAndThenTheServiceItNames) {
  struct Case {
    const char* name;
    bool environment;  // VEXA_LOCATOR_URL, else Locator in the settings file
    bool set;
  };
  const Case cases[] = {{"environment", true, true}, {"settings file", false, true}, {"not set", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    RulesService service(dir);
    ASSERT_GT(service.port(), 0);
    const std::string locator = service.Url("/vexa3.txt");
    std::string environment;
    if (c.set && c.environment) environment = "VEXA_LOCATOR_URL='" + locator + "' ";
    if (c.set && !c.environment)
      WriteFile(dir / "cfg/VexaConverter/Vexa.Ini", "[Service]\r\nLocator=" + locator + "\r\n");
    ASSERT_EQ(RunVexaHeadless(dir, "", environment), 0) << ReadFile(dir / "output.txt");
    EXPECT_EQ(service.Requests(), c.set ? "GET /vexa3.txt 200\n"
                                          "POST /firemon/vexa_update104.asp 200 Version=2&Build=650&IDE_OUT=\n"
                                        : "");
  }
}

TEST(VexaProgram, LoadsTheRulesFromTheServiceProgram) {
  TempDir dir;
  RulesService service(dir);
  ASSERT_GT(service.port(), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(service.port()) + "/firemon/";
  ASSERT_EQ(RunVexaHeadless(dir, "", "VEXA_SERVICE_URL='" + url + "' "), 0) << ReadFile(dir / "output.txt");
  EXPECT_EQ(ReadFile(dir / "output.txt").find("[Info]"), std::string::npos) << ReadFile(dir / "output.txt");
}

TEST(VexaProgram, ConvertsTheExamplesWithRulesFromTheServiceProgram) {
  TempDir dir;
  RulesService service(dir);
  ASSERT_GT(service.port(), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(service.port()) + "/firemon/";
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples";
  const std::string before = Snapshot(examples);
  WriteFile(dir / "batch.ini", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\nSource_Path_001=" +
                                   examples + "\r\nDestination_Path_001=" + dir / "out" + "\r\n");
  ASSERT_EQ(RunVexaHeadless(dir, "'/CONFIG:" + dir / "batch.ini" + "'", "VEXA_SERVICE_URL='" + url + "' "), 0)
      << ReadFile(dir / "output.txt");
  const std::string log = ReadFile(dir / "out/VEXA_log.txt");
  EXPECT_NE(log.find("Operation Complete"), std::string::npos) << log;
  // The service's clear rows reached the forms.
  EXPECT_NE(log.find("old VCL properties"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(dir / "out/MainForm.fmx"));
  EXPECT_EQ(Snapshot(examples), before);
}

TEST(VexaProgram, LoadsTheShippedRulesWithoutAnyServer) {
  TempDir dir;
  ASSERT_EQ(RunVexaHeadless(dir, ""), 0) << ReadFile(dir / "output.txt");
  EXPECT_EQ(ReadFile(dir / "output.txt").find("[Info]"), std::string::npos) << ReadFile(dir / "output.txt");
}

TEST(VexaProgram, UnreachableServiceStopsTheProgram) {
  TempDir dir;
  // A port bound on this machine but not listening refuses every connection.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/firemon/";
  EXPECT_EQ(RunVexaHeadless(dir, "/proj", "VEXA_SERVICE_URL='" + url + "' "), 2);
  EXPECT_NE(ReadFile(dir / "output.txt")
                .find("[Info] Vexa Server is offline - check internet connection\n" + url +
                      "vexa_update104.asp: cannot connect"),
            std::string::npos)
      << ReadFile(dir / "output.txt");
  // The stop closes the window the ordinary way: the settings were written.
  EXPECT_EQ(vexa::rtl::IniFile(dir / "cfg/VexaConverter/Vexa.Ini").ReadString("Main", "LastSourceDir"), "/proj/");
  ::close(fd);
}

// Rule data whose clear rows begin after a gap stops start-up, and the box
// says which section lacks its row 1 and where its rows begin.
TEST(VexaProgram, RuleDataWithoutRowOneStopsAndSaysWhy) {
  using vexa::testing::TricklingServer;
  using namespace std::chrono_literals;
  const std::string reply =
      "<HTML><BODY>\r\n[Update]\r\nValue=A\r\n[Conversion-Clear]\r\nClass_2=TEdit\r\nProperty_2=Ctl3D\r\n"
      "[Conversion-Position]\r\nClass_1=TButton\r\n</BODY></HTML>";
  TricklingServer service([&](const std::string&) { return TricklingServer::Whole(reply); }, 10ms);
  TempDir dir;
  EXPECT_EQ(RunVexaHeadless(dir, "/proj", "VEXA_SERVICE_URL='" + service.Url("/firemon/") + "' "), 2);
  EXPECT_NE(ReadFile(dir / "output.txt")
                .find("[Info] [C101] There is any connection problem with online DataBase Conversion\n"
                      "[Conversion-Clear] has no row 1: its rows begin at row 2, after a gap"),
            std::string::npos)
      << ReadFile(dir / "output.txt");
}

// A page that trickles its answer, one byte every 2 s so that no single read
// ever times out, holds start-up only for the bound of its exchange: the
// locator's then counts as unanswered, the service's like an unreachable one.
TEST(VexaProgram, StartUpGoesOnWhenAnAnswerTrickles) {
  using vexa::testing::TricklingServer;
  using namespace std::chrono_literals;
  const std::string reply =
      "<HTML><BODY>\r\n[Update]\r\nValue=A\r\n[Conversion-Clear]\r\nClass_1=TEdit\r\nProperty_1=Ctl3D\r\n"
      "[Conversion-Position]\r\nClass_1=TButton\r\n</BODY></HTML>";
  TricklingServer locator(
      [](const std::string&) { return TricklingServer::HeadersTrickle("<BODY>http://127.0.0.1:1/firemon/</BODY>"); },
      2000ms);
  std::atomic<int> posts{0};
  TricklingServer service(
      [&](const std::string&) {
        return posts++ == 0 ? TricklingServer::BodyTrickle(reply) : TricklingServer::Whole(reply);
      },
      2000ms);

  // Both start-ups run at once, to keep the test short.
  TempDir a, b;
  const std::string locatorUrl = locator.Url("/vexa3.txt");
  auto locatorRun =
      std::async(std::launch::async, [&] { return RunVexaHeadless(a, "", "VEXA_LOCATOR_URL='" + locatorUrl + "' "); });
  auto serviceRun = std::async(std::launch::async, [&] {
    return RunVexaHeadless(b, "", "VEXA_SERVICE_URL='" + service.Url("/firemon/") + "' ");
  });

  EXPECT_EQ(locatorRun.get(), 0) << ReadFile(a / "output.txt");
  EXPECT_NE(
      ReadFile(a / "output.txt").find("Vexa: locator page " + locatorUrl + " not used: no complete reply within 3 s"),
      std::string::npos)
      << ReadFile(a / "output.txt");
  EXPECT_EQ(locator.WholeReplies(), 0);

  EXPECT_EQ(serviceRun.get(), 0) << ReadFile(b / "output.txt");
  EXPECT_EQ(service.RequestLines(), std::vector<std::string>(2, "POST /firemon/vexa_update104.asp HTTP/1.1"));
  EXPECT_EQ(service.WholeReplies(), 1) << "only the retry's reply was taken";
}

}  // namespace
