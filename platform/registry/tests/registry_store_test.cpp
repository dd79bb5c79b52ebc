// The registry stores: keys made with their parents, names found ignoring
// case, values coming back as written, and the file store's file: its
// layout, its survival from one run to the next and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "vexa/registry/file_registry_store.h"
#include "vexa/registry/memory_registry_store.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::registry {
namespace {

namespace fs = std::filesystem;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

constexpr const char* kTransfer = "Software\\Embarcadero\\BDS\\20.0\\Transfer\\Vexa Converter";

// Both stores answer the same questions the same way.
class EveryStore : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::string(GetParam()) == "file")
      store = std::make_unique<FileRegistryStore>(dir / "registry.ini");
    else
      store = std::make_unique<MemoryRegistryStore>();
  }
  TempDir dir;
  std::unique_ptr<RegistryStore> store;
};

TEST_P(EveryStore, KeysAreMadeWithTheirParentsAndFoundIgnoringCase) {
  EXPECT_FALSE(store->OpenKey(kTransfer, false));
  EXPECT_FALSE(store->OpenKey("Software", false));
  EXPECT_TRUE(store->OpenKey(kTransfer, true));
  EXPECT_TRUE(store->OpenKey(kTransfer, false));
  EXPECT_TRUE(store->OpenKey("SOFTWARE\\embarcadero\\bds\\20.0\\TRANSFER\\vexa converter", false));
  for (const char* parent : {"Software", "Software\\Embarcadero\\BDS", "Software\\Embarcadero\\BDS\\20.0\\Transfer"})
    EXPECT_TRUE(store->OpenKey(parent, false)) << parent;
  // A name that only starts like a key is no parent of it.
  EXPECT_FALSE(store->OpenKey("Software\\Embarcadero\\BD", false));
  EXPECT_FALSE(store->OpenKey("Software\\Embarcadero\\BDS\\20", false));
  // A parent opened as it is can take values of its own.
  store->WriteString("Software\\Embarcadero", "Owner", "me");
  EXPECT_EQ(store->ReadString("software\\EMBARCADERO", "OWNER"), "me");
}

TEST_P(EveryStore, ValuesComeBackAsWritten) {
  ASSERT_TRUE(store->OpenKey(kTransfer, true));
  EXPECT_EQ(store->ReadString(kTransfer, "Params"), std::nullopt);
  EXPECT_EQ(store->ReadString("Software\\Other", "Params"), std::nullopt);
  // clang-format off
  const char* values[] = {
      "$PROJECT", "\"$PROJECT\"", "'quoted'", "  outer blanks  ", "", "a=b;c", "; not a comment", "[not a section]",
      "/opt/Vexa Converter/Vexa", "C:\\Program Files\\Vexa\\", "caf\xC3\xA9", "tab\tinside", "\"", "x\""};
  for (const char* v : values) {
    store->WriteString(kTransfer, "Value", v);
    EXPECT_EQ(store->ReadString(kTransfer, "value"), v);
  }
  // clang-format on
  if (auto* file = dynamic_cast<FileRegistryStore*>(store.get())) {
    // What the file holds reads back the same in the next run.
    for (const char* v : values) {
      store->WriteString(kTransfer, "Value", v);
      EXPECT_EQ(FileRegistryStore(file->path()).ReadString(kTransfer, "Value"), v);
    }
  }
}

TEST_P(EveryStore, RefusesWhatTheStoreCannotHold) {
  ASSERT_TRUE(store->OpenKey(kTransfer, true));
  const std::function<void()> refused[] = {
      [&] { store->OpenKey("", true); },
      [&] { store->OpenKey("\\Software", true); },
      [&] { store->OpenKey("Software\\", true); },
      [&] { store->OpenKey("Software\\\\Vexa", true); },
      [&] { store->OpenKey("Soft]ware", true); },
      [&] { store->OpenKey("Software\nVexa", true); },
      [&] { store->OpenKey(" Software", true); },
      [&] { store->WriteString(kTransfer, "", "x"); },
      [&] { store->WriteString(kTransfer, "a=b", "x"); },
      [&] { store->WriteString(kTransfer, ";a", "x"); },
      [&] { store->WriteString(kTransfer, "a ", "x"); },
      [&] { store->WriteString(kTransfer, "Path", "line\r\nbreak"); },
      [&] { store->WriteString(kTransfer, "Path", "lone\rreturn"); },
      [&] { store->WriteString("Software\\Missing", "Path", "x"); },  // never opened
  };
  for (std::size_t i = 0; i < std::size(refused); ++i) EXPECT_THROW(refused[i](), RegistryError) << "case " << i;
  EXPECT_EQ(store->ReadString(kTransfer, "Path"), std::nullopt);
  EXPECT_FALSE(store->OpenKey("Software\\Missing", false));
}

INSTANTIATE_TEST_SUITE_P(Stores, EveryStore, ::testing::Values("file", "memory"),
                         [](const auto& info) { return std::string(info.param); });

// ------------------------------------------------------------ the file

TEST(FileRegistryStore, KeepsOneSectionPerKeyPathAndRewritesOnlyOnChange) {
  TempDir dir;
  const std::string path = dir / "registry.ini";
  {
    FileRegistryStore store(path);
    EXPECT_FALSE(fs::exists(path)) << "reading makes no file";
    store.OpenKey("Software\\A", true);
    store.WriteString("Software\\A", "Title", "Vexa Converter");
    store.WriteString("Software\\A", "WorkingDir", " /opt/x/ ");
    store.OpenKey("Software\\B", true);
    store.WriteString("software\\a", "TITLE", "Vexa");  // replaced where it stands, spelling kept
  }
  const std::string text = "[Software\\A]\r\nTitle=\"Vexa\"\r\nWorkingDir=\" /opt/x/ \"\r\n\r\n[Software\\B]\r\n";
  EXPECT_EQ(ReadFile(path), text);

  // The same values again change nothing: the file is not written.
  {
    WriteFile(dir / "copy.ini", text);
    FileRegistryStore store(dir / "copy.ini");
    const auto stamp = fs::last_write_time(dir / "copy.ini");
    EXPECT_TRUE(store.OpenKey("Software\\A", true));
    store.WriteString("Software\\A", "Title", "Vexa");
    EXPECT_EQ(fs::last_write_time(dir / "copy.ini"), stamp);
    EXPECT_EQ(ReadFile(dir / "copy.ini"), text);
  }
}

TEST(FileRegistryStore, AFailedWriteNamesTheFileAndChangesNothing) {
  TempDir dir;
  fs::create_directory(dir / "cfg");
  const std::string path = dir / "cfg/registry.ini";
  FileRegistryStore store(path);
  store.OpenKey("Software\\A", true);
  store.WriteString("Software\\A", "Path", "/old");
  const std::string before = ReadFile(path);

  // The folder of the file goes away under the store.
  fs::rename(dir / "cfg", dir / "moved");
  try {
    store.WriteString("Software\\A", "Path", "/new");
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
  }
  EXPECT_THROW(store.OpenKey("Software\\B", true), RegistryError);
  fs::rename(dir / "moved", dir / "cfg");
  EXPECT_EQ(store.ReadString("Software\\A", "Path"), "/old") << "the store keeps what the file holds";
  EXPECT_FALSE(store.OpenKey("Software\\B", false));
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cfg"), fs::directory_iterator()), 1) << "no temporary file";
}

TEST(FileRegistryStore, ALinkAtItsPlaceIsReplacedNotWrittenThrough) {
  TempDir dir;
  WriteFile(dir / "elsewhere.ini", "[Software\\A]\r\nPath=\"/x\"\r\n");
  fs::create_symlink(dir / "elsewhere.ini", dir / "registry.ini");
  FileRegistryStore store(dir / "registry.ini");
  EXPECT_EQ(store.ReadString("Software\\A", "Path"), "/x");
  store.WriteString("Software\\A", "Path", "/y");
  EXPECT_FALSE(fs::is_symlink(dir / "registry.ini"));
  EXPECT_EQ(ReadFile(dir / "elsewhere.ini"), "[Software\\A]\r\nPath=\"/x\"\r\n");
  EXPECT_EQ(FileRegistryStore(dir / "registry.ini").ReadString("Software\\A", "Path"), "/y");
}

TEST(FileRegistryStore, AHandEditedFileReadsAsTheIniRulesSay) {
  TempDir dir;
  WriteFile(dir / "registry.ini",
            "; kept by hand\n[Software\\A]\nPath = /plain/ \nTitle='single'\n[software\\a]\nPath=/second\n");
  FileRegistryStore store(dir / "registry.ini");
  EXPECT_EQ(store.ReadString("Software\\A", "Path"), "/plain/");
  EXPECT_EQ(store.ReadString("Software\\A", "Title"), "single");

  WriteFile(dir / "bad.ini", "[Software\\\\A]\nPath=x\n");
  try {
    FileRegistryStore bad(dir / "bad.ini");
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "bad.ini"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("empty part"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vexa::registry
