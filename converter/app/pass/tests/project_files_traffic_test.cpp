// The project files of a pass go to the disk once: the folder pass with the
// engine's unit converter over the example project, every read and write of
// a file counted.
#include <gtest/gtest.h>

#include <map>

#include "pass_test_support.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {
namespace {

using namespace pass_test;

struct Traffic {
  int reads = 0;
  int writes = 0;
  bool operator==(const Traffic&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Traffic& t) {
  return os << t.reads << " reads, " << t.writes << " writes";
}

// Counts the disk reads and writes of each file while it lives.
class TrafficCounter {
 public:
  TrafficCounter() {
    rtl::SetDiskAccessObserver([this](rtl::DiskAccess access, const std::string& path) {
      Traffic& t = byPath_[rtl::LexicallyNormal(path)];
      ++(access == rtl::DiskAccess::Read ? t.reads : t.writes);
    });
  }
  ~TrafficCounter() { rtl::SetDiskAccessObserver(nullptr); }
  Traffic Of(const std::string& path) const {
    auto it = byPath_.find(rtl::LexicallyNormal(path));
    return it == byPath_.end() ? Traffic{} : it->second;
  }

 private:
  std::map<std::string, Traffic> byPath_;
};

enum class Output { Fmx, Tablet, CustomOnly };

// The example project (a Delphi program and a C++ project with their units)
// for FireMonkey output, for tablets (the mobile templates rewrite both
// projects and the C++ main unit) and in custom-only mode with the project
// items of the Custom Conversion page: each project file and C++ unit of
// the destination is written once and never read back (but for the one edit
// of a later phase); each source is read once.
TEST(ProjectFilesTraffic, EachProjectFileIsReadOnceAndWrittenOnce) {
  for (Output output : {Output::Fmx, Output::Tablet, Output::CustomOnly}) {
    SCOPED_TRACE(static_cast<int>(output));
    TempDir dir;
    const std::string S = dir / "src/";
    const std::string D = dir / "dst/";
    const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples/";
    for (const auto& e : std::filesystem::directory_iterator(examples))
      if (e.is_regular_file()) WriteFile(S + e.path().filename().string(), ReadFile(e.path().string()));

    StartedWindow started;
    Window& win = started.win;
    win.c().SetText("ediDir_Partenza", S);
    win.c().SetText("ediDestDir", D);
    auto& ctx = win.w->Context();
    ctx.K_VEXA_IDE_OUTPUT = output == Output::Tablet ? "XE8" : "DX103";
    ctx.K_VEXA_IDE_OUTPUT_FMX = true;
    if (output == Output::Tablet) {
      ctx.K_VEXA_IDE_OUTPUT_IOS_IPAD = true;
      win.c().SetChecked("rb_Convert_To_XE8", true);
    }
    if (output == Output::CustomOnly) {
      ctx.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = true;
      win.c().SetChecked("cbOnlyCustomConv", true);
      win.c().SetText("ediDPR_USES", "Vexa.Extras,");
      win.c().SetText("ediDPR_AFTERRUN", "Cleanup;");
      win.c().SetText("ediDPR_DProjOptionItem", "<VexaItem>[PROJECT_NAME]</VexaItem>");
      win.c().SetText("ediDPR_DProjOptionItemGroup", "<VexaGroupItem/>");
    }

    TrafficCounter traffic;
    ASSERT_EQ(Convert_ProjectFolder(*win.w, S, EngineConvertFile(win.w->Services())), PassOutcome::Complete);

    std::vector<std::string> files = {"VexaDemo.dpr"};
    if (output != Output::CustomOnly) files.insert(files.end(), {"CppDemo.cbproj", "CppDemo.cpp", "CppForm.cpp"});
    if (output != Output::Fmx) files.push_back("VexaDemo.dproj");
    for (const std::string& name : files) {
      SCOPED_TRACE(name);
      // The tablet template of the C++ project, a phase after the C++ units,
      // edits the main unit written then: that is its one more read and write.
      const bool mainUnitAgain = output == Output::Tablet && name == "CppDemo.cpp";
      EXPECT_EQ(traffic.Of(D + name), (Traffic{mainUnitAgain ? 1 : 0, mainUnitAgain ? 2 : 1}));
      // A mobile template takes the place of the project: its source is not read.
      const bool replaced = output == Output::Tablet && name == "VexaDemo.dproj";
      EXPECT_EQ(traffic.Of(S + name), (Traffic{replaced ? 0 : 1, 0}));
    }
    if (output == Output::CustomOnly) {
      EXPECT_NE(ReadFile(D + "VexaDemo.dpr").find("  Cleanup;"), std::string::npos);
      EXPECT_NE(ReadFile(D + "VexaDemo.dproj").find("<VexaItem>VexaDemo</VexaItem>"), std::string::npos);
    }
    if (output == Output::Tablet) {
      EXPECT_NE(ReadFile(D + "CppDemo.cpp").find("// VEXA : #include <tchar.h>"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace vexa::app
