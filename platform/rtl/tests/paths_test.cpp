// Paths: name parts, masks, sorted listings, sibling look-ups, canonical comparison, copies, moves and links.
#include "vexa/rtl/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vexa/rtl/textfile.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::rtl {
namespace {

using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

TEST(Paths, NameParts) {
  EXPECT_EQ(NormalizePath("C:\\Work\\Proj\\"), "C:/Work/Proj/");
  EXPECT_EQ(IncludeTrailingSeparator(""), "/");
  EXPECT_EQ(IncludeTrailingSeparator("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingSeparator("/a/"), "/a/");
  EXPECT_EQ(ExtractFileName("/a/b/Main.dfm"), "Main.dfm");
  EXPECT_EQ(ExtractFilePath("/a/b/Main.dfm"), "/a/b/");
  EXPECT_EQ(ExtractFileExt("/a/b.x/Main"), "");
  EXPECT_EQ(ExtractFileExt("/a/Main.DFM"), ".DFM");
  EXPECT_EQ(ChangeFileExt("/a/Main.dfm", ".fmx"), "/a/Main.fmx");
  EXPECT_EQ(ChangeFileExt("/a.b/Main", ".pas"), "/a.b/Main.pas");
  EXPECT_EQ(ChangeFileExt("/a/Main.dfm", ""), "/a/Main");
}

TEST(Paths, MasksMatchIgnoringCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  // clang-format off
  const Case cases[] = {
      {"Main.DFM", "*.dfm", true},   {"main.dfm", "*.DFM", true}, {"Main.dfmx", "*.dfm", false},
      {"noext", "*.*", true},        {"a.b.c", "*.c", true},      {"Main.pas", "M??n.*", true},
      {"Main", "Main.*", true},      {"x.dfm", "?.dfm", true},    {"xy.dfm", "?.dfm", false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(Paths, ListingIsSortedAndSkipsFoldersAndLinks) {
  TempDir dir;
  WriteFile(dir / "b.dfm", "");
  WriteFile(dir / "A.DFM", "");
  WriteFile(dir / ".hidden.dfm", "");
  std::filesystem::create_directory(dir / "x.dfm");
  std::filesystem::create_symlink(dir / "b.dfm", dir / "c.dfm");
  auto files = ListFiles(dir.path(), "*.dfm");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(ExtractFileName(files[0]), ".hidden.dfm");
  EXPECT_EQ(ExtractFileName(files[1]), "A.DFM");
  EXPECT_EQ(ExtractFileName(files[2]), "b.dfm");
  EXPECT_EQ(ListFiles(dir.path(), "*.dfm", {.regularFilesOnly = false}).size(), 4u);
  EXPECT_EQ(ListFiles(dir.path(), "*.dfm", {.includeHidden = false}).size(), 2u);
}

TEST(Paths, SiblingFoundIgnoringCase) {
  TempDir dir;
  WriteFile(dir / "main.PAS", "");
  EXPECT_EQ(FindFileIgnoreCase(dir / "Main.pas"), dir / "main.PAS");
  EXPECT_EQ(FindFileIgnoreCase(dir / "main.PAS"), dir / "main.PAS");
  EXPECT_FALSE(FindFileIgnoreCase(dir / "Main.h"));
}

TEST(Paths, CanonicalComparison) {
  TempDir dir;
  std::filesystem::create_directories(dir / "src");
  std::filesystem::create_symlink(dir / "src", dir / "alias");
  EXPECT_TRUE(SamePath(dir / "src", dir / "src/"));
  EXPECT_TRUE(SamePath(dir / "src", dir / "src/../src/."));
  EXPECT_TRUE(SamePath(dir / "src", dir / "alias"));
  EXPECT_FALSE(SamePath(dir / "src", dir / "dst"));
}

// A link to a folder not made yet names that folder: both compare equal, a
// chain of such links and a relative target included.
TEST(Paths, CanonicalPathFollowsALinkThatDangles) {
  TempDir dir;
  std::filesystem::create_symlink(dir / "newd", dir / "lnk");
  std::filesystem::create_symlink("lnk", dir / "chain");
  std::filesystem::create_symlink("later/deeper", dir / "rel");
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  EXPECT_EQ(CanonicalPath(dir / "lnk"), dir / "newd");
  EXPECT_EQ(CanonicalPath(dir / "chain/"), dir / "newd");
  EXPECT_EQ(CanonicalPath(dir / "chain/sub/x"), dir / "newd/sub/x");
  EXPECT_EQ(CanonicalPath(dir / "rel"), dir / "later/deeper");
  EXPECT_TRUE(SamePath(dir / "lnk", dir / "newd/"));
  EXPECT_FALSE(CanonicalPath(dir / "loop").empty());  // a loop ends
}

TEST(Paths, CopyOverwritesMakesWritableAndNeverCopiesOntoItself) {
  TempDir dir;
  WriteFile(dir / "a.pas", "new");
  ::chmod((dir / "a.pas").c_str(), 0444);
  WriteFile(dir / "out/a.pas", "old");
  EXPECT_TRUE(CopyFileOverwrite(dir / "a.pas", dir / "out/a.pas"));
  EXPECT_EQ(ReadFile(dir / "out/a.pas"), "new");
  EXPECT_EQ(::access((dir / "out/a.pas").c_str(), W_OK), 0);

  std::string why;
  EXPECT_FALSE(CopyFileOverwrite(dir / "a.pas", dir / "a.pas", &why));
  EXPECT_EQ(why, "it is the file itself");
  EXPECT_EQ(ReadFile(dir / "a.pas"), "new");
  EXPECT_FALSE(CopyFileOverwrite(dir / "missing.pas", dir / "out/m.pas", &why));
  EXPECT_EQ(why, "the file does not exist");
  EXPECT_FALSE(CopyFileOverwrite(dir / "a.pas", dir / "no/such/folder/a.pas", &why));
  EXPECT_EQ(why, "No such file or directory");
  std::filesystem::create_directories(dir / "out/dir.pas");
  EXPECT_FALSE(CopyFileOverwrite(dir / "a.pas", dir / "out/dir.pas", &why));
  EXPECT_EQ(why, "a folder has that name");
}

// A link already at the target is replaced by the copy: the file it points
// to, anywhere, keeps its bytes. No temporary file stays behind.
TEST(Paths, CopyReplacesALinkAtTheTarget) {
  TempDir dir;
  WriteFile(dir / "src/Unit1.pas", "converted");
  WriteFile(dir / "elsewhere/secret.txt", "secret");
  std::filesystem::create_directories(dir / "dst");
  std::filesystem::create_symlink(dir / "elsewhere/secret.txt", dir / "dst/Unit1.pas");
  ASSERT_TRUE(CopyFileOverwrite(dir / "src/Unit1.pas", dir / "dst/Unit1.pas"));
  EXPECT_EQ(ReadFile(dir / "elsewhere/secret.txt"), "secret");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "dst/Unit1.pas"));
  EXPECT_EQ(ReadFile(dir / "dst/Unit1.pas"), "converted");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "dst"), {}), 1);
}

TEST(Paths, MoveReplacesTarget) {
  TempDir dir;
  WriteFile(dir / "Data.fmx", "form");
  WriteFile(dir / "Data.dfm", "stale");
  EXPECT_TRUE(MoveFileOverwrite(dir / "Data.fmx", dir / "Data.dfm"));
  EXPECT_EQ(ReadFile(dir / "Data.dfm"), "form");
  EXPECT_FALSE(FileExists(dir / "Data.fmx"));
}

}  // namespace
}  // namespace vexa::rtl

namespace vexa::rtl {
namespace {

// Within a folder cache each folder is listed once; what this library writes
// is seen at once, and heard by the listener.
TEST(FolderCacheTest, LookupsFollowTheFilesThisLibraryChanges) {
  vexa::testing::TempDir dir;
  vexa::testing::WriteFile(dir / "Main.PAS", "unit");
  std::vector<std::string> heard;
  FolderCache cache;
  cache.onFileChanged = [&](const std::string& path) { heard.push_back(ExtractFileName(path)); };
  EXPECT_EQ(FindFileIgnoreCase(dir / "main.pas"), dir / "Main.PAS");
  EXPECT_FALSE(FindFileIgnoreCase(dir / "other.dfm"));
  EXPECT_EQ(FindFileIgnoreCase(dir / "Main.PAS"), dir / "Main.PAS");
  EXPECT_FALSE(FindFileIgnoreCase(dir / "Main.PAS.bak"));

  WriteFileBytes(dir / "Other.DFM", "x");
  EXPECT_EQ(FindFileIgnoreCase(dir / "other.dfm"), dir / "Other.DFM");
  ASSERT_TRUE(CopyFileOverwrite(dir / "Other.DFM", dir / "Copy.dfm"));
  ASSERT_TRUE(MoveFileOverwrite(dir / "Copy.dfm", dir / "Moved.dfm"));
  EXPECT_FALSE(FindFileIgnoreCase(dir / "copy.DFM"));
  EXPECT_EQ(FindFileIgnoreCase(dir / "MOVED.dfm"), dir / "Moved.dfm");
  ASSERT_TRUE(DeleteFileIfExists(dir / "Moved.dfm"));
  EXPECT_FALSE(FindFileIgnoreCase(dir / "moved.dfm"));
  EXPECT_EQ(heard, (std::vector<std::string>{"Other.DFM", "Copy.dfm", "Copy.dfm", "Moved.dfm", "Moved.dfm"}));
}

}  // namespace
}  // namespace vexa::rtl
