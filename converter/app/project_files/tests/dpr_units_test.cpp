// The units of a program's uses clause that lie outside the top level of its folder.
#include "vexa/app/dpr_units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vexa/testing/temp_dir.h"

namespace vexa::app {
namespace {

using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// The clause is read as Pascal: a unit in a comment is no unit, a ";" or ","
// in a comment or a string ends nothing, and the path is the string after
// "in", its doubled quotes made one.
TEST(DprUnits, UnitsOutsideTheTopLevelOfTheFolderAreListed) {
  TempDir dir;
  for (const char* file : {"prj/Main.pas", "prj/LOWER.PAS", "prj/sub/Other.pas", "common/fMainBase.pas",
                           "prj/it's.pas"})
    WriteFile(dir / file, "unit X;\r\n");
  struct Case {
    const char* name;
    std::string clause;
    std::vector<std::string> outside;  // name, path as written, "yes" when the file is there
  };
  // clang-format off
  const Case cases[] = {
      {"in the folder", "Forms, Main in 'Main.pas' {frmMain}, Lower in 'lower.pas', It in 'it''s.pas';", {}},
      {"the folder again", "Main in '..\\prj\\Main.pas';", {}},
      {"above", "Forms,\r\n  fMainBase in '..\\common\\fMainBase.pas' {FormBase},\r\n  Main in 'Main.pas';",
       {"fMainBase", "..\\common\\fMainBase.pas", "yes"}},
      {"below, and missing", "Other in 'sub\\Other.pas' {FOther}, Gone in 'x\\Gone.pas';",
       {"Other", "sub\\Other.pas", "yes", "Gone", "x\\Gone.pas", "no"}},
      {"comments", "{ Old in '..\\old.pas', } Main in 'Main.pas' (* ; *), // ; x in 'y.pas'\r\n"
       "  Other in 'sub\\Other.pas' { a; b };", {"Other", "sub\\Other.pas", "yes"}},
      {"no path", "Forms, SysUtils, Base;", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "program P;\r\n{ uses NotThis in '..\\x.pas'; }\r\nuses\r\n  " + c.clause +
                             "\r\n\r\nbegin\r\n  Application.Run;\r\nend.\r\n";
    std::vector<std::string> found;
    for (const DprUnit& u : UnitsOutsideTheFolder(text, dir / "prj/")) {
      found.push_back(u.name);
      found.push_back(u.written);
      found.push_back(u.exists ? "yes" : "no");
      EXPECT_TRUE(std::filesystem::path(u.resolved).is_absolute()) << u.resolved;
    }
    EXPECT_EQ(found, c.outside);
  }
  const auto above = UnitsOutsideTheFolder("uses A in '..\\common\\fMainBase.pas';", dir / "prj/");
  ASSERT_EQ(above.size(), 1u);
  EXPECT_EQ(above[0].resolved, dir / "common/fMainBase.pas");
}

}  // namespace
}  // namespace vexa::app
