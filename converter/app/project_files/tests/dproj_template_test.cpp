// The custom-only .dproj items and the template files added to a project.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "project_files_test_support.h"
#include "vexa/app/project_files.h"

namespace vexa::app {
namespace {

using testing::CrLf;
using testing::ExpectGolden;
using testing::Mode;
using testing::Setting;
using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::WriteFile;

struct DprojSetting : Setting {
  DprojSetting() {
    SetMode(Mode::CustomOnly);
    WriteFile(Dst("VexaDemo.dproj"), ReadFile(testing::kFixtures + "VexaDemo.dproj"));
  }
  std::string dproj() const { return Dst("VexaDemo.dproj"); }
};

TEST(DprojStep, ItemsGolden) {
  DprojSetting s;
  s.options.SetText("ediDPR_DProjOptionItem",
                    "<DCC_UnitSearchPath>..\\lib\\[PROJECT_NAME];$(DCC_UnitSearchPath)</DCC_UnitSearchPath>");
  s.options.SetText("ediDPR_DProjOptionItemGroup", "<None Include=\"[PROJECT_NAME].todo\"/>");

  Dproj_AddCustomItems(s.services, s.dproj());

  ExpectGolden(s.dproj(), "VexaDemo.custom.dproj");
  EXPECT_EQ(s.log.lines(), (std::vector<std::string>{
                               "     File Project updated Text: "
                               "<DCC_UnitSearchPath>..\\lib\\VexaDemo;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>",
                               "     File Project updated text itemgroup:     <None Include=\"VexaDemo.todo\"/>"}));
}

TEST(DprojStep, SecondPassInsertsAgain) {
  DprojSetting s;
  s.options.SetText("ediDPR_DProjOptionItemGroup", "<X/>");
  Dproj_AddCustomItems(s.services, s.dproj());
  Dproj_AddCustomItems(s.services, s.dproj());
  const auto lines = rtl::SplitLines(ReadFile(s.dproj()));
  auto at = std::find(lines.begin(), lines.end(), "    <ItemGroup>");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "    <X/>");
  EXPECT_EQ(*(at + 2), "    <X/>");
}

TEST(DprojStep, OnlyTheExactPlaceholderIsReplaced) {
  DprojSetting s;
  s.options.SetText("ediDPR_DProjOptionItem", "<A>[project_name]|[PROJECT_NAME]</A>");
  Dproj_AddCustomItems(s.services, s.dproj());
  EXPECT_EQ(s.log.lines(), std::vector<std::string>{"     File Project updated Text: <A>[project_name]|VexaDemo</A>"});
}

TEST(DprojStep, NothingOutsideCustomOnlyModeOrWithEmptyItems) {
  {
    DprojSetting s;
    s.SetMode(Mode::Fmx);
    s.options.SetText("ediDPR_DProjOptionItem", "<A/>");
    s.options.SetText("ediDPR_DProjOptionItemGroup", "<B/>");
    Dproj_AddCustomItems(s.services, s.dproj());
    EXPECT_EQ(ReadFile(s.dproj()), ReadFile(testing::kFixtures + "VexaDemo.dproj"));
    EXPECT_TRUE(s.log.lines().empty());
  }
  {
    DprojSetting s;
    Dproj_AddCustomItems(s.services, s.dproj());
    EXPECT_EQ(ReadFile(s.dproj()), ReadFile(testing::kFixtures + "VexaDemo.dproj"));
    EXPECT_TRUE(s.log.lines().empty());
  }
}

TEST(DprojStep, MissingAnchorsAreLogged) {
  Setting s;
  const std::string path = s.Dst("Bare.dproj");
  const std::string lf = "<Project>\n  <PropertyGroup>\n  </PropertyGroup>\n</Project>\n";
  WriteFile(path, lf);
  Dproj_InsertPropertyGroupItem(s.services, path, "<A/>");
  Dproj_InsertItemGroupItem(s.services, path, "<B/>");
  EXPECT_EQ(ReadFile(path), lf);
  EXPECT_EQ(s.log.lines(),
            (std::vector<std::string>{"     ERROR UPDATE .DPROJ FILE: " + path + " - Text: <A/>",
                                      "     ERROR UPDATE .DPROJ FILE GROUP: " + path + " - Text:     <B/>"}));
}

// The path may name the project by any extension; its .dproj is found
// whatever the letter case of that extension.
TEST(DprojStep, DprojOfAnyPathAndLetterCase) {
  Setting s;
  WriteFile(s.Dst("Game.DPROJ"), CrLf({"<ItemGroup>", "</ItemGroup>"}));
  Dproj_InsertItemGroupItem(s.services, s.Dst("Game.dpr"), "<[PROJECT_NAME]/>");
  EXPECT_EQ(ReadFile(s.Dst("Game.DPROJ")), CrLf({"<ItemGroup>", "    <Game/>", "</ItemGroup>"}));
  EXPECT_FALSE(Exists(s.Dst("Game.dproj")));
}

// ---------------------------------------------------------------------------

struct TemplateCase {
  const char* name;
  const char* edit;                  // ediAddFiles_Project
  std::vector<std::string> user;     // files of user/Template_Project
  std::vector<std::string> program;  // files of program/Template_Project
  const char* target;                // file expected in dst, "" for none
  const char* from;                  // "user" or "program"
  bool logged;                       // the name was refused (log line)
};

TEST(ProjectTemplateFile, Table) {
  // clang-format off
  const TemplateCase cases[] = {
      {"FromProgramFolder", "Extra.dproj", {}, {"Extra.dproj"}, "VexaDemo.dproj", "program", false},
      {"UserFolderFirst", "Extra.dproj", {"Extra.dproj"}, {"Extra.dproj"}, "VexaDemo.dproj", "user", false},
      {"NameIgnoringCase", "extra.DPROJ", {}, {"Extra.dproj"}, "VexaDemo.DPROJ", "program", false},
      {"ReplacesTheDpr", "Boot.dpr", {}, {"Boot.dpr"}, "VexaDemo.dpr", "program", false},
      {"NameWithoutExtension", "Notes", {}, {"Notes"}, "VexaDemo", "program", false},
      {"MissingTemplate", "Extra.dproj", {}, {"Other.dproj"}, "", "", false},
      {"ParentFolder", "../secret.dproj", {}, {}, "", "", true},
      {"DotsInName", "..secret.dproj", {}, {"..secret.dproj"}, "", "", true},
      {"SubFolder", "sub/Extra.dproj", {}, {}, "", "", true},
      {"WindowsSeparator", "sub\\Extra.dproj", {}, {}, "", "", true},
      {"AbsolutePath", "/etc/passwd", {}, {}, "", "", true},
  };
  // clang-format on
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    s.SetMode(Mode::CustomOnly);
    s.options.SetText("ediAddFiles_Project", c.edit);
    WriteFile(s.dir / "secret.dproj", "secret\r\n");
    WriteFile(s.dir / "program/Template_Project/sub/Extra.dproj", "sub\r\n");
    for (const auto& f : c.user) WriteFile(s.dir / ("user/Template_Project/" + f), "user " + f + "\r\n");
    for (const auto& f : c.program) WriteFile(s.dir / ("program/Template_Project/" + f), "program " + f + "\r\n");
    const std::string dpr = s.Dst("VexaDemo.dpr");
    WriteFile(dpr, "program VexaDemo;\r\n");

    Project_AddTemplateFile(s.services, dpr);

    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(s.dir / "dst")) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected = {"VexaDemo.dpr"};
    if (*c.target && std::string(c.target) != "VexaDemo.dpr") expected.push_back(c.target);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    if (*c.target) {
      const auto& list = std::string(c.from) == "user" ? c.user : c.program;
      EXPECT_EQ(ReadFile(s.Dst(c.target)), std::string(c.from) + " " + list.front() + "\r\n");
    }
    if (c.logged)
      EXPECT_EQ(s.log.lines(),
                std::vector<std::string>{"     Template project file ignored (not a plain file name) : " +
                                         std::string(c.edit)});
    else
      EXPECT_TRUE(s.log.lines().empty());
  }
}

TEST(ProjectTemplateFile, ReplacesAnExistingFileOfAnyLetterCase) {
  Setting s;
  s.SetMode(Mode::CustomOnly);
  s.options.SetText("ediAddFiles_Project", "Extra.dproj");
  WriteFile(s.dir / "program/Template_Project/Extra.dproj", "template\r\n");
  WriteFile(s.Dst("VexaDemo.DPROJ"), "old\r\n");
  Project_AddTemplateFile(s.services, s.Dst("VexaDemo.dpr"));
  EXPECT_EQ(ReadFile(s.Dst("VexaDemo.DPROJ")), "template\r\n");
  EXPECT_FALSE(Exists(s.Dst("VexaDemo.dproj")));
}

TEST(ProjectTemplateFile, NothingOutsideCustomOnlyMode) {
  Setting s;
  s.options.SetText("ediAddFiles_Project", "Extra.dproj");
  WriteFile(s.dir / "program/Template_Project/Extra.dproj", "template\r\n");
  Project_AddTemplateFile(s.services, s.Dst("VexaDemo.dpr"));
  EXPECT_FALSE(Exists(s.Dst("VexaDemo.dproj")));
}

TEST(ProjectTemplateFile, FindFileRefusesPathsAndSearchesUserFolderFirst) {
  Setting s;
  WriteFile(s.dir / "user/Template_Project/A.pas", "");
  WriteFile(s.dir / "program/Template_Project/A.pas", "");
  WriteFile(s.dir / "program/Template_Project/B.pas", "");
  EXPECT_EQ(engine::Template_FindFile(s.services, "a.PAS"), s.dir / "user/Template_Project/A.pas");
  EXPECT_EQ(engine::Template_FindFile(s.services, "B.pas"), s.dir / "program/Template_Project/B.pas");
  EXPECT_EQ(engine::Template_FindFile(s.services, "C.pas"), std::nullopt);
  for (const char* bad : {"", ".", "..", "../A.pas", "x/../A.pas", "Template_Project/A.pas", "..\\A.pas"})
    EXPECT_EQ(engine::Template_FindFile(s.services, bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace vexa::app
