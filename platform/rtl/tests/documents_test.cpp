// Documents of one unit conversion: edits in memory, one write per changed file, failures that name the file.
#include "vexa/rtl/documents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::rtl {
namespace {

using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(Documents, EditsStayInMemoryUntilSaved) {
  TempDir dir;
  const std::string f = dir / "Main.fmx";
  WriteFile(f, "a\nb\n");
  {
    DocumentSession session;
    session.Open(f);
    WriteLines(f, StringList{"a", "c"});
    EXPECT_EQ(ReadFile(f), "a\nb\n");  // nothing on disk yet
    EXPECT_EQ(*ReadLines(f), (StringList{"a", "c"}));
    EXPECT_EQ(*ReadFileBytes(f), "a\r\nc\r\n");
    session.Save();
    EXPECT_EQ(ReadFile(f), "a\r\nc\r\n");
  }
  // A session that ends unsaved leaves the file as it was.
  {
    DocumentSession session;
    session.Open(f);
    WriteLines(f, StringList{"x"});
  }
  EXPECT_EQ(ReadFile(f), "a\r\nc\r\n");
  // Outside a session every call goes to the disk.
  WriteLines(f, StringList{"y"});
  EXPECT_EQ(ReadFile(f), "y\r\n");
}

// A step's session is its caller's when the caller keeps one open: the
// step's edits wait for the caller's save. Without one the step saves its own.
TEST(Documents, AStepJoinsItsCallersSession) {
  TempDir dir;
  const std::string f = dir / "Project1.dpr";
  WriteFile(f, "program Project1;\n");
  auto step = [&](const std::string& line) {
    StepSession documents;
    documents.Session().Open(f);
    StringList lines = *ReadLines(f);
    lines.push_back(line);
    WriteLines(f, lines);
    documents.Save();
  };
  {
    DocumentSession caller;
    step("uses");
    step("  Main;");
    EXPECT_EQ(ReadFile(f), "program Project1;\n");
    caller.Save();
  }
  EXPECT_EQ(ReadFile(f), "program Project1;\r\nuses\r\n  Main;\r\n");
  step("begin");
  EXPECT_EQ(ReadFile(f), "program Project1;\r\nuses\r\n  Main;\r\nbegin\r\n");
}

TEST(Documents, AFileIsWrittenOnlyWhenItsTextChanged) {
  TempDir dir;
  const std::string f = dir / "Main.pas";
  WriteFile(f, "unit Main;\r\nend.\r\n");
  const ino_t before = Inode(f);
  DocumentSession session;
  session.Open(f);
  WriteLines(f, StringList{"unit Main;", "end.", "x"});
  WriteLines(f, StringList{"unit Main;", "end."});  // back to what the file holds
  session.Save();
  EXPECT_EQ(Inode(f), before);  // not replaced
}

TEST(Documents, CopiesMovesAndDeletionsSeeThePendingText) {
  TempDir dir;
  const std::string a = dir / "a.txt", b = dir / "b.txt", c = dir / "c.txt";
  WriteFile(a, "old a\n");
  WriteFile(b, "old b\n");
  DocumentSession session;
  session.Open(a);
  session.Open(b);
  WriteLines(a, StringList{"new a"});
  WriteLines(b, StringList{"new b"});

  // A copy from a document takes its pending text; a copy onto one drops it.
  ASSERT_TRUE(CopyFileOverwrite(a, c));
  EXPECT_EQ(ReadFile(c), "new a\r\n");
  WriteFile(c, "from c\n");
  ASSERT_TRUE(CopyFileOverwrite(c, b));
  EXPECT_EQ(*ReadLines(b), StringList{"from c"});

  // A move takes the text along; the document is then a missing file.
  ASSERT_TRUE(MoveFileOverwrite(a, dir / "moved.txt"));
  EXPECT_EQ(ReadFile(dir / "moved.txt"), "new a\r\n");
  EXPECT_FALSE(FileExists(a));
  EXPECT_FALSE(ReadLines(a));

  // Writing it again brings it back at the save.
  WriteLines(a, StringList{"again"});
  EXPECT_TRUE(FileExists(a));
  DeleteFileIfExists(b);
  session.Save();
  EXPECT_EQ(ReadFile(a), "again\r\n");
  EXPECT_FALSE(std::filesystem::exists(b));
}

TEST(Documents, AFailedSaveNamesTheFileAndKeepsTheOthersPending) {
  TempDir dir;
  const std::string gone = dir / "gone/Main.fmx", kept = dir / "Main.pas";
  WriteFile(gone, "a\n");
  WriteFile(kept, "b\n");
  DocumentSession session;
  session.Open(gone);
  session.Open(kept);
  WriteLines(gone, StringList{"x"});
  WriteLines(kept, StringList{"y"});
  std::filesystem::remove_all(dir / "gone");  // its folder goes while the text waits
  try {
    session.Save();
    FAIL() << "saved into a folder that is gone";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(gone), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
  }
  std::filesystem::create_directories(dir / "gone");
  session.Save();
  EXPECT_EQ(ReadFile(gone), "x\r\n");
  EXPECT_EQ(ReadFile(kept), "y\r\n");
}

// A copy opened as a document is written once, at the save: byte for byte
// when no step changed it, with the source's mode (made writable).
TEST(Documents, ACopyIsWrittenOnceAsItWasOrAsEdited) {
  TempDir dir;
  WriteFile(dir / "src/A.pas", "unit A;\nend.\n");  // LF ends stay in an unchanged copy
  WriteFile(dir / "src/B.pas", "unit B;\nend.\n");
  ::chmod((dir / "src/A.pas").c_str(), 0444);
  std::filesystem::create_directories(dir / "dst");
  {
    DocumentSession session;
    ASSERT_TRUE(session.OpenCopy(dir / "dst/A.pas", dir / "src/A.pas"));
    ASSERT_TRUE(session.OpenCopy(dir / "dst/B.pas", dir / "src/B.pas"));
    EXPECT_TRUE(FileExists(dir / "dst/A.pas"));  // there for the steps, not yet on disk
    EXPECT_FALSE(std::filesystem::exists(dir / "dst/A.pas"));
    EXPECT_EQ(FindFileIgnoreCase(dir / "dst/a.PAS"), dir / "dst/A.pas");
    WriteLines(dir / "dst/B.pas", StringList{"unit B;", "// edited", "end."});
    session.Save();
  }
  EXPECT_EQ(ReadFile(dir / "dst/A.pas"), "unit A;\nend.\n");
  EXPECT_EQ(ReadFile(dir / "dst/B.pas"), "unit B;\r\n// edited\r\nend.\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "dst/A.pas").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  DocumentSession session;
  std::string why;
  EXPECT_FALSE(session.OpenCopy(dir / "dst/C.pas", dir / "src/missing.pas", &why));
  EXPECT_EQ(why, "the file does not exist");
  EXPECT_FALSE(session.OpenCopy(dir / "src/B.pas", dir / "src/B.pas", &why));
  EXPECT_EQ(why, "it is the file itself");
  EXPECT_FALSE(session.OpenCopy(dir / "nowhere/B.pas", dir / "src/B.pas", &why));
  EXPECT_EQ(why, "No such file or directory");
}

// A document taken back before it was written leaves the disk as it was:
// a file that stood where a copy was to go stays byte for byte, and the
// folder cache hears of it. A document already written, or one of a file
// the session edits in place, is deleted as any file would be.
TEST(Documents, ATakenBackCopyLeavesTheFileItWasToReplace) {
  struct Case {
    const char* name;
    bool copy;       // opened as a copy of another file (else the file itself, edited)
    bool saved;      // written before it is taken back
    bool fileStays;  // the earlier file is there afterwards
  };
  const Case cases[] = {{"copy not written", true, false, true},
                        {"copy written", true, true, false},
                        {"file edited in place", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string target = dir / "dst/Data.fmx";
    WriteFile(dir / "src/Data.dfm", "object D: TDataModule\nend\n");
    WriteFile(target, "the user's\n");
    FolderCache cache;
    std::vector<std::string> changed, takenBack;
    cache.onFileChanged = [&](const std::string& path) { changed.push_back(path); };
    cache.onFileTakenBack = [&](const std::string& path) { takenBack.push_back(path); };
    DocumentSession session;
    if (c.copy)
      ASSERT_TRUE(session.OpenCopy(target, dir / "src/Data.dfm"));
    else
      session.Open(target);
    WriteLines(target, StringList{"edited"});
    if (c.saved) session.Save();
    changed.clear();

    session.TakeBack(target);
    session.Save();
    EXPECT_EQ(std::filesystem::exists(target), c.fileStays);
    if (c.fileStays) {
      EXPECT_EQ(ReadFile(target), "the user's\n");
    }
    EXPECT_EQ(takenBack, c.fileStays ? std::vector<std::string>{target} : std::vector<std::string>{});
    EXPECT_EQ(changed, c.fileStays ? std::vector<std::string>{} : std::vector<std::string>{target});
  }
}

// A document moved to another name takes its text there, written once at
// the save, as the copy it is (its bytes, its mode); the name it leaves is
// taken back, so a file that stood there stays.
TEST(Documents, AMovedCopyLeavesTheFileUnderItsFirstName) {
  TempDir dir;
  WriteFile(dir / "src/Data.dfm", "object D: TDataModule\nend\n");
  ::chmod((dir / "src/Data.dfm").c_str(), 0640);
  WriteFile(dir / "dst/Data.fmx", "the user's\n");
  {
    DocumentSession session;
    ASSERT_TRUE(session.OpenCopy(dir / "dst/Data.fmx", dir / "src/Data.dfm"));
    std::string why;
    ASSERT_TRUE(session.Move(dir / "dst/Data.fmx", dir / "dst/Data.dfm", &why)) << why;
    EXPECT_EQ(*ReadLines(dir / "dst/Data.dfm"), (StringList{"object D: TDataModule", "end"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "dst/Data.dfm"));  // at the save
    std::filesystem::create_directories(dir / "dst/Folder.dfm");
    EXPECT_FALSE(session.Move(dir / "dst/Data.dfm", dir / "dst/Folder.dfm", &why));
    EXPECT_EQ(why, "a folder has that name");
    session.Save();
  }
  EXPECT_EQ(ReadFile(dir / "dst/Data.dfm"), "object D: TDataModule\nend\n");
  EXPECT_EQ(ReadFile(dir / "dst/Data.fmx"), "the user's\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "dst/Data.dfm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Documents, ViewsAndAttachmentsFollowTheVersions) {
  TempDir dir;
  const std::string f = dir / "Main.fmx";
  WriteFile(f, "a\n");
  EXPECT_FALSE(ViewDocument(f));
  DocumentSession session;
  session.Open(dir.path() + "./Main.fmx");  // the same file, written otherwise
  auto first = ViewDocument(f);
  ASSERT_TRUE(first && first->lines);
  static const char kNumbers = 0, kWords = 0;
  AttachToDocument(f, first->version, &kNumbers, std::make_shared<int>(7));
  ASSERT_TRUE(DocumentAttachment(f, first->version, &kNumbers));
  EXPECT_FALSE(DocumentAttachment(f, first->version, &kWords));
  WriteLines(f, StringList{"b"});
  auto second = ViewDocument(f);
  EXPECT_NE(second->version, first->version);
  EXPECT_FALSE(DocumentAttachment(f, second->version, &kNumbers));
  EXPECT_EQ(*first->lines, StringList{"a"});  // an earlier view stays as it was
}

}  // namespace
}  // namespace vexa::rtl
