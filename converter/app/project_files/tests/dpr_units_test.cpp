// The units of a program's uses clauses that the pass does not convert: outside its folder's top level, or missing.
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
// "in", its doubled quotes made one. A unit named at the top level whose file
// is not there is listed as missing, not as outside.
TEST(DprUnits, UnitsOutsideTheTopLevelOfTheFolderOrMissingAreListed) {
  TempDir dir;
  for (const char* file : {"prj/Main.pas", "prj/LOWER.PAS", "prj/sub/Other.pas", "common/fMainBase.pas",
                           "prj/it's.pas"})
    WriteFile(dir / file, "unit X;\r\n");
  struct Case {
    const char* name;
    std::string clause;
    // name, path as written, "outside" or "top", "yes" when the file is there
    std::vector<std::string> listed;
  };
  // clang-format off
  const Case cases[] = {
      {"in the folder", "Forms, Main in 'Main.pas' {frmMain}, Lower in 'lower.pas', It in 'it''s.pas';", {}},
      {"the folder again", "Main in '..\\prj\\Main.pas';", {}},
      {"above", "Forms,\r\n  fMainBase in '..\\common\\fMainBase.pas' {FormBase},\r\n  Main in 'Main.pas';",
       {"fMainBase", "..\\common\\fMainBase.pas", "outside", "yes"}},
      {"below, and missing", "Other in 'sub\\Other.pas' {FOther}, Gone in 'x\\Gone.pas';",
       {"Other", "sub\\Other.pas", "outside", "yes", "Gone", "x\\Gone.pas", "outside", "no"}},
      {"missing at the top level", "Main in 'Main.pas', Gone in 'Gone.pas' {FGone}, Again in '.\\again.pas';",
       {"Gone", "Gone.pas", "top", "no", "Again", ".\\again.pas", "top", "no"}},
      {"comments", "{ Old in '..\\old.pas', } Main in 'Main.pas' (* ; *), // ; x in 'y.pas'\r\n"
       "  Other in 'sub\\Other.pas' { a; b };", {"Other", "sub\\Other.pas", "outside", "yes"}},
      {"no path", "Forms, SysUtils, Base;", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "program P;\r\n{ uses NotThis in '..\\x.pas'; }\r\nuses\r\n  " + c.clause +
                             "\r\n\r\nbegin\r\n  Application.Run;\r\nend.\r\n";
    std::vector<std::string> found;
    for (const DprUnit& u : UnitsNotConverted(text, dir / "prj/")) {
      found.push_back(u.name);
      found.push_back(u.written);
      found.push_back(u.outside ? "outside" : "top");
      found.push_back(u.exists ? "yes" : "no");
      EXPECT_TRUE(std::filesystem::path(u.resolved).is_absolute()) << u.resolved;
    }
    EXPECT_EQ(found, c.listed);
  }
  const auto above = UnitsNotConverted("uses A in '..\\common\\fMainBase.pas';", dir / "prj/");
  ASSERT_EQ(above.size(), 1u);
  EXPECT_EQ(above[0].resolved, dir / "common/fMainBase.pas");
}

// Whatever the layout of the program, its clauses are found: the keyword on
// the line of the program's heading, followed by a tab or a comment, and a
// clause in each branch of a directive (a unit in both is listed once).
TEST(DprUnits, EveryClauseOfTheCodeWhateverItsLayout) {
  TempDir dir;
  WriteFile(dir / "prj/Main.pas", "unit Main;\r\n");
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> names;
  };
  // clang-format off
  const Case cases[] = {
      {"one line", "program P; uses Forms, Main in 'Main.pas' {Main}, X in '..\\X.pas'; begin end.", {"X"}},
      {"tab and comment", "program P;\r\nuses{ units }\tFMX.Forms, X in '..\\X.pas',\r\n\tY in 'y\\Y.pas';\r\n"
       "begin\r\nend.", {"X", "Y"}},
      {"a clause in each branch",
       "program P;\r\n{$IFDEF A}\r\nuses X in '..\\X.pas', Main in 'Main.pas';\r\n{$ELSE}\r\n"
       "uses x in '..\\X.pas', Y in 'y\\Y.pas';\r\n{$ENDIF}\r\nbegin\r\nend.", {"X", "Y"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names;
    for (const DprUnit& u : UnitsNotConverted(c.program, dir / "prj/")) names.push_back(u.name);
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace vexa::app
