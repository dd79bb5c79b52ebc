// The clean-up of a destination's names on its own, on real files: one file of each name ignoring case, and never
// the file the pass wrote.
#include "vexa/app/destination_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "vexa/engine/run_services.h"
#include "vexa/rtl/text.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::app {
namespace {

using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

std::string LogText(const engine::ConversionLog& log) { return rtl::Join(log.lines(), "\n"); }

// On a destination that compares names ignoring case (a FAT or exFAT stick,
// a Windows share, a case-folding folder) the "UNIT1.PAS" of an earlier
// conversion and the "Unit1.pas" this pass writes are one file; a hard link
// stands for the second name. Only a file that is not the one written is
// another spelling to remove.
TEST(DestinationNames, AnotherSpellingIsRemovedOnlyWhenItIsAnotherFile) {
  struct Case {
    const char* name;
    bool sameFile;
  };
  const Case cases[] = {{"one file under both names", true}, {"two files", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string d = dir / "dst/";
    WriteFile(d + "UNIT1.PAS", "earlier conversion\r\n");
    DestinationNames names(d);
    if (c.sameFile)
      std::filesystem::create_hard_link(d + "UNIT1.PAS", d + "Unit1.pas");
    else
      WriteFile(d + "Unit1.pas", "");
    WriteFile(d + "Unit1.pas", "converted\r\n");  // through the second name
    names.Written(d + "Unit1.pas");

    engine::ConversionLog log;
    names.RemoveOtherSpellings({d + "VEXA_log.txt"}, log);
    EXPECT_EQ(ReadFile(d + "Unit1.pas"), "converted\r\n");
    EXPECT_EQ(std::filesystem::exists(d + "UNIT1.PAS"), c.sameFile);
    const std::string removed =
        "remove earlier file : " + d + "UNIT1.PAS (this conversion wrote the file under another spelling)";
    EXPECT_EQ(LogText(log), c.sameFile ? "" : removed);
  }
}

// Of two spellings the pass wrote itself, the newer stands: the library
// unit written over a unit of the project of that name in another case.
TEST(DestinationNames, TheNewerOfTwoSpellingsThePassWroteStands) {
  TempDir dir;
  const std::string d = dir / "dst/";
  WriteFile(d + "notes.txt", "kept\r\n");
  DestinationNames names(d);
  WriteFile(d + "_VEXA_FM_LIB.PAS", "the project's unit\r\n");
  names.Written(d + "_VEXA_FM_LIB.PAS");
  WriteFile(d + "_Vexa_FM_Lib.pas", "the library unit\r\n");
  names.Written(d + "_Vexa_FM_Lib.pas");

  engine::ConversionLog log;
  names.RemoveOtherSpellings({}, log);
  EXPECT_FALSE(std::filesystem::exists(d + "_VEXA_FM_LIB.PAS"));
  EXPECT_EQ(ReadFile(d + "_Vexa_FM_Lib.pas"), "the library unit\r\n");
  EXPECT_EQ(ReadFile(d + "notes.txt"), "kept\r\n");
  EXPECT_EQ(LogText(log),
            "remove earlier file : " + d + "_VEXA_FM_LIB.PAS (this conversion wrote the file under another spelling)");
}

}  // namespace
}  // namespace vexa::app
