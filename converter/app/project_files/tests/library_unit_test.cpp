// The library unit: when and for which target its texts are written, and what each text holds.
#include "vexa/app/library_unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "project_files_test_support.h"
#include "vexa/rtl/text.h"

namespace vexa::app {
namespace {

using testing::Mode;
using testing::Setting;
using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::WriteFile;

const std::string kResources = VEXA_SOURCE_DIR "/resources/";
const std::string kTexts = kResources + std::string(kLibraryTextFolder);

std::string Text(std::string_view name) { return ReadFile(kTexts + std::string(name)); }

// A setting whose program folder is the source tree's resources folder.
struct LibrarySetting : Setting {
  LibrarySetting() {
    services.programFolder = kResources;
    options.SetChecked("cbUpdateSourceCode", true);
  }
};

// ---------------------------------------------------------------------------
// When and which texts are written.

enum class Unit { None, XE2, XE3 };

struct MatrixCase {
  const char* name;
  const char* target;
  Mode mode;
  bool updateSource;
  const char* headerFile;  // a file put into the destination first, or ""
  Unit unit;
  bool header;
};

void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

class LibraryUnitMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(LibraryUnitMatrix, WritesTheTextsOfTheTargetWhenWanted) {
  const MatrixCase& c = GetParam();
  LibrarySetting s;
  s.context.K_VEXA_IDE_OUTPUT = c.target;
  s.SetMode(c.mode);
  s.options.SetChecked("cbUpdateSourceCode", c.updateSource);
  if (*c.headerFile) WriteFile(s.Dst(c.headerFile), "// header\r\n");

  LibraryUnitFiles written = LibraryUnit_Phase(s.services, s.dir / "dst");

  EXPECT_EQ(written.unit, c.unit != Unit::None);
  EXPECT_EQ(written.header, c.header);
  const std::string unit = s.Dst("_Vexa_FM_Lib.pas"), header = s.Dst("_Vexa_FM_Lib.hpp");
  switch (c.unit) {
    case Unit::None:
      EXPECT_FALSE(Exists(unit));
      break;
    case Unit::XE2:
      EXPECT_EQ(ReadFile(unit), Text("_Vexa_FM_Lib_XE2.pas"));
      break;
    case Unit::XE3:
      EXPECT_EQ(ReadFile(unit), Text("_Vexa_FM_Lib.pas"));
      break;
  }
  if (c.header)
    EXPECT_EQ(ReadFile(header), Text("_Vexa_FM_Lib.hpp"));
  else
    EXPECT_FALSE(Exists(header));
  EXPECT_TRUE(s.messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryUnitMatrix,
    ::testing::Values(MatrixCase{"Xe2NeverWritesTheHeader", "XE2", Mode::Fmx, true, "Form1.h", Unit::XE2, false},
                      MatrixCase{"Xe3WithHeader", "XE3", Mode::Fmx, true, "Form1.h", Unit::XE3, true},
                      MatrixCase{"Xe4WithoutHeader", "XE4", Mode::Fmx, true, "", Unit::XE3, false},
                      MatrixCase{"Xe5WithHeader", "XE5", Mode::Fmx, true, "Form1.h", Unit::XE3, true},
                      MatrixCase{"Xe8WithHeader", "XE8", Mode::Fmx, true, "Form1.h", Unit::XE3, true},
                      MatrixCase{"Dx11WithUpperCaseHeader", "DX11", Mode::Fmx, true, "FORM1.H", Unit::XE3, true},
                      MatrixCase{"Dx103WithoutHeader", "DX103", Mode::Fmx, true, "", Unit::XE3, false},
                      MatrixCase{"Dx103WithHeader", "DX103", Mode::Fmx, true, "Form1.h", Unit::XE3, true},
                      MatrixCase{"HppIsNotAPlainHeader", "DX103", Mode::Fmx, true, "Other.hpp", Unit::XE3, false},
                      MatrixCase{"HiddenHeaderDoesNotCount", "DX103", Mode::Fmx, true, ".Form1.h", Unit::XE3, false},
                      MatrixCase{"NoTargetCode", "", Mode::Fmx, true, "Form1.h", Unit::None, false},
                      MatrixCase{"VclToNativeVcl", "DX103", Mode::VclToVcl, true, "Form1.h", Unit::None, false},
                      MatrixCase{"VclOutput", "DX103", Mode::VclOnly, true, "Form1.h", Unit::None, false},
                      MatrixCase{"SourceUpdatingOff", "DX103", Mode::Fmx, false, "Form1.h", Unit::None, false},
                      MatrixCase{"CustomOnly", "DX103", Mode::CustomOnly, true, "Form1.h", Unit::None, false},
                      MatrixCase{"Xe2CustomOnly", "XE2", Mode::CustomOnly, true, "", Unit::None, false},
                      MatrixCase{"ReportOnlyStillWrites", "DX103", Mode::ReportOnly, true, "", Unit::XE3, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The unit and its header go under their own names, over a file of that
// name; a file under another spelling is left to the pass, which removes it
// and says so.
TEST(LibraryUnit, WritesTheUnitUnderItsOwnSpelling) {
  LibrarySetting s;
  WriteFile(s.Dst("_vexa_fm_lib.PAS"), "stale\r\n");
  WriteFile(s.Dst("Form1.h"), "");
  WriteFile(s.Dst("_Vexa_FM_Lib.hpp"), "stale\r\n");

  WriteLibraryUnit(s.services, s.dir / "dst");

  EXPECT_EQ(ReadFile(s.Dst("_Vexa_FM_Lib.pas")), Text("_Vexa_FM_Lib.pas"));
  EXPECT_EQ(ReadFile(s.Dst("_vexa_fm_lib.PAS")), "stale\r\n");
  EXPECT_EQ(ReadFile(s.Dst("_Vexa_FM_Lib.hpp")), Text("_Vexa_FM_Lib.hpp"));
}

TEST(LibraryUnit, MissingTextIsReportedAndNothingIsWritten) {
  LibrarySetting s;
  s.services.programFolder = s.dir / "program/";
  WriteFile(s.Dst("Form1.h"), "");

  LibraryUnitFiles written = WriteLibraryUnit(s.services, s.dir / "dst");

  EXPECT_FALSE(written.unit);
  EXPECT_FALSE(written.header);
  EXPECT_FALSE(Exists(s.Dst("_Vexa_FM_Lib.pas")));
  ASSERT_EQ(s.messages.shown.size(), 2u);
  EXPECT_EQ(s.messages.shown[0].text, "Library unit text not found : " + (s.dir / "program/vexa_lib/_Vexa_FM_Lib.pas"));
  EXPECT_EQ(s.messages.shown[0].caption, "Error");
  EXPECT_EQ(s.messages.shown[0].icon, ui::MessageIcon::Error);
  ASSERT_EQ(s.log.lines().size(), 2u);
  EXPECT_EQ(s.log.lines()[0], "     " + s.messages.shown[0].text);
}

// ---------------------------------------------------------------------------
// The texts themselves: the files are written as they are, so they must
// already be what a converted project needs.

class LibraryText : public ::testing::TestWithParam<std::string> {};

TEST_P(LibraryText, IsAsciiWithCrLfAfterEveryLine) {
  const std::string bytes = Text(GetParam());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, rtl::JoinLines(rtl::SplitLines(bytes))) << "a line without CR LF (a checkout that converted it?)";
  for (unsigned char c : bytes) EXPECT_TRUE(c < 0x80 && (c >= 32 || c == '\r' || c == '\n' || c == '\t'));
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryText,
                         ::testing::Values("_Vexa_FM_Lib_XE2.pas", "_Vexa_FM_Lib.pas", "_Vexa_FM_Lib.hpp"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '.') c = '_';
                           return n;
                         });

// The declarations the rewritten source lines call, with the shapes they use:
// statements, values, and a message box with type and button set.
// clang-format off
const char* const kPascalDeclarations[] = {
    "procedure Screen_Cursor_crHourGlass;",
    "procedure Screen_Cursor_crDefault;",
    "function Screen_MonitorCount: Integer;",
    "function Application_ExeName: String;",
    "function Screen_Width: Single;",
    "function Screen_Height: Single;",
    "function Application_MessageBox(sText, sTitle: String; iMsgDlgType: TMsgDlgType;",
};
// clang-format on

struct PascalUnit {
  std::vector<std::string> interfacePart, implementationPart;
};

PascalUnit SplitUnit(const std::vector<std::string>& lines) {
  PascalUnit unit;
  std::vector<std::string>* part = nullptr;
  for (const auto& line : lines) {
    if (line == "interface")
      part = &unit.interfacePart;
    else if (line == "implementation")
      part = &unit.implementationPart;
    else if (part)
      part->push_back(line);
  }
  return unit;
}

bool HasLine(const std::vector<std::string>& lines, std::string_view wanted) {
  for (const auto& line : lines)
    if (line == wanted) return true;
  return false;
}

TEST(LibraryText, PascalUnitsDeclareAndImplementEveryCalledRoutine) {
  for (const char* file : {"_Vexa_FM_Lib_XE2.pas", "_Vexa_FM_Lib.pas"}) {
    SCOPED_TRACE(file);
    const auto lines = rtl::SplitLines(Text(file));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "unit _Vexa_FM_Lib;");
    EXPECT_EQ(lines.back(), "end.");
    const PascalUnit unit = SplitUnit(lines);
    EXPECT_TRUE(HasLine(unit.interfacePart,
                        "  System.SysUtils, System.Types, System.UITypes, System.Classes, System.Variants,"));
    EXPECT_TRUE(HasLine(unit.interfacePart, "  FMX.Types, FMX.Controls, FMX.Forms, FMX.Dialogs, FMX.Platform;"));
    for (const char* declaration : kPascalDeclarations) {
      EXPECT_TRUE(HasLine(unit.interfacePart, declaration)) << declaration;
      EXPECT_TRUE(HasLine(unit.implementationPart, declaration)) << declaration;
    }
  }
}

TEST(LibraryText, MessageBoxShowsTitleBlankLineTextAndReturnsTheAnswer) {
  for (const char* file : {"_Vexa_FM_Lib_XE2.pas", "_Vexa_FM_Lib.pas"}) {
    SCOPED_TRACE(file);
    const std::string text = Text(file);
    EXPECT_NE(text.find("  Result := MessageDlg(sTitle + #13#10#13#10 + sText, iMsgDlgType, iMsgDlgButtons, 0);"),
              std::string::npos);
  }
}

// Evaluates the compiler-version conditions of a text for one compiler and
// returns the lines that compiler sees. Only "{$IF CompilerVersion >= n}",
// "{$ELSE}" and "{$IFEND}" are understood: any other condition fails the
// test, so a list of VERnnn symbols that leaves later compilers out cannot
// come back unnoticed.
std::optional<std::vector<std::string>> ActiveLines(const std::vector<std::string>& lines, double compilerVersion) {
  static const std::regex kIf(R"(^\{\$IF CompilerVersion >= ([0-9]+(\.[0-9]+)?)\}$)");
  std::vector<std::string> active;
  // Outside a condition, or inside one with its branch active or not.
  enum class Branch { None, Active, Inactive } branch = Branch::None;
  for (const auto& line : lines) {
    std::smatch m;
    const std::string t = rtl::Trim(line);
    if (std::regex_match(t, m, kIf)) {
      if (branch != Branch::None) return std::nullopt;  // nested: not used by these texts
      branch = compilerVersion >= std::stod(m[1]) ? Branch::Active : Branch::Inactive;
    } else if (t == "{$ELSE}") {
      if (branch == Branch::None) return std::nullopt;
      branch = branch == Branch::Active ? Branch::Inactive : Branch::Active;
    } else if (t == "{$IFEND}") {
      if (branch == Branch::None) return std::nullopt;
      branch = Branch::None;
    } else if (t.rfind("{$", 0) == 0) {
      return std::nullopt;
    } else if (branch != Branch::Inactive) {
      active.push_back(line);
    }
  }
  if (branch != Branch::None) return std::nullopt;
  return active;
}

// The body lines of each routine of the implementation section.
std::map<std::string, std::vector<std::string>> RoutineBodies(const std::vector<std::string>& implementation) {
  std::map<std::string, std::vector<std::string>> bodies;
  std::string current;
  bool inBody = false;
  for (const auto& line : implementation) {
    if (line.rfind("procedure ", 0) == 0 || line.rfind("function ", 0) == 0) {
      std::size_t start = line.find(' ') + 1;
      current = line.substr(start, line.find_first_of(":;(", start) - start);
      inBody = false;
    } else if (line == "begin") {
      inBody = true;
    } else if (line == "end;") {
      inBody = false;
    } else if (inBody) {
      bodies[current].push_back(rtl::Trim(line));
    }
  }
  return bodies;
}

bool AnyLineStartsWith(const std::vector<std::string>& lines, std::string_view prefix) {
  for (const auto& line : lines)
    if (rtl::StartsWith(line, prefix)) return true;
  return false;
}

TEST(LibraryText, EveryCompilerFromXe2To12CompilesOneBranchOfEveryRoutine) {
  const auto lines = rtl::SplitLines(Text("_Vexa_FM_Lib.pas"));
  // XE2 = 23, XE3 = 24, ... 10.3 = 33, 10.4 = 34, 11 = 35, 12 = 36, and the next.
  for (double version = 23; version <= 37; version += 1) {
    SCOPED_TRACE("CompilerVersion " + std::to_string(version));
    auto active = ActiveLines(lines, version);
    ASSERT_TRUE(active) << "a condition other than {$IF CompilerVersion >= n} / {$ELSE} / {$IFEND}";
    const PascalUnit unit = SplitUnit(*active);
    const bool services = version >= 24;
    EXPECT_EQ(HasLine(unit.interfacePart, "  Vexa_Global_Cursor: TCursor;"), services);
    EXPECT_EQ(HasLine(unit.interfacePart, "  CursorService: IFMXCursorService;"), services);

    auto bodies = RoutineBodies(unit.implementationPart);
    for (const char* cursor : {"Screen_Cursor_crHourGlass", "Screen_Cursor_crDefault"})
      EXPECT_TRUE(AnyLineStartsWith(
          bodies[cursor], services ? "CursorService.SetCursor(Vexa_Global_Cursor);" : "Platform.SetCursor(nil, "))
          << cursor;
    for (const char* size : {"Screen_Width", "Screen_Height"}) {
      EXPECT_TRUE(AnyLineStartsWith(bodies[size], services ? "Result := Trunc(ScreenService.GetScreenSize."
                                                           : "Result := Platform.GetScreenSize."))
          << size;
      if (services) {
        EXPECT_TRUE(HasLine(bodies[size], "Result := 0;")) << size;
      }
    }
    for (const char* value : {"Screen_MonitorCount", "Application_ExeName", "Application_MessageBox"})
      EXPECT_TRUE(AnyLineStartsWith(bodies[value], "Result := ")) << value;
  }
}

TEST(LibraryText, HeaderDeclaresTheUnitForCppBuilder) {
  const auto lines = rtl::SplitLines(Text("_Vexa_FM_Lib.hpp"));
  auto at = [&](std::string_view wanted) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == wanted) return static_cast<int>(i);
    ADD_FAILURE() << "missing line: " << wanted;
    return -1;
  };
  EXPECT_GE(at("// (DO NOT EDIT: machine generated header) '_Vexa_FM_Lib.pas' rev: 26.00 (Windows)"), 0);
  const int guard = at("#ifndef _Vexa_fm_libHPP");
  EXPECT_EQ(at("#define _Vexa_fm_libHPP"), guard + 1);
  EXPECT_EQ(lines.back(), "#endif\t// _Vexa_fm_libHPP");
  for (const char* unit : {"System", "SysInit", "System.SysUtils", "System.Types", "System.UITypes", "System.Classes",
                           "System.Variants", "FMX.Types", "FMX.Controls", "FMX.Forms", "FMX.Dialogs", "FMX.Platform"})
    EXPECT_GT(at("#include <" + std::string(unit) + ".hpp>\t// Pascal unit"), guard);

  const int open = at("namespace _Vexa_fm_lib");
  const int close = at("}\t/* namespace _Vexa_fm_lib */");
  const int uses = at("using namespace _Vexa_fm_lib;");
  EXPECT_EQ(at("#if !defined(DELPHIHEADER_NO_IMPLICIT_NAMESPACE_USE) && !defined(NO_USING_NAMESPACE__VEXA_FM_LIB)"),
            close + 1);
  EXPECT_EQ(uses, close + 2);
  for (const char* declaration :
       {"extern DELPHI_PACKAGE System::Uitypes::TCursor Vexa_Global_Cursor;",
        "extern DELPHI_PACKAGE Fmx::Platform::_di_IFMXCursorService CursorService;",
        "extern DELPHI_PACKAGE void __fastcall Screen_Cursor_crHourGlass(void);",
        "extern DELPHI_PACKAGE void __fastcall Screen_Cursor_crDefault(void);",
        "extern DELPHI_PACKAGE int __fastcall Screen_MonitorCount(void);",
        "extern DELPHI_PACKAGE System::UnicodeString __fastcall Application_ExeName(void);",
        "extern DELPHI_PACKAGE float __fastcall Screen_Width(void);",
        "extern DELPHI_PACKAGE float __fastcall Screen_Height(void);",
        "extern DELPHI_PACKAGE int __fastcall Application_MessageBox(System::UnicodeString sText, "
        "System::UnicodeString sTitle,"}) {
    const int line = at(declaration);
    EXPECT_GT(line, open) << declaration;
    EXPECT_LT(line, close) << declaration;
  }
  const int box = at("\tSystem::Uitypes::TMsgDlgType iMsgDlgType,");
  EXPECT_EQ(at("\tSystem::Uitypes::TMsgDlgButtons iMsgDlgButtons);"), box + 1);
  EXPECT_LT(box, close);
  // The packing and warning options pushed above are popped below.
  EXPECT_LT(at("#pragma pack(push,8)"), open);
  EXPECT_GT(at("#pragma pack(pop)"), uses);
  EXPECT_GT(at("#pragma option pop"), uses);
  EXPECT_GT(at("#pragma delphiheader end."), uses);
}

}  // namespace
}  // namespace vexa::app
