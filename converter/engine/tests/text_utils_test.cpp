// String operations, whole-file line edits and the folder counts by mask.
#include "vexa/engine/text_utils.h"

#include <gtest/gtest.h>

#include "vexa/rtl/textfile.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::engine {
namespace {

using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

TEST(StringOps, ReplaceAllScan) {
  struct Case {
    const char* text;
    const char* search;
    const char* repl;
    bool ci;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"aaa", "aa", "x", false, "xa"},
      {"a.b", ".", "..", false, "a..b"},  // the replacement is not searched again
      {"abc", "", "x", false, "abc"},
      {"Caption caption", "CAPTION", "Text", true, "Text Text"},
      {"Caption caption", "CAPTION", "Text", false, "Caption caption"},
      {"\xe9T", "\xc9t", "x", true, "\xe9T"},  // only a-z are folded
      {"", "a", "b", false, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string got = c.ci ? StrTran_CASE_INSENS(c.text, c.search, c.repl) : StrTran(c.text, c.search, c.repl);
    EXPECT_EQ(got, c.expected) << c.text << " / " << c.search;
  }
  EXPECT_EQ(Replace_All("Data.Set", ".", "_"), "Data_Set");
  EXPECT_EQ(StrTran_Call("x-x", "x", "y"), "y-y");
}

TEST(StringOps, SmallHelpers) {
  EXPECT_EQ(LastPos(":", "a: b: c"), 5u);
  EXPECT_EQ(LastPos(":", ""), 0u);
  EXPECT_EQ(LastPos("abc", "ab"), 0u);
  EXPECT_EQ(LastPos("ab", "ab"), 1u);
  EXPECT_EQ(Add_Backslash("/work"), "/work/");
  EXPECT_EQ(Add_Backslash("/work/"), "/work/");
  EXPECT_EQ(Add_Backslash(""), "/");
  EXPECT_EQ(Right_Str("abc", 5), "abc");
  EXPECT_EQ(Right_Str("abc", 2), "bc");
  EXPECT_EQ(Right_Str("abc", 0), "");
  EXPECT_EQ(Pad_Left("7", 3, '0'), "007");
  EXPECT_EQ(Pad_Left("1234", 3, '0'), "123");
  EXPECT_EQ(Value_If_Not_Blank("   "), "");
  EXPECT_EQ(Value_If_Not_Blank(" a "), " a ");
}

// String lists read delimited text leniently: blanks separate items too, a
// part in double quotes stays whole, delimiters next to each other or at the
// end give empty items.
TEST(StringOps, SplitDelimitedNonStrict) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  };
  // clang-format off
  const Case cases[] = {
      {"NAME", {"NAME"}},
      {"NAME;CITY", {"NAME", "CITY"}},
      {"", {}},
      {"  NAME  ", {"NAME"}},
      {"A;;B", {"A", "", "B"}},
      {"A;", {"A", ""}},
      {";", {"", ""}},
      {"FIRST NAME;CITY", {"FIRST", "NAME", "CITY"}},
      {"A ; B", {"A", "B"}},
      {"A\tB", {"A", "B"}},
      {"\"FIRST NAME\";CITY", {"FIRST NAME", "CITY"}},
      {"\"SAY \"\"HI\"\"\"", {"SAY \"HI\""}},
      {"\"OPEN", {"OPEN"}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(SplitDelimitedNonStrict(c.text, ';'), c.items) << c.text;
  EXPECT_EQ(SplitDelimitedNonStrict("a, b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));
}

// One row per edit: the file before, the edit, and the file after (nullptr
// when the file must keep its bytes).
struct EditCase {
  const char* name;
  const char* before;
  std::function<void(const std::string&)> edit;
  const char* after;
};

TEST(FileEdits, RewriteOnlyWhenALineMatched) {
  // clang-format off
  const EditCase cases[] = {
      {"replace line ignoring blanks and case", "begin\n    Action:=caFree;\nend\n",
       [](const std::string& p) { File_ReplaceLine(p, "Action := caFree;", "//** VEXA : Action := caFree;"); },
       "begin\r\n//** VEXA : Action := caFree;\r\nend\r\n"},
      {"replace line: tab indentation is not a blank", "\tAction:=caFree;\n",
       [](const std::string& p) { File_ReplaceLine(p, "Action := caFree;", "x"); }, nullptr},
      {"cut value", "  Align = alClient\n  Position = poScreenCenter\n",
       [](const std::string& p) { File_CutValue(p, "Align = al", 2); },
       "  Align = Client\r\n  Position = poScreenCenter\r\n"},
      {"cut value: no match", "  Align = alClient\n", [](const std::string& p) { File_CutValue(p, "Anchors", 2); },
       nullptr},
      {"delete by prefix", "  OnClick = X\n  Caption = 'a'\n  onclick = Y\n",
       [](const std::string& p) { DeleteLinesByPrefix(p, " OnClick "); }, "  Caption = 'a'\r\n"},
      {"replace text drops lines with the Delphi marker", "uses\n  Vcl.Grids,\n  Vcl.Forms;\n",
       [](const std::string& p) { File_ReplaceText(p, "vcl.grids", ": VEXA_DELETE_ROW"); },
       "uses\r\n  Vcl.Forms;\r\n"},
      {"replace text with empty text keeps the line", "{$R *.dfm}\n",
       [](const std::string& p) { File_ReplaceText(p, "*.DFM", ""); }, "{$R }\r\n"},
      {"replace text ignoring case", "{$R *.dfm}\n",
       [](const std::string& p) { File_ReplaceText(p, "{$R *.DFM}", "{$R *.FMX}"); }, "{$R *.FMX}\r\n"},
      {"replace text rewrites a matched line even when unchanged", "abc\n",
       [](const std::string& p) { File_ReplaceText(p, "B", "b"); }, "abc\r\n"},
      {"header marker", "#include <Vcl.Grids.hpp>\nint x;\n",
       [](const std::string& p) { File_ReplaceText_H(p, "<Vcl.Grids.hpp>", "VEXA_DELETE_ROW"); }, "int x;\r\n"},
      {"Delphi marker is not the header marker", "a\n",
       [](const std::string& p) { File_ReplaceText_H(p, "a", ": VEXA_DELETE_ROW"); }, ": VEXA_DELETE_ROW\r\n"},
      {"replace between", "  <Tag>old</Tag> tail\n",
       [](const std::string& p) { File_ReplaceBetween(p, "<Tag>", "</Tag>", "x"); }, "  <Tag>x</Tag>\r\n"},
      {"replace between needs both texts", "  <Tag>old\n",
       [](const std::string& p) { File_ReplaceBetween(p, "<Tag>", "</Tag>", "x"); }, nullptr},
      {"insert after every matching line", "A\n  a  \nB\n",
       [](const std::string& p) { EXPECT_TRUE(File_InsertAfterLine(p, "a", "A")); }, "A\r\nA\r\n  a  \r\nA\r\nB\r\n"},
      {"insert after: no match", "B\n", [](const std::string& p) { EXPECT_FALSE(File_InsertAfterLine(p, "a", "x")); },
       nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir / "f.txt";
    WriteFile(path, c.before);
    c.edit(path);
    EXPECT_EQ(ReadFile(path), c.after ? c.after : c.before) << c.name;
  }
}

TEST(FileEdits, MissingFileIsNoMatchAndCreatesNothing) {
  TempDir dir;
  std::string path = dir / "missing.pas";
  File_ReplaceLine(path, "a", "b");
  File_CutValue(path, "a", 1);
  DeleteLinesByPrefix(path, "a");
  File_KeepImageBlock(path);
  File_ReplaceText(path, "a", "b");
  File_ReplaceText_H(path, "a", "b");
  File_ReplaceBetween(path, "a", "b", "c");
  EXPECT_FALSE(File_Contains(path, "a"));
  EXPECT_FALSE(File_ContainsText(path, "a"));
  EXPECT_FALSE(File_InsertAfterLine(path, "a", "b"));
  EXPECT_FALSE(Exists(path));
}

TEST(FileEdits, Contains) {
  TempDir dir;
  WriteFile(dir / "u.pas", "TForm1 = class(TDataModule)\n");
  EXPECT_TRUE(File_Contains(dir / "u.pas", "= class(TDataModule)"));
  EXPECT_FALSE(File_Contains(dir / "u.pas", "= class(tdatamodule)"));
  EXPECT_TRUE(File_ContainsText(dir / "u.pas", "= CLASS(tdatamodule)"));
  EXPECT_FALSE(File_Contains(dir / "u.pas", ""));
}

TEST(FileEdits, KeepImageBlock) {
  std::string glyph;
  for (int i = 0; i < 20; ++i) glyph += "    0000FFFF0000FFFF" + std::string(i == 19 ? "}" : "") + "\n";
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  // clang-format off
  const Case cases[] = {
      {"button glyph",
       "object BitBtn1: TBitBtn\n  Left = 8\n  Caption = 'OK'\n  Glyph.Data = {\n" + glyph + "  NumGlyphs = 2\nend\n",
       "object BitBtn1: TBitBtn\r\n  Glyph.Data = {\r\n" + vexa::rtl::JoinLines(vexa::rtl::SplitLines(glyph)) +
           "end\r\n"},
      {"child objects before the picture",
       "object P: TPanel\n  object I: TImage\n    Picture.Data = {\n      0A0B}\n    Tag = 1\n  end\nend\n",
       "object P: TPanel\r\n  object I: TImage\r\n    Picture.Data = {\r\n      0A0B}\r\nend\r\n"},
      {"line after end is a head line",
       "object A: TImage\nend\nfoo\n  Bitmap = {\n 00}\n", "object A: TImage\r\nend\r\nfoo\r\n  Bitmap = {\r\n 00}\r\nend\r\n"},
      {"no closing brace: no end added", "object A: TImage\n  Picture.Data = {\n  00\n",
       "object A: TImage\r\n  Picture.Data = {\r\n  00\r\n"},
      {"no picture: the object line survives", "object A: TImage\n  Left = 1\n", "object A: TImage\r\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "img.src", c.before);
    File_KeepImageBlock(dir / "img.src");
    EXPECT_EQ(ReadFile(dir / "img.src"), c.after) << c.name;
  }
}

TEST(FolderCounts, HiddenFilesAndFolders) {
  TempDir dir;
  WriteFile(dir / "A.DFM", "");
  WriteFile(dir / "b.dfm", "");
  WriteFile(dir / ".hidden.dfm", "");
  WriteFile(dir / "noext", "");
  std::filesystem::create_directory(dir / "x.dfm");
  EXPECT_EQ(Count_Files(dir / "*.dfm"), 3);
  EXPECT_EQ(Count_Files_Archive(dir / "*.dfm"), 2);
  EXPECT_EQ(Count_Files(dir / "*.*"), 4);
  EXPECT_EQ(Count_Files(dir / "none/*.dfm"), 0);
  EXPECT_EQ(Count_Files(dir / "[*.dfm"), 0);
}

}  // namespace
}  // namespace vexa::engine
