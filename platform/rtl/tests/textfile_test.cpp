// Text files: line splits, byte round trips, missing files, atomic rewrites and links at the target.
#include "vexa/rtl/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "vexa/testing/temp_dir.h"

namespace vexa::rtl {
namespace {

using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

TEST(TextFile, SplitLinesAcceptsCrLfLfAndALoneCr) {
  struct Case {
    std::string bytes;
    StringList lines;
  };
  // clang-format off
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\rb\r\n", {"a", "b"}},     // a lone CR ends a line, as in old Mac files
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\r\r\nb\n\rc\r", {"a", "", "b", "", "c"}},  // mixed ends
      {"\r", {""}},
      {"\r\n", {""}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
}

TEST(TextFile, EveryByteSurvivesAReadWriteRoundTrip) {
  TempDir dir;
  std::string line;
  line += "\xef\xbb\xbf";  // a byte-order mark stays part of line 1
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') line += static_cast<char>(b);
  std::string bytes = line + "\r\nsecond\n";
  WriteFile(dir / "f.txt", bytes);
  auto lines = ReadLines(dir / "f.txt");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  WriteLines(dir / "f.txt", *lines);
  EXPECT_EQ(ReadFile(dir / "f.txt"), line + "\r\nsecond\r\n");
}

TEST(TextFile, MissingFileReadsAsNothing) {
  TempDir dir;
  EXPECT_FALSE(ReadLines(dir / "none.txt"));
  EXPECT_FALSE(ReadLines(dir.path()));  // a folder is not a file
}

TEST(TextFile, RewriteKeepsPermissionsAndLeavesNoTemporaryFile) {
  TempDir dir;
  WriteFile(dir / "f.pas", "x\n");
  ::chmod((dir / "f.pas").c_str(), 0640);
  WriteLines(dir / "f.pas", {"y"});
  struct stat st {};
  ASSERT_EQ(::stat((dir / "f.pas").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(TextFile, RewriteReplacesALinkInsteadOfWritingThroughIt) {
  TempDir dir;
  WriteFile(dir / "outside.txt", "keep\r\n");
  std::filesystem::create_symlink(dir / "outside.txt", dir / "link.txt");
  WriteLines(dir / "link.txt", {"new"});
  EXPECT_EQ(ReadFile(dir / "outside.txt"), "keep\r\n");
  EXPECT_EQ(ReadFile(dir / "link.txt"), "new\r\n");
}

TEST(TextFile, WriteIntoMissingFolderThrows) {
  TempDir dir;
  EXPECT_THROW(WriteLines(dir / "no/such/f.txt", {"a"}), FileError);
}

}  // namespace
}  // namespace vexa::rtl
