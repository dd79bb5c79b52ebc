// Streamed form files: detection and conversion into a text file, which is
// written whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "vexa/streaming/streamed_form.h"
#include "vexa/testing/streamed_form_writer.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::streaming {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::string kText = "object Form1: TForm1\r\n  Caption = 'Caf'#233\r\n  Tag = -3\r\nend\r\n";

std::string Streamed(bool resourceHeader) {
  return testing::WriteStreamedForm(ParseObjectText(kText).root, {resourceHeader});
}

TEST(StreamedFormFile, IsBinaryDfm) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool streamed;
  };
  // clang-format off
  const Case cases[] = {
      {"header.dfm", Streamed(true), true},
      {"bare.dfm", Streamed(false), true},
      {"text.dfm", kText, false},
      {"bom.dfm", "\xEF\xBB\xBF" + kText, false},
      {"utf16.dfm", std::string("\xFF\xFEo\0", 4), false},
      {"short.dfm", "\xFF", false},
      {"empty.dfm", "", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    WriteFile(dir / c.name, c.bytes);
    EXPECT_EQ(Is_BinaryDfm(dir / c.name), c.streamed) << c.name;
  }
  EXPECT_FALSE(Is_BinaryDfm(dir / "missing.dfm"));
  EXPECT_FALSE(Is_BinaryDfm(dir.path()));  // a folder
}

TEST(StreamedFormFile, WritesTheText) {
  TempDir dir;
  for (bool header : {true, false}) {
    WriteFile(dir / "Main.dfm", Streamed(header));
    std::string error;
    ASSERT_TRUE(Dfm_BinaryToTextFile(dir / "Main.dfm", dir / "Main.dfm___Text", &error)) << error;
    EXPECT_EQ(ReadFile(dir / "Main.dfm___Text"), kText);
    EXPECT_EQ(ReadFile(dir / "Main.dfm"), Streamed(header));  // the streamed file is left to the caller
  }
}

TEST(StreamedFormFile, ReplacesALinkInsteadOfWritingThroughIt) {
  TempDir dir;
  WriteFile(dir / "Main.dfm", Streamed(true));
  WriteFile(dir / "elsewhere.txt", "keep");
  fs::create_symlink(dir / "elsewhere.txt", dir / "Main.txt");
  ASSERT_TRUE(Dfm_BinaryToTextFile(dir / "Main.dfm", dir / "Main.txt"));
  EXPECT_FALSE(fs::is_symlink(dir / "Main.txt"));
  EXPECT_EQ(ReadFile(dir / "Main.txt"), kText);
  EXPECT_EQ(ReadFile(dir / "elsewhere.txt"), "keep");
}

TEST(StreamedFormFile, FailureNamesTheFileAndTheCauseAndWritesNothing) {
  TempDir dir;
  std::string broken = Streamed(false);
  broken.resize(broken.size() - 3);
  WriteFile(dir / "Broken.dfm", broken);
  WriteFile(dir / "Old.txt", "old text");
  struct Case {
    std::string streamed, text, error;
  };
  // clang-format off
  const Case cases[] = {
      {dir / "Broken.dfm", dir / "Broken.txt",
       dir / "Broken.dfm" + ": byte " + std::to_string(broken.size() - 1) +
           ": the stream ends inside the value of property Tag (1 bytes needed, 0 left)"},
      {dir / "Broken.dfm", dir / "Old.txt", ""},
      {dir / "Missing.dfm", dir / "Missing.txt", dir / "Missing.dfm" + ": no such file"},
      {dir / "Main.dfm", dir / "no-such-folder/Main.txt", "Cannot write file " + dir / "no-such-folder/Main.txt"},
  };
  // clang-format on
  WriteFile(dir / "Main.dfm", Streamed(true));
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Dfm_BinaryToTextFile(c.streamed, c.text, &error)) << c.streamed;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_FALSE(error.empty());
    if (c.text != dir / "Old.txt") {
      EXPECT_FALSE(fs::exists(c.text)) << c.text;
    }
  }
  EXPECT_EQ(ReadFile(dir / "Old.txt"), "old text");
  for (const auto& e : fs::directory_iterator(dir.path()))  // no temporary file left behind
    EXPECT_EQ(e.path().filename().string().find(".vexa-"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace vexa::streaming
