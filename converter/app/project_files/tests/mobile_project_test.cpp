// Mobile projects built from the templates: the Delphi and C++ results, the
// ways a template can fail, the sample-unit removal and the shipped templates.
#include "vexa/app/mobile_project.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <pugixml.hpp>
#include <regex>
#include <set>

#include "project_files_test_support.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/testing/golden.h"

namespace vexa::app {
namespace {

using testing::CrLf;
using testing::Setting;
using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::WriteFile;

const std::string kShipped = VEXA_SOURCE_DIR "/resources/Template_Project/";
const std::regex kGuidPattern(R"(\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\})");
const std::regex kGuidLine(R"(<ProjectGuid>([^<]*)</ProjectGuid>)");

// The project GUID of a project text; empty when it has none.
std::string GuidOf(const std::string& text) {
  std::smatch m;
  return std::regex_search(text, m, kGuidLine) ? m[1].str() : std::string();
}

// Compares with a golden file whose GUID is written "{GUID}": byte for byte,
// naming the first line that differs. VEXA_UPDATE_GOLDENS=1 rewrites it.
void ExpectMobileGolden(const std::string& actualPath, const std::string& golden) {
  const std::string actual = ReadFile(actualPath);
  const std::string guid = GuidOf(actual);
  ASSERT_TRUE(std::regex_match(guid, kGuidPattern)) << guid;
  vexa::testing::ExpectGolden(engine::StrTran(actual, guid, "{GUID}"), testing::kFixtures + golden);
}

// A setting whose program folder holds the shipped templates; the target
// code and its radio are `target`.
struct MobileSetting : Setting {
  explicit MobileSetting(const std::string& target) {
    for (const char* radio : {"rb_Convert_To_XE6", "rb_Convert_To_XE7", "rb_Convert_To_XE8", "rb_Convert_To_XE103_RIO"})
      options.Add(radio, {.kind = ui::ControlKind::RadioButton, .group = "target"});
    SetTarget(target);
    std::filesystem::copy(kShipped, dir / "program/Template_Project");
  }
  void SetTarget(const std::string& target) {
    context.K_VEXA_IDE_OUTPUT = target;
    const std::string radio = target == "DX103" ? "rb_Convert_To_XE103_RIO" : "rb_Convert_To_" + target;
    if (options.Has(radio)) options.SetChecked(radio, true);
  }
  std::string Template(const std::string& name) const { return dir / ("program/Template_Project/" + name); }
  // The converted C++ project and main unit as the earlier phases leave them.
  void ConvertedCppProject() const {
    WriteFile(Dst("CppDemo.cbproj"), ReadFile(testing::kFixtures + "CppDemo.fmx.cbproj"));
    WriteFile(Dst("CppDemo.cpp"), ReadFile(testing::kFixtures + "CppDemo.fmx.cpp"));
  }
};

// With tablet output the Delphi project gets the template of its target: a
// fresh GUID on every run, the .dpr as main source, no unit references, the
// template's layout line for line.
TEST(MobileProject, DelphiGolden) {
  MobileSetting s("DX103");
  WriteFile(s.Dst("VexaDemo.dpr"), ReadFile(testing::kFixtures + "VexaDemo.fmx.dpr"));
  Create_MobileProject(s.services, "D", s.Dst("VexaDemo.dpr"));
  ExpectMobileGolden(s.Dst("VexaDemo.dproj"), "mobile/VexaDemo.DX103.dproj");
  const std::string first = GuidOf(ReadFile(s.Dst("VexaDemo.dproj")));
  EXPECT_NE(first, GuidOf(ReadFile(s.Template("Vexa_Template_Mobile_Delphi_DX103.dproj"))));

  Create_MobileProject(s.services, "D", s.Dst("VexaDemo.dpr"));
  EXPECT_NE(GuidOf(ReadFile(s.Dst("VexaDemo.dproj"))), first);
  EXPECT_EQ(ReadFile(s.Dst("VexaDemo.dpr")), ReadFile(testing::kFixtures + "VexaDemo.fmx.dpr"));
  EXPECT_TRUE(s.messages.shown.empty());
  EXPECT_FALSE(s.context.bMessaggio_Files_CPP);
}

// The C++ project is replaced by the template of its target, its header is
// the template's header under the project's name, the entries name the
// project's header and main unit, the sample unit is gone, the main unit's
// <tchar.h> is commented out and the note is due.
TEST(MobileProject, CppGolden) {
  MobileSetting s("XE8");
  s.ConvertedCppProject();
  Create_MobileProject(s.services, "C", s.Dst("CppDemo.cbproj"));
  ExpectMobileGolden(s.Dst("CppDemo.cbproj"), "mobile/CppDemo.XE8.cbproj");
  EXPECT_EQ(ReadFile(s.Dst("CppDemoPCH1.h")), ReadFile(kShipped + "Vexa_Template_Mobile_Cpp_XE8_PCH1.h"));
  const std::string main = ReadFile(s.Dst("CppDemo.cpp"));
  EXPECT_NE(main.find("\r\n// VEXA : #include <tchar.h>\r\n"), std::string::npos) << main;
  EXPECT_EQ(main, engine::StrTran(ReadFile(testing::kFixtures + "CppDemo.fmx.cpp"), "#include <tchar.h>",
                                  "// VEXA : #include <tchar.h>"));
  EXPECT_TRUE(s.context.bMessaggio_Files_CPP);
  EXPECT_TRUE(s.messages.shown.empty());
}

constexpr std::string_view kUserCbproj =
    "<Project>\r\n    <ItemGroup>\r\n        <CppCompile Include=\"Unit1.cpp\">\r\n            <Form>Form1</Form>\r\n"
    "        </CppCompile>\r\n        <FormResources Include=\"Unit1.fmx\"/>\r\n    </ItemGroup>\r\n</Project>\r\n";

// Whatever goes wrong, nothing of the mobile project is written: the copied
// project, its main unit and the folder stay as they were, and the pass can
// go on. Only the two missing templates and a broken one are reported.
TEST(MobileProject, FailureTable) {
  struct Case {
    const char* name;
    const char* kind;
    const char* target;
    std::function<void(MobileSetting&)> arrange;
    std::string message;  // "" for none; a "*" ends a prefix
  };
  // clang-format off
  const Case cases[] = {
      {"Delphi template missing", "D", "XE2", nullptr,
       "Template not found : <program>/Template_Project/Vexa_Template_Mobile_Delphi_XE2.dproj"},
      {"C++ template missing", "C", "XE8",
       [](MobileSetting& s) { std::filesystem::remove(s.Template("Vexa_Template_Mobile_Cpp_XE8.cbproj")); },
       "Template not found : <program>/Template_Project/Vexa_Template_Mobile_Cpp_XE8.cbproj"},
      {"C++ header template missing", "C", "XE7",
       [](MobileSetting& s) { std::filesystem::remove(s.Template("Vexa_Template_Mobile_Cpp_XE7_PCH1.h")); },
       "Template CPP PCH1 not found : <program>/Template_Project/Vexa_Template_Mobile_Cpp_XE7_PCH1.h"},
      {"C++ template that is no XML", "C", "XE8",
       [](MobileSetting& s) {
         WriteFile(s.Template("Vexa_Template_Mobile_Cpp_XE8.cbproj"), "<Project>\r\n  <ItemGroup>\r\n</Project>\r\n");
       },
       "Template not valid : <program>/Template_Project/Vexa_Template_Mobile_Cpp_XE8.cbproj (*line 3)"},
      {"Delphi template that is no XML", "D", "DX103",
       [](MobileSetting& s) { WriteFile(s.Template("Vexa_Template_Mobile_Delphi_DX103.dproj"), "not a project"); },
       "Template not valid : <program>/Template_Project/Vexa_Template_Mobile_Delphi_DX103.dproj (*"},
      {"C++ template without a Project element", "C", "XE6",
       [](MobileSetting& s) {
         WriteFile(s.Template("Vexa_Template_Mobile_Cpp_XE6.cbproj"), "<Projekt>\r\n</Projekt>\r\n");
       },
       ""},
      {"C++ at a target without C++ templates", "C", "DX103", nullptr, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileSetting s(c.target);
    s.ConvertedCppProject();
    WriteFile(s.Dst("CppDemo.cbproj"), kUserCbproj);
    WriteFile(s.Dst("VexaDemo.dpr"), "program VexaDemo;\r\n");
    if (c.arrange) c.arrange(s);
    std::set<std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(s.dir / "dst")) before.insert(e.path().string());

    const bool cpp = std::string(c.kind) == "C";
    Create_MobileProject(s.services, c.kind, s.Dst(cpp ? "CppDemo.cbproj" : "VexaDemo.dpr"));

    std::set<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(s.dir / "dst")) after.insert(e.path().string());
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadFile(s.Dst("CppDemo.cbproj")), kUserCbproj);
    EXPECT_EQ(ReadFile(s.Dst("CppDemo.cpp")), ReadFile(testing::kFixtures + "CppDemo.fmx.cpp"));
    EXPECT_FALSE(s.context.bMessaggio_Files_CPP);
    if (c.message.empty()) {
      EXPECT_TRUE(s.messages.shown.empty());
      continue;
    }
    ASSERT_EQ(s.messages.shown.size(), 1u);
    const std::string program = s.dir / "program";
    std::string expected = engine::StrTran(c.message, "<program>", program);
    const std::string& text = s.messages.shown[0].text;
    if (const std::size_t star = expected.find('*'); star != std::string::npos) {
      EXPECT_TRUE(rtl::StartsWith(text, expected.substr(0, star))) << text;
      EXPECT_TRUE(rtl::EndsWith(text, expected.substr(star + 1))) << text;
    } else {
      EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(s.messages.shown[0].caption, "Error");
    EXPECT_EQ(s.messages.shown[0].icon, ui::MessageIcon::Error);
  }
}

// A template whose GUID is empty keeps it empty; one without a main source
// gets it on a line of its own; a template in the per-user folder wins.
TEST(MobileProject, TemplateVariants) {
  MobileSetting s("XE5");
  WriteFile(s.Dst("Demo.dpr"), "program Demo;\r\n");
  WriteFile(s.dir / "user/Template_Project/Vexa_Template_Mobile_Delphi_XE5.dproj",
            "<Project>\r\n    <PropertyGroup>\r\n        <ProjectGuid></ProjectGuid>\r\n"
            "        <FrameworkType>FMX</FrameworkType>\r\n    </PropertyGroup>\r\n    <ItemGroup>\r\n"
            "        <DCCReference Include=\"Unit1.pas\"/>\r\n        <DCCReference Include=\"Unit2.pas\">\r\n"
            "            <Form>Form2</Form>\r\n        </DCCReference>\r\n    </ItemGroup>\r\n</Project>\r\n");
  Create_MobileProject(s.services, "D", s.Dst("Demo.dpr"));
  EXPECT_EQ(ReadFile(s.Dst("Demo.dproj")),
            "<Project>\r\n    <PropertyGroup>\r\n        <ProjectGuid></ProjectGuid>\r\n"
            "        <FrameworkType>FMX</FrameworkType>\r\n        <MainSource>Demo.dpr</MainSource>\r\n"
            "    </PropertyGroup>\r\n    <ItemGroup>\r\n    </ItemGroup>\r\n</Project>\r\n");
}

TEST(MobileProject, NewGuidString) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const std::string guid = New_GuidString();
    EXPECT_EQ(guid.size(), 38u);
    EXPECT_TRUE(std::regex_match(guid, kGuidPattern)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(TemplateRemoveUnit1, Table) {
  const std::vector<std::string> head = {"<ItemGroup>", "    <CppCompile Include=\"Main.cpp\">", "    </CppCompile>"};
  const std::vector<std::string> unit1 = {"    <CppCompile Include=\"Unit1.cpp\">", "        <Form>Form1</Form>",
                                          "    </CppCompile>"};
  const std::vector<std::string> tail = {"    <None Include=\"Read.me\"/>", "</ItemGroup>"};
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  struct Case {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;  // empty: the bytes stay
  };
  // clang-format off
  const Case cases[] = {
      {"block and form resources", join({head, unit1, {"    <FormResources Include=\"Unit1.fmx\"/>"}, tail}),
       join({head, tail})},
      {"block only", join({head, unit1, tail}), join({head, tail})},
      {"form resources written with a blank stay", join({head, unit1, {"<FormResources Include=\"Unit1.fmx\" />"}}),
       join({head, {"<FormResources Include=\"Unit1.fmx\" />"}})},
      {"no sample unit", join({head, tail}), {}},
      {"entry in other letter case", join({head, {"<CppCompile Include=\"unit1.cpp\">", "</CppCompile>"}, tail}), {}},
      {"no closing line", join({head, {"    <CppCompile Include=\"Unit1.cpp\">", "        <Form>Form1</Form>"}}), {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Setting s;
    const std::string path = s.Dst("P.cbproj");
    // LF line ends show whether the file was written at all.
    std::string lf;
    for (const auto& line : c.input) lf += line + "\n";
    WriteFile(path, lf);
    Template_RemoveUnit1(path);
    EXPECT_EQ(ReadFile(path), c.expected.empty() ? lf : CrLf(c.expected));
  }
}

// ---- The shipped templates ---------------------------------------------------

struct Shipped {
  const char* target;
  bool cpp;
};
// clang-format off
constexpr Shipped kShippedTemplates[] = {
    {"XE4", false},  {"XE5", false},   {"XE6", false}, {"XE7", false}, {"XE8", false}, {"DX10", false},
    {"DX11", false}, {"DX103", false}, {"XE6", true},  {"XE7", true},  {"XE8", true},
};
// clang-format on

bool HasLine(const rtl::StringList& lines, std::string_view line) {
  for (const auto& l : lines)
    if (rtl::Trim(l) == line) return true;
  return false;
}

// Every template the pass can ask for is there, is an XML project with what
// the build needs, and holds each line the C++ edits look for on a line of
// its own.
TEST(ShippedTemplates, HoldWhatTheEditsNeed) {
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(kShipped))
    if (e.path().filename() != "README.txt") files.insert(e.path().filename().string());
  EXPECT_EQ(files.size(), 14u);
  for (const Shipped& t : kShippedTemplates) {
    const std::string name = MobileTemplateName(t.cpp ? "C" : "D", t.target);
    SCOPED_TRACE(name);
    ASSERT_TRUE(files.count(name));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kShipped + name).c_str()));
    pugi::xml_node group = doc.child("Project").child("PropertyGroup");
    EXPECT_TRUE(std::regex_match(std::string(group.child_value("ProjectGuid")), kGuidPattern));
    EXPECT_STREQ(group.child_value("MainSource"), t.cpp ? "Project1.cpp" : "Project1.dpr");
    EXPECT_STREQ(group.child_value("FrameworkType"), "FMX");
    ASSERT_TRUE(doc.child("Project").child("ItemGroup"));
    const rtl::StringList lines = rtl::SplitLines(ReadFile(kShipped + name));
    if (!t.cpp) {
      EXPECT_TRUE(doc.child("Project").child("ItemGroup").child("DCCReference"));
      continue;
    }
    EXPECT_TRUE(files.count(MobileHeaderTemplateName(t.target)));
    for (std::string_view line :
         {"<BCC_PCHName_Clang>Project1PCH1.h</BCC_PCHName_Clang>", "<PCHCompile Include=\"Project1PCH1.h\">",
          "<CppCompile Include=\"Project1.cpp\">", "<Source Name=\"MainSource\">Project1.cpp</Source>",
          "<CppCompile Include=\"Unit1.cpp\">", "<FormResources Include=\"Unit1.fmx\"/>"})
      EXPECT_TRUE(HasLine(lines, line)) << line;
  }
}

// Built for a project named like the template's own main source, each
// template comes back line for line: only the GUID, the unit references
// (Delphi) and the sample unit (C++) differ.
TEST(ShippedTemplates, KeepTheirLayout) {
  for (const Shipped& t : kShippedTemplates) {
    const std::string name = MobileTemplateName(t.cpp ? "C" : "D", t.target);
    SCOPED_TRACE(name);
    MobileSetting s(t.target);
    WriteFile(s.Dst("Project1.dpr"), "program Project1;\r\n");
    WriteFile(s.Dst("Project1.cbproj"), "<Project/>\r\n");
    Create_MobileProject(s.services, t.cpp ? "C" : "D", s.Dst(t.cpp ? "Project1.cbproj" : "Project1.dpr"));
    ASSERT_TRUE(s.messages.shown.empty()) << s.messages.shown[0].text;

    const std::string shipped = ReadFile(kShipped + name);
    rtl::StringList expected;
    bool skipping = false;
    for (const std::string& line : rtl::SplitLines(engine::StrTran(shipped, GuidOf(shipped), "{GUID}"))) {
      const std::string trimmed = rtl::Trim(line);
      if (rtl::StartsWith(trimmed, "<DCCReference") || trimmed == "<CppCompile Include=\"Unit1.cpp\">") skipping = true;
      const bool skip = skipping || trimmed == "<FormResources Include=\"Unit1.fmx\"/>";
      if (skipping && (trimmed == "</DCCReference>" || trimmed == "</CppCompile>")) skipping = false;
      if (!skip) expected.push_back(line);
    }
    const std::string actual = ReadFile(s.Dst(t.cpp ? "Project1.cbproj" : "Project1.dproj"));
    EXPECT_EQ(rtl::SplitLines(engine::StrTran(actual, GuidOf(actual), "{GUID}")), expected);
  }
}

}  // namespace
}  // namespace vexa::app
