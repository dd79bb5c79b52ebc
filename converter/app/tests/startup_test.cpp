// The life of the window in-process: start-up in its order, the settings
// file, the command line, the database step's stop, the close steps and the
// fatal stops, clear-all and the rule tables the engine reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "temp_window.h"
#include "vexa/app/command_line.h"
#include "vexa/app/main_window.h"
#include "vexa/app/program.h"
#include "vexa/rtl/ini.h"
#include "vexa/testing/local_http_server.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app {
namespace {

using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

using testing_window::ScopedEnv;

class Startup : public ::testing::Test {
 protected:
  std::unique_ptr<TfrmVexaMain> NewWindow(std::vector<std::string> args = {}) {
    return std::make_unique<TfrmVexaMain>(WindowEnvironment{.messages = messages,
                                                            .pump = pump,
                                                            .desktop = desktop,
                                                            .programFolder = dir / "prog",
                                                            .commandLine = std::move(args)});
  }
  std::string IniPath() const { return dir / "cfg/VexaConverter/Vexa.Ini"; }
  std::string DbFolder() const { return dir / "db"; }
  std::string Setting(const char* section, const char* key) const {
    return rtl::IniFile(IniPath()).ReadString(section, key);
  }

  TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir / "cfg"};
  ScopedEnv database{"VEXA_DB_DIR", dir / "db"};
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  RecordingDesktopServices desktop;
};

// ------------------------------------------------------------ settings

struct KeyRow {
  const char* section;
  const char* key;
  const char* edit;
  const char* stored;  // in the file before start-up
  const char* shown;   // in the edit after start-up
};

// clang-format off
const KeyRow kKeys[] = {
    {"Main", "LastSourceDir", "ediDir_Partenza", "\\work\\Proj", "/work/Proj/"},
    {"Main", "LastDestinationDir", "ediDestDir", "/work/Out/", "/work/Out/"},
    {"Custom_Conversion_DPR", "FirstUnits", "ediDPR_USES", "MyUnit in 'MyUnit.pas',", "MyUnit in 'MyUnit.pas',"},
    {"Custom_Conversion_DPR", "After_Initialize", "ediDPR_AFTERINITIALIZE", "Init;", "Init;"},
    {"Custom_Conversion_DPR", "After_Run", "ediDPR_AFTERRUN", "Done;", "Done;"},
    {"Custom_Conversion_DPR", "Class_TForm_Text", "ediDPR_NewClassTForm", "TMyForm", "TMyForm"},
    {"Custom_Conversion_DPR", "Options_Custom_Items", "ediDPR_DProjOptionItem", "<A>[PROJECT_NAME]</A>",
     "<A>[PROJECT_NAME]</A>"},
    {"Custom_Conversion_DPR", "Options_Custom_ItemGroup", "ediDPR_DProjOptionItemGroup", "<B/>", "<B/>"},
    {"Custom_Conversion_DPR", "Found_Text", "ediDPR_USES_FOUND", "Forms", "Forms"},
    {"Custom_Conversion_DPR", "Replace_Text", "ediDPR_USES_REPLACE", "FMX.Forms", "FMX.Forms"},
    {"Custom_Conversion_Add_Prj_File", "Project_File", "ediAddFiles_Project", "Prj.txt", "Prj.txt"},
    {"Custom_Conversion_Add_Unit_File", "Unit_File", "ediAddFiles_Unit", "Unit.pas", "Unit.pas"},
};
// clang-format on

void SeedSettings(const std::string& path) {
  rtl::IniFile ini(path);
  for (const KeyRow& k : kKeys) ini.WriteString(k.section, k.key, k.stored);
  WriteFile(path, ini.ToText());
}

TEST_F(Startup, ReadsEveryKeyIntoItsEditAndWritesThemBackOnClose) {
  SeedSettings(IniPath());
  auto w = NewWindow();
  w->FormCreate();
  for (const KeyRow& k : kKeys) EXPECT_EQ(w->Controls().Text(k.edit), k.shown) << k.key;
  EXPECT_EQ(Setting("Debug", "LastOperation"), "Open");
  EXPECT_EQ(w->State(), WindowState::Running);

  for (const KeyRow& k : kKeys) w->Controls().SetText(k.edit, std::string(k.key) + "-new");
  ASSERT_TRUE(w->Close());
  for (const KeyRow& k : kKeys) EXPECT_EQ(Setting(k.section, k.key), std::string(k.key) + "-new") << k.key;
  EXPECT_EQ(Setting("Debug", "LastOperation"), "Open");
}

TEST_F(Startup, FirstStartLeavesEditsEmptyAndCloseWritesEveryKey) {
  auto w = NewWindow();
  w->FormCreate();
  for (const KeyRow& k : kKeys) EXPECT_EQ(w->Controls().Text(k.edit), "") << k.edit;  // no "/" on an empty folder
  {
    rtl::IniFile ini(IniPath());
    EXPECT_EQ(ini.Sections(), std::vector<std::string>{"Debug"});
    EXPECT_EQ(ini.ReadString("Debug", "LastOperation"), "Open");
  }
  ASSERT_TRUE(w->Close());
  rtl::IniFile ini(IniPath());
  for (const KeyRow& k : kKeys) EXPECT_TRUE(ini.ValueExists(k.section, k.key)) << k.key;
  EXPECT_EQ(w->Controls().Caption("lblIniFiles"), "Path Ini : " + dir / "cfg/VexaConverter/");
  EXPECT_EQ(w->Controls().Caption("lblDB_Files"), "DB DIR : " + DbFolder());
  EXPECT_TRUE(messages.shown.empty());
}

// ------------------------------------------------------------ order

TEST_F(Startup, StepsRunInOrderAndTheExchangeComesAfterTheCommandLine) {
  SeedSettings(IniPath());
  auto w = NewWindow({"/p/Proj.dproj"});
  std::vector<std::string> steps;
  w->hooks.fetchLocator = [&] {
    steps.push_back("locator");
    EXPECT_EQ(w->UserDataFolder, "");
    EXPECT_EQ(w->Database(), nullptr);
    return std::string();
  };
  w->hooks.registerToolsMenu = [&] {
    steps.push_back("tools");
    EXPECT_NE(w->Database(), nullptr);
    EXPECT_EQ(w->Controls().Text("ediDir_Partenza"), "");  // the settings come later
    EXPECT_FALSE(w->SettingsLoaded());
  };
  w->hooks.showWindow = [&] {
    steps.push_back("show");
    EXPECT_EQ(w->State(), WindowState::CreatingShown);
    EXPECT_EQ(w->Controls().Text("ediDir_Partenza"), "/p/");
    EXPECT_EQ(w->Controls().Text("ediDestDir"), "/p/FireMonkey");
    EXPECT_EQ(w->Controls().Text("ediDPR_USES"), "MyUnit in 'MyUnit.pas',");
  };
  w->hooks.loadServerData = [&] {
    steps.push_back("exchange");
    EXPECT_TRUE(w->IsBusy());
    EXPECT_FALSE(w->Close());  // closing is refused while the exchange runs
    w->Run_ConfigBatch();
  };
  w->hooks.runConfigBatch = [&] {
    steps.push_back("batch");
    EXPECT_TRUE(w->Controls().Enabled("btnConvertFM"));  // the batch presses it
  };
  w->FormCreate();
  EXPECT_EQ(steps, (std::vector<std::string>{"locator", "tools", "show", "exchange", "batch"}));
  EXPECT_FALSE(w->IsBusy());
  EXPECT_EQ(w->State(), WindowState::Running);
  EXPECT_EQ(w->K_GLOBAL_EXENAME, dir / "prog/");
  EXPECT_EQ(w->ExchangeFileFolder, dir / "prog/");
  EXPECT_EQ(w->Context().K_GLOBAL_REM_VEXA, "//** VEXA : ");
  EXPECT_EQ(w->Services().userDataFolder, dir / "cfg/VexaConverter/");
  EXPECT_TRUE(w->Close());
}

TEST_F(Startup, LocatorAnswerMovesTheServiceAddress) {
  struct Row {
    const char* answer;
    const char* address;
    const char* label;
  };
  // clang-format off
  const Row rows[] = {
      {"  https://rules.example/firemon/ ", "https://rules.example/firemon/", "Blog and info"},
      {"", "https://vexa.example/firemon/", "Blog and Info"},
      {"<html>moved</html>", "https://vexa.example/firemon/", "Blog and Info"},  // not an address: ignored
      {"http://a b/", "https://vexa.example/firemon/", "Blog and Info"},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.answer);
    auto w = NewWindow();
    w->hooks.fetchLocator = [&] { return std::string(r.answer); };
    w->FormCreate();
    EXPECT_EQ(w->K_VEXA_SERVER_ASP, r.address);
    EXPECT_EQ(w->Controls().Caption("Label1"), r.label);
    w->Close();
  }
}

// The program's own locator step, not a stand-in: the page named in the
// settings is asked over the network and its answer serves the exchange.
TEST_F(Startup, TheLocatorSettingNamesTheServiceOfTheExchange) {
  const std::string reply =
      "<HTML><BODY>\r\n[Update]\r\nValue=A\r\n[Conversion-Clear]\r\nClass_1=TEdit\r\nProperty_1=Ctl3D\r\n"
      "[Conversion-Position]\r\nClass_1=TButton\r\n</BODY></HTML>";
  std::string base;
  vexa::testing::LocalHttpServer service([&](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method == "GET" ? "<BODY>" + base + "</BODY>" : reply, "text/html");
  });
  base = service.Url("/moved/firemon/");
  ScopedEnv noServiceUrl("VEXA_SERVICE_URL", "");
  ScopedEnv noLocatorUrl("VEXA_LOCATOR_URL", "");
  WriteFile(IniPath(), "[Service]\r\nLocator=" + service.Url("/vexa3.txt") + "\r\n");

  auto w = NewWindow();
  InstallProgramHooks(*w);
  w->FormCreate();
  EXPECT_EQ(w->K_VEXA_SERVER_ASP, base);
  EXPECT_EQ(w->Controls().Caption("Label1"), "Blog and info");
  const auto seen = service.Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method + " " + seen[0].path, "GET /vexa3.txt");
  EXPECT_EQ(seen[1].method + " " + seen[1].path, "POST /moved/firemon/vexa_update104.asp");
  EXPECT_EQ(w->Database()->ClearPro().RecordCount(), 1u);
  // The first start tells of its Tools-menu entries, and of nothing else.
  for (const auto& m : messages.shown) EXPECT_EQ(m.text, "IDE Updated ( use Vexa from Tools menu )");
  EXPECT_TRUE(w->Close());
}

// ------------------------------------------------------------ command line

TEST(CommandLine, FormsOfTheArguments) {
  const std::string cwd = std::filesystem::current_path().string();
  struct Row {
    std::vector<std::string> args;
    std::optional<CommandLineFolders> folders;
  };
  const std::vector<Row> rows = {
      {{}, std::nullopt},
      {{"/p/Proj.dproj"}, CommandLineFolders{"/p/", "/p/FireMonkey"}},
      {{"/p"}, CommandLineFolders{"/p/", "/p/FireMonkey"}},
      {{"/p/"}, CommandLineFolders{"/p/", "/p/FireMonkey"}},
      {{"\\p\\Sub\\Proj.DPROJ"}, CommandLineFolders{"/p/Sub/", "/p/Sub/FireMonkey"}},
      {{"/p/Proj.cbproj", "/out"}, CommandLineFolders{"/p/", "/out/"}},
      {{"/p", "/q/Other.CBProj"}, CommandLineFolders{"/p/", "/q/"}},
      {{"Proj.dproj"}, CommandLineFolders{cwd + "/", cwd + "/FireMonkey"}},
      // Only a name that ends so is a project file; these are folders.
      {{"/w/App.cbproj_backup", "/w/b/Conv.dprojects"},
       CommandLineFolders{"/w/App.cbproj_backup/", "/w/b/Conv.dprojects/"}},
      {{"/w/MyApp.dproj.fmx"}, CommandLineFolders{"/w/MyApp.dproj.fmx/", "/w/MyApp.dproj.fmx/FireMonkey"}},
      {{"/CONFIG:/b/batch.ini"}, std::nullopt},
      {{"/config:/b/batch.ini", "/out"}, std::nullopt},
      {{"/p", "/q", "/r"}, std::nullopt},
  };
  for (const Row& r : rows) {
    std::string label;
    for (const auto& a : r.args) label += a + " ";
    SCOPED_TRACE(label);
    auto got = FoldersFromCommandLine(r.args);
    ASSERT_EQ(got.has_value(), r.folders.has_value());
    if (got) {
      EXPECT_EQ(got->source, r.folders->source);
      EXPECT_EQ(got->destination, r.folders->destination);
    }
  }
  EXPECT_TRUE(IsConfigArgument("/Config:x"));
  EXPECT_FALSE(IsConfigArgument("/CONFIG"));
  // So is a folder whose name ends like a project file's.
  TempDir dir;
  std::filesystem::create_directories(dir / "Real.dproj");
  EXPECT_EQ(ArgumentFolder(dir / "Real.dproj"), dir / "Real.dproj/");
}

TEST_F(Startup, CommandLineReplacesTheSettingsUnlessItIsABatch) {
  SeedSettings(IniPath());
  // clang-format off
  const std::pair<std::vector<std::string>, std::pair<const char*, const char*>> rows[] = {
      {{"/p/Proj.cbproj", "/out"}, {"/p/", "/out/"}},
      {{"/CONFIG:/b.ini", "/out"}, {"/work/Proj/", "/work/Out/"}},
      {{"/a", "/b", "/c"}, {"/work/Proj/", "/work/Out/"}},
  };
  // clang-format on
  for (const auto& [args, folders] : rows) {
    auto w = NewWindow(args);
    w->FormCreate();
    EXPECT_EQ(w->Controls().Text("ediDir_Partenza"), folders.first);
    EXPECT_EQ(w->Controls().Text("ediDestDir"), folders.second);
    EXPECT_EQ(w->CommandLine(), args);
    w->FormDestroy();  // not closed: the stored settings stay for the next row
  }
}

// ------------------------------------------------------------ stops

TEST_F(Startup, DatabaseStopShowsItsMessageAndLeavesTheSettingsAlone) {
  SeedSettings(IniPath());
  const std::string before = ReadFile(IniPath());
  ASSERT_TRUE(std::filesystem::create_directories(DbFolder()));
  auto holder = db::RuleDatabase::Open(DbFolder());  // another copy holds the database

  auto w = NewWindow({"/p"});
  bool toolsRan = false;
  w->hooks.registerToolsMenu = [&] { toolsRan = true; };
  try {
    w->FormCreate();
    FAIL() << "start-up went on";
  } catch (const ProgramStopped& stop) {
    EXPECT_EQ(stop.exitCode(), kExitStartupStop);
  }
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Vexa already open");
  EXPECT_EQ(messages.shown[0].caption, "Error");
  EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Warning);
  EXPECT_FALSE(toolsRan);
  EXPECT_EQ(w->State(), WindowState::Stopped);
  EXPECT_EQ(ReadFile(IniPath()), before);
}

TEST_F(Startup, StopDuringTheExchangeClosesWithTheSettingsButTerminateDoesNot) {
  for (bool terminate : {false, true}) {
    SCOPED_TRACE(terminate ? "terminate" : "stop");
    std::filesystem::remove(IniPath());
    auto w = NewWindow({"/p"});
    w->hooks.loadServerData = [&] {
      if (terminate) w->TerminateProgram();
      w->Stop_Program();
    };
    EXPECT_THROW(w->FormCreate(), ProgramStopped);
    EXPECT_EQ(w->State(), WindowState::Stopped);
    EXPECT_EQ(Setting("Main", "LastSourceDir"), terminate ? "" : "/p/");
    EXPECT_EQ(w->Database() == nullptr, !terminate);
    w->FormDestroy();
  }
  // The database was let go both times: a new start opens it.
  auto w = NewWindow();
  EXPECT_NO_THROW(w->FormCreate());
}

TEST_F(Startup, WithoutAPerUserFolderNothingIsReadOrWritten) {
  ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
  ScopedEnv noHome("HOME", "");
  auto w = NewWindow({"/p"});
  w->FormCreate();
  ASSERT_EQ(messages.shown.size(), 2u);  // the two boxes of the per-user folder
  EXPECT_EQ(messages.shown[1].text, "Vexa Converter : Error to get Temporary file path [2]");
  EXPECT_EQ(w->SettingsFile(), "");
  EXPECT_TRUE(w->Close());
  EXPECT_FALSE(Exists("Vexa.Ini"));  // not in the current folder either
  EXPECT_FALSE(Exists("relative"));
}

// ------------------------------------------------------------ the entry

// A host that records what the entry asks of it, as the Qt window will.
class RecordingHost final : public WindowHost {
 public:
  ui::MessageService& Messages() override { return messages; }
  ui::EventPump& Pump() override { return pump; }
  DesktopServices& Desktop() override { return desktop; }
  void Attach(TfrmVexaMain& window) override {
    calls.push_back("attach");
    if (failTools) window.hooks.registerToolsMenu = [] { throw std::runtime_error("registry is read-only"); };
  }
  void Show() override { calls.push_back("show"); }
  int Run(TfrmVexaMain& window) override {
    calls.push_back("run");
    EXPECT_EQ(window.State(), WindowState::Running);
    EXPECT_TRUE(window.Close());
    return 7;
  }
  ui::RecordingMessageService messages;
  ui::NullEventPump pump;
  RecordingDesktopServices desktop;
  std::vector<std::string> calls;
  bool failTools = false;
};

TEST_F(Startup, TheEntryShowsTheWindowThenRunsTheHostsLoop) {
  RecordingHost host;
  EXPECT_EQ(RunProgram({"/p"}, host), 7);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"attach", "show", "run"}));
  EXPECT_EQ(Setting("Main", "LastSourceDir"), "/p/");
}

TEST_F(Startup, AFailureStartUpDoesNotHandleEndsItAsAStop) {
  RecordingHost host;
  host.failTools = true;
  EXPECT_EQ(RunProgram({"/p"}, host), kExitStartupStop);
  EXPECT_EQ(host.calls, std::vector<std::string>{"attach"});
  ASSERT_EQ(host.messages.shown.size(), 1u);
  EXPECT_EQ(host.messages.shown[0].text, "registry is read-only");
  EXPECT_EQ(host.messages.shown[0].caption, "Error");
  // Before the settings were read: nothing written over them.
  EXPECT_EQ(Setting("Main", "LastSourceDir"), "");
  // The database was let go.
  EXPECT_NO_THROW(db::RuleDatabase::Open(DbFolder()));
}

// ------------------------------------------------------------ database

TEST_F(Startup, CloseSavesPendingRuleEditsAndReleasesTheDatabase) {
  auto w = NewWindow();
  w->FormCreate();
  db::Table& components = w->Database()->Components();
  components.Append();
  components.SetString("NAME_VCL_COMPONENT", "TOldGrid");
  db::Table& property = w->Database()->Properties();
  property.Append();
  property.SetString("NAME_VCL_PROPERTY", "Bad\nValue");  // refused on post: dropped, not blocking
  ASSERT_TRUE(w->Close());
  EXPECT_EQ(w->Database(), nullptr);

  auto reopened = db::RuleDatabase::Open(DbFolder());
  ASSERT_EQ(reopened->CustomComponentRows().size(), 1u);
  EXPECT_EQ(reopened->CustomComponentRows()[0].vclComponent, "TOldGrid");
  EXPECT_TRUE(reopened->CustomPropertyRows().empty());
}

TEST_F(Startup, TheEngineReadsTheRuleTablesOfTheDatabase) {
  auto w = NewWindow();
  w->FormCreate();
  db::RuleDatabase& d = *w->Database();
  auto add = [](db::Table& t, std::vector<std::pair<const char*, db::Value>> fields) {
    t.Append();
    for (auto& [f, v] : fields) {
      if (v.IsBool())
        t.SetBool(f, v.AsBool());
      else
        t.SetString(f, v.AsString());
    }
    t.Post();
  };
  add(d.Components(), {{"NAME_VCL_COMPONENT", "TJvEdit"},
                       {"NAME_FIREMONKEY_COMPONENT", "TEdit"},
                       {"NAME_FIREMONKEY_COMPONENT_UNIT", "FMX.Edit"},
                       {"VISUAL", true},
                       {"ACTIVE", false}});
  add(d.Properties(),
      {{"NAME_VCL_COMPONENT", "TJvEdit"}, {"NAME_VCL_PROPERTY", "Caption"}, {"NAME_FIREMONKEY_PROPERTY", "Text"}});
  add(d.OldUses(), {{"NAME_UNIT", "JvEdit"}});
  add(d.UserSource(), {{"ORIGINAL_SOURCE_LINE", "a"}, {"DESTINATION_SOURCE_LINE", "b"}, {"PARTIAL", true}});

  engine::RuleTables& rules = w->Rules();
  std::vector<engine::CustomComponentRow> components;
  rules.WalkCustomComponents([&](const engine::CustomComponentRow& r) { components.push_back(r); });
  ASSERT_EQ(components.size(), 1u);
  EXPECT_FALSE(components[0].active);
  EXPECT_EQ(components[0].fmxComponent, "TEdit");
  EXPECT_EQ(components[0].fmxComponentUnit, "FMX.Edit");
  EXPECT_TRUE(components[0].visual);
  std::vector<engine::CustomPropertyRow> properties;
  rules.WalkCustomProperties([&](const engine::CustomPropertyRow& r) { properties.push_back(r); });
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(properties[0].fmxProperty, "Text");
  std::vector<std::string> units;
  rules.WalkObsoleteUnits([&](const engine::ObsoleteUnitRow& r) { units.push_back(r.unitName); });
  EXPECT_EQ(units, std::vector<std::string>{"JvEdit"});
  std::vector<engine::UserSourceRow> source;
  rules.WalkUserSource([&](const engine::UserSourceRow& r) { source.push_back(r); });
  ASSERT_EQ(source.size(), 1u);
  EXPECT_EQ(source[0].id, 1);
  EXPECT_TRUE(source[0].partial && source[0].active && !source[0].caseSensitive);

  ASSERT_TRUE(w->Close());
  int visits = 0;
  rules.WalkCustomComponents([&](const engine::CustomComponentRow&) { ++visits; });
  EXPECT_EQ(visits, 0);
}

TEST_F(Startup, ClearAllEmptiesTheRuleTablesAndProjectOptionsOnlyWhenConfirmed) {
  SeedSettings(IniPath());
  auto w = NewWindow();
  w->FormCreate();
  db::RuleDatabase& d = *w->Database();
  for (db::TableId id : {db::TableId::Components, db::TableId::Property, db::TableId::OldUses, db::TableId::UserSource,
                         db::TableId::ClearPro}) {
    d.GetTable(id).Append();
    d.GetTable(id).Post();
  }

  messages.ScriptAnswer(ui::MessageResult::No);
  w->Controls().Click("Azzeratutteletabelle1");
  EXPECT_EQ(d.Components().RecordCount(), 1u);
  EXPECT_EQ(w->Controls().Text("ediAddFiles_Unit"), "Unit.pas");

  messages.ScriptAnswer(ui::MessageResult::Yes);
  w->Controls().Click("Azzeratutteletabelle1");
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, "Confirm the deletion of all the tables?");
  EXPECT_EQ(messages.shown[1].caption, "Attention");
  EXPECT_EQ(messages.shown[1].buttons, ui::MessageButtons::YesNo);
  for (db::TableId id : db::kCustomTables) EXPECT_TRUE(d.GetTable(id).IsEmpty());
  EXPECT_EQ(d.ClearPro().RecordCount(), 1u);  // the service's rows stay
  rtl::IniFile ini(IniPath());
  for (const KeyRow& k : kKeys) {
    const bool projectOption = std::string(k.section).starts_with("Custom_Conversion_");
    EXPECT_EQ(ini.ValueExists(k.section, k.key), !projectOption) << k.key;
    EXPECT_EQ(w->Controls().Text(k.edit).empty(), projectOption) << k.edit;
  }
  w->Close();
}

}  // namespace
}  // namespace vexa::app
