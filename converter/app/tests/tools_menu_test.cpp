// The IDE's Tools-menu entries: what a start writes into the registry store
// in each situation a user meets, and a store that fails during start-up.
#include "vexa/app/tools_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "temp_window.h"
#include "vexa/registry/file_registry_store.h"
#include "vexa/registry/memory_registry_store.h"

namespace vexa::app {
namespace {

using registry::MemoryRegistryStore;
using Write = MemoryRegistryStore::Write;

// clang-format off
const char* const kKeys[] = {
    "Software\\Embarcadero\\BDS\\12.0\\Transfer\\Vexa - VCL To FireMonkey",
    "Software\\Embarcadero\\BDS\\14.0\\Transfer\\Vexa - VCL To FireMonkey",
    "Software\\Embarcadero\\BDS\\16.0\\Transfer\\Vexa - VCL To FireMonkey",
    "Software\\Embarcadero\\BDS\\17.0\\Transfer\\Vexa - VCL To FireMonkey",
    "Software\\Embarcadero\\BDS\\18.0\\Transfer\\Vexa - VCL To FireMonkey",
    "Software\\Embarcadero\\BDS\\19.0\\Transfer\\Vexa - VCL To FireMonkey",
    "Software\\Embarcadero\\BDS\\20.0\\Transfer\\Vexa Converter",
};
const char* const kTitles[] = {
    "Vexa - VCL To FireMonkey", "Vexa - VCL To FireMonkey", "Vexa Converter", "Vexa Converter",
    "Vexa Converter", "Vexa Converter", "Vexa Converter",
};
// clang-format on
constexpr const char* kTitle = "<the entry's title>";

// The same values written into every entry, in the entries' order.
std::vector<Write> EveryEntry(std::vector<std::pair<const char*, std::string>> values) {
  std::vector<Write> out;
  for (int i = 0; i < 7; ++i)
    for (const auto& [name, value] : values) out.push_back({kKeys[i], name, value == kTitle ? kTitles[i] : value});
  return out;
}

// One start of the program: the values it wrote and the boxes it showed.
std::pair<std::vector<Write>, int> StartFrom(MemoryRegistryStore& store, const std::string& file,
                                             const std::string& folder) {
  ui::RecordingMessageService messages;
  store.writes.clear();
  Aggiorna_TOOLS_IDE(store, messages, file, folder);
  for (const auto& m : messages.shown) {
    EXPECT_EQ(m.text, "IDE Updated ( use Vexa from Tools menu )");
    EXPECT_EQ(m.caption, "Vexa");
    EXPECT_EQ(m.icon, ui::MessageIcon::Information);
  }
  return {store.writes, static_cast<int>(messages.shown.size())};
}

TEST(ToolsMenu, EachStartWritesOnlyWhatDiffers) {
  auto installed = [](MemoryRegistryStore& s) { StartFrom(s, "/opt/vexa/Vexa", "/opt/vexa/"); };
  struct Row {
    const char* situation;
    std::function<void(MemoryRegistryStore&)> before;  // the store the start meets
    const char* file;
    const char* folder;
    std::vector<Write> writes;
    int boxes;
  };
  // clang-format off
  const Row rows[] = {
      {"first start (no IDE ever ran)", [](MemoryRegistryStore&) {}, "/opt/vexa/Vexa", "/opt/vexa/",
       EveryEntry(
           {{"Params", "$PROJECT"}, {"Path", "/opt/vexa/Vexa"}, {"Title", kTitle}, {"WorkingDir", "/opt/vexa/"}}),
       1},
      {"second start", installed, "/opt/vexa/Vexa", "/opt/vexa/", {}, 0},
      {"folder moved", installed, "/home/u/vexa/Vexa", "/home/u/vexa/",
       EveryEntry({{"Path", "/home/u/vexa/Vexa"}, {"WorkingDir", "/home/u/vexa/"}}), 1},
      {"program renamed", installed, "/opt/vexa/Vexa-6.5", "/opt/vexa/", EveryEntry({{"Path", "/opt/vexa/Vexa-6.5"}}),
       0},
      {"folder differs only in case", installed, "/opt/vexa/Vexa", "/OPT/vexa/",
       EveryEntry({{"WorkingDir", "/OPT/vexa/"}}), 1},
      {"values edited in the IDE",
       [&](MemoryRegistryStore& s) {
         installed(s);
         s.WriteString(kKeys[2], "Title", "My Vexa");
         s.WriteString(kKeys[6], "Params", "\"$PROJECT\"");
         s.WriteString(kKeys[0], "Title", "vexa - vcl to firemonkey");  // the same but for case
       },
       "/opt/vexa/Vexa", "/opt/vexa/",
       {{kKeys[0], "Title", kTitles[0]}, {kKeys[2], "Title", kTitles[2]}, {kKeys[6], "Params", "$PROJECT"}}, 0},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.situation);
    MemoryRegistryStore store;
    r.before(store);
    const auto [writes, boxes] = StartFrom(store, r.file, r.folder);
    EXPECT_EQ(writes, r.writes);
    EXPECT_EQ(boxes, r.boxes);
    // Whatever the store held, every entry ends as this start wants it.
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(store.ReadString(kKeys[i], "Params"), "$PROJECT") << kKeys[i];
      EXPECT_EQ(store.ReadString(kKeys[i], "Path"), r.file) << kKeys[i];
      EXPECT_EQ(store.ReadString(kKeys[i], "Title"), kTitles[i]) << kKeys[i];
      EXPECT_EQ(store.ReadString(kKeys[i], "WorkingDir"), r.folder) << kKeys[i];
    }
  }
}

TEST(ToolsMenu, FirstStartMakesTheSevenKeysAndNoOther) {
  MemoryRegistryStore store;
  StartFrom(store, "/opt/vexa/Vexa", "/opt/vexa/");
  EXPECT_EQ(store.createdKeys, std::vector<std::string>(std::begin(kKeys), std::end(kKeys)));
  for (const char* version : {"13.0", "15.0", "21.0"})
    EXPECT_FALSE(store.OpenKey("Software\\Embarcadero\\BDS\\" + std::string(version), false)) << version;
}

// ------------------------------------------------------------ in the window's start-up

TEST(ToolsMenuAtStartUp, AFailingStoreIsReportedAndStartUpGoesOn) {
  testing_window::TempWindow t;
  const std::string registryFile = t.UserFolder() + "registry.ini";
  std::filesystem::create_directories(registryFile);  // in the way of the file
  testing::WriteFile(t.UserFolder() + "Vexa.Ini", "[Main]\r\nLastSourceDir=/work/p/\r\n");

  auto w = t.NewWindow();
  InstallToolsMenuHook(*w);
  ::testing::internal::CaptureStderr();
  w->FormCreate();
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(w->State(), WindowState::Running);
  EXPECT_EQ(w->Controls().Text("ediDir_Partenza"), "/work/p/") << "the settings were read after it";
  EXPECT_TRUE(t.messages.shown.empty());
  EXPECT_NE(err.find(registryFile), std::string::npos) << err;
  EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
  w->Close();
}

TEST(ToolsMenuAtStartUp, TheStoreIsTheFileOfThePerUserFolder) {
  testing_window::TempWindow t;
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    t.messages.shown.clear();
    auto w = t.NewWindow();
    InstallToolsMenuHook(*w);
    w->FormCreate();
    EXPECT_EQ(t.messages.shown.size(), start == 1 ? 1u : 0u);
    w->Close();
  }
  registry::FileRegistryStore store(t.UserFolder() + "registry.ini");
  for (const char* key : kKeys) {
    EXPECT_EQ(store.ReadString(key, "WorkingDir"), t.dir / "prog/") << key;
    EXPECT_TRUE(store.ReadString(key, "Path").value_or("").starts_with(t.dir / "prog/")) << key;
  }
}

}  // namespace
}  // namespace vexa::app
