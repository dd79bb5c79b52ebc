// The .cpp step and the .cbproj step.
#include <gtest/gtest.h>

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

struct LinesCase {
  const char* name;
  std::vector<std::string> input;
  std::vector<std::string> expected;
};

TEST(CppStep, PairTable) {
  // clang-format off
  const LinesCase cases[] = {
      {"VclInclude", {"#include <vcl.h>"}, {"#include <fmx.h>"}},
      {"WinMain", {"int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)"}, {"extern \"C\" int FMXmain()"}},
      {"TWinMain", {"int WINAPI _tWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)"}, {"extern \"C\" int FMXmain()"}},
      {"TWinMainIgnoringCase", {"INT WINAPI _TWINMAIN(HINSTANCE, HINSTANCE, LPTSTR, INT)"},
       {"extern \"C\" int FMXmain()"}},
      {"TWinMainWithoutReturnType", {"WINAPI _tWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)", "{"},
       {"extern \"C\" int FMXmain()", "{"}},
      // The return type on a line of its own goes with the old entry point.
      {"TWinMainReturnTypeAbove", {"//---", "int", "WINAPI _tWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)", "{"},
       {"//---", "extern \"C\" int FMXmain()", "{"}},
      {"ReturnTypeAboveOnlyWhenAlone", {"int x;", "WINAPI _tWinMain(HINSTANCE, HINSTANCE, LPTSTR, int)"},
       {"int x;", "extern \"C\" int FMXmain()"}},
      {"DfmResource", {"#pragma resource \"*.dfm\""}, {"#pragma resource \"*.fmx\""}},
      {"XfmResource", {"#pragma resource \"*.xfm\""}, {"#pragma resource \"*.fmx\""}},
      {"TaskBar", {"\t\tApplication->MainFormOnTaskBar = true;"}, {"\t\t//** Application->MainFormOnTaskBar = true;"}},
      {"TaskBarCall", {"  SetApplicationMainFormOnTaskBar(Application, true);"},
       {"  //** SetApplicationMainFormOnTaskBar(Application, true);"}},
  };
  // clang-format on
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const std::string path = s.Dst("Unit.cpp");
    WriteFile(path, CrLf(c.input));
    Cpp_EditForFmx(s.services, path);
    EXPECT_EQ(ReadFile(path), CrLf(c.expected));
  }
}

TEST(CppStep, ProjectSourceGolden) {
  Setting s;
  const std::string path = s.Dst("CppDemo.cpp");
  WriteFile(path, ReadFile(testing::kFixtures + "CppDemo.cpp"));
  Cpp_EditForFmx(s.services, path);
  ExpectGolden(path, "CppDemo.fmx.cpp");
}

TEST(CppStep, FormUnitGolden) {
  Setting s;
  const std::string path = s.Dst("CppForm.cpp");
  WriteFile(path, ReadFile(testing::kFixtures + "CppForm.cpp"));
  Cpp_EditForFmx(s.services, path);
  ExpectGolden(path, "CppForm.fmx.cpp");
}

TEST(CppStep, UnitWithoutVclLinesIsNotRewritten) {
  Setting s;
  const std::string path = s.Dst("Plain.cpp");
  const std::string lf = "#include <fmx.h>\n#include \"Plain.h\"\nint f() { return 1; }\n";
  WriteFile(path, lf);
  Cpp_EditForFmx(s.services, path);
  EXPECT_EQ(ReadFile(path), lf);
}

// The .cpp step does not look at custom-only mode; the VCL flag keeps a
// VCL-to-VCL (or custom-only VCL) unit as it is.
TEST(CppStep, OutputModes) {
  struct ModeCase {
    Mode mode;
    bool edited;
  };
  for (ModeCase c : {ModeCase{Mode::Fmx, true}, ModeCase{Mode::CustomOnly, true}, ModeCase{Mode::VclToVcl, false},
                     ModeCase{Mode::CustomOnlyVcl, false}, ModeCase{Mode::VclOnly, false},
                     ModeCase{Mode::ReportOnly, false}, ModeCase{Mode::None, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Setting s;
    s.SetMode(c.mode);
    const std::string path = s.Dst("U.cpp");
    WriteFile(path, CrLf({"#include <vcl.h>"}));
    Cpp_EditForFmx(s.services, path);
    EXPECT_EQ(ReadFile(path), CrLf({c.edited ? "#include <fmx.h>" : "#include <vcl.h>"}));
  }
}

TEST(CppStep, MissingFileStaysMissing) {
  Setting s;
  Cpp_EditForFmx(s.services, s.Dst("None.cpp"));
  EXPECT_FALSE(Exists(s.Dst("None.cpp")));
}

// ---------------------------------------------------------------------------

TEST(CbprojStep, ExampleProjectGolden) {
  Setting s;
  const std::string source = s.SourceFixture("CppDemo.cbproj", "CppDemo.cbproj");
  ASSERT_TRUE(Cbproj_CopyAndEdit(s.services, source, s.Dst("CppDemo.cbproj")));
  ExpectGolden(s.Dst("CppDemo.cbproj"), "CppDemo.fmx.cbproj");
}

// A project that holds a line for every pair.
TEST(CbprojStep, EveryPairGolden) {
  Setting s;
  const std::string source = s.SourceFixture("Legacy.cbproj", "Legacy.cbproj");
  ASSERT_TRUE(Cbproj_CopyAndEdit(s.services, source, s.Dst("Legacy.cbproj")));
  ExpectGolden(s.Dst("Legacy.cbproj"), "Legacy.fmx.cbproj");
}

TEST(CbprojStep, PairTable) {
  // clang-format off
  const LinesCase cases[] = {
      {"AllPackageLibsKeepsFmxAndRtl", {"<AllPackageLibs>rtl.lib;vcl.lib</AllPackageLibs>"},
       {"<AllPackageLibs>fmx.lib;rtl.lib</AllPackageLibs>"}},
      {"VclLibEveryOccurrence", {"<L>rtl.lib;vcl.lib;vcl.lib;VCL.LIB</L>"}, {"<L>rtl.lib</L>"}},
      {"LibraryPath", {"<ILINK_LibraryPath>$(BDS)\\lib;$(ILINK_LibraryPath)</ILINK_LibraryPath>"},
       {"<ILINK_LibraryPath>$(BDSLIB)\\$(PLATFORM)\\release;$(ILINK_LibraryPath)</ILINK_LibraryPath>"}},
      {"IbxpressInAnyList", {"<PackageLibs>a;xmlrtl;DbxCommonDriver;b</PackageLibs>"},
       {"<PackageLibs>a;xmlrtl;ibxpress;DbxCommonDriver;b</PackageLibs>"}},
      {"FormResource", {"<FormResources Include=\"Main.dfm\"/>"}, {"<FormResources Include=\"Main.fmx\"/>"}},
      {"ProjectTypeGetsATab", {"  <Borland.ProjectType>CppVCLApplication</Borland.ProjectType>"},
       {"  \t<Borland.ProjectType>FmxGuiApplication</Borland.ProjectType>"}},
      {"Osx32BeforeWin32", {"  <Platform value=\"Win32\">True</Platform>"},
       {"  <Platform value=\"OSX32\">False</Platform>", "<Platform value=\"Win32\">True</Platform>"}},
      {"Osx32AlreadyOff",
       {"  <Platform value=\"OSX32\">False</Platform>", "  <Platform value=\"Win32\">True</Platform>"},
       {"  <Platform value=\"OSX32\">False</Platform>", "  <Platform value=\"Win32\">True</Platform>"}},
      // An enabled OSX32 platform is not contradicted by a second line.
      {"Osx32AlreadyOn", {"  <Platform value=\"OSX32\">True</Platform>", "  <Platform value=\"Win32\">True</Platform>"},
       {"  <Platform value=\"OSX32\">True</Platform>", "  <Platform value=\"Win32\">True</Platform>"}},
  };
  // clang-format on
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const std::string source = s.SourceFile("P.cbproj", CrLf(c.input));
    ASSERT_TRUE(Cbproj_CopyAndEdit(s.services, source, s.Dst("P.cbproj")));
    EXPECT_EQ(ReadFile(s.Dst("P.cbproj")), CrLf(c.expected));
  }
}

TEST(CbprojStep, CopiedUnchangedWithoutFmxEdits) {
  for (Mode mode : {Mode::VclToVcl, Mode::VclOnly, Mode::ReportOnly, Mode::CustomOnly, Mode::None}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Setting s;
    s.SetMode(mode);
    const std::string source = s.SourceFixture("Legacy.cbproj", "Legacy.cbproj");
    ASSERT_TRUE(Cbproj_CopyAndEdit(s.services, source, s.Dst("Legacy.cbproj")));
    EXPECT_EQ(ReadFile(s.Dst("Legacy.cbproj")), ReadFile(source));
  }
}

TEST(CbprojStep, CopyFailureIsReported) {
  Setting s;
  const std::string source = s.Src("Missing.cbproj");
  EXPECT_FALSE(Cbproj_CopyAndEdit(s.services, source, s.Dst("Missing.cbproj")));
  ASSERT_EQ(s.messages.shown.size(), 1u);
  EXPECT_EQ(s.messages.shown[0].text,
            "Copy error " + source + " to " + s.Dst("Missing.cbproj") + " (the file does not exist)");
  EXPECT_EQ(s.messages.shown[0].caption, "Error");
}

}  // namespace
}  // namespace vexa::app
