// The built program, headless, writes forms and units the IDE accepts: the
// units of the classes it puts into a form, no VCL-only values on converted
// objects, positions for the classes of the user's rules, every unsupported
// object named, and native forms without the picture blocks their classes
// lack.
#include <gtest/gtest.h>

#include <set>

#include "pass_test_support.h"
#include "vexa/db/rule_database.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/headless_run.h"

namespace vexa::app {
namespace {

using namespace pass_test;
using namespace std::string_literals;
using vexa::testing::RunHeadless;

const std::string kFixtures = std::string(VEXA_SOURCE_DIR) + "/converter/app/pass/tests/fixtures/ide_ready/";
const std::string kVexa = std::string(VEXA_BIN_DIR) + "/Vexa";

bool Holds(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

const streaming::ObjectNode* Find(const streaming::ObjectNode& node, std::string_view name) {
  if (node.name == name) return &node;
  for (const auto& child : node.children)
    if (const auto* found = Find(child, name)) return found;
  return nullptr;
}

std::vector<std::string> PropertyNames(const streaming::ObjectNode& node) {
  std::vector<std::string> names;
  for (const auto& p : node.properties) names.push_back(p.name);
  return names;
}

bool Has(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A first start makes the rule database; two rules of the user then map the
// pack's rating bar and ticker, neither marked visual.
void AddUserRules(const TempDir& dir) {
  ASSERT_EQ(RunHeadless(kVexa, {}, dir.path(), dir.path(), dir / "first.txt"), 0) << ReadFile(dir / "first.txt");
  auto db = db::RuleDatabase::Open(dir / "db");
  db::Table& components = db->Components();
  for (const auto& [vcl, fmx] : {std::pair{"TMyRatingBar", "TTrackBar"}, std::pair{"TMyTicker", "TTimer"}}) {
    components.Append();
    components.SetString("NAME_VCL_COMPONENT", vcl);
    components.SetString("NAME_FIREMONKEY_COMPONENT", fmx);
    components.SetBool("VISUAL", false);
    components.Post();
  }
  db->Close();
}

// A Delphi form and a C++ form of an ordinary project: date and time
// pickers, three radio groups (one inside a panel), a string grid and a data
// grid with their VCL options, a status bar with panels, a rating bar and a
// ticker that the user's rules map.
TEST(IdeReadyEndToEnd, ConvertedFormsHoldOnlyWhatTheirClassesRead) {
  TempDir dir;
  for (const char* name : {"Bookings.dfm", "Bookings.pas", "Visits.dfm", "Visits.h", "Visits.cpp"})
    WriteFile(dir / (std::string("src/") + name), ReadFile(kFixtures + name));
  AddUserRules(dir);
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\nCustom_Conversion_Active=TRUE\r\n"
            "[Vexa_Path]\r\nSource_Path_001=src\r\nDestination_Path_001=dst\r\n");
  const int code = RunHeadless(kVexa, {"/CONFIG:" + (dir / "batch.ini")}, dir.path(), dir.path(), dir / "out.txt");
  ASSERT_EQ(code, 0) << ReadFile(dir / "out.txt");

  // The date and time edits the pickers became have their unit.
  const std::string pas = ReadFile(dir / "dst/Bookings.pas");
  EXPECT_TRUE(Holds(pas, "  FMX.DateTimeCtrls")) << pas;
  EXPECT_TRUE(Holds(pas, "    dtpCheckIn: TTimeEdit;"));
  const std::string header = ReadFile(dir / "dst/Visits.h");
  EXPECT_TRUE(Holds(header, "#include <FMX.DateTimeCtrls.hpp>")) << header;
  EXPECT_TRUE(Holds(header, "TDateEdit *dtpVisit;"));

  const std::string fmx = ReadFile(dir / "dst/Bookings.fmx");
  const auto parsed = streaming::ParseObjectText(fmx);
  ASSERT_TRUE(parsed.ok()) << parsed.error->line << ": " << parsed.error->message;
  const streaming::ObjectNode& form = parsed.root;
  struct Expect {
    const char* object;
    const char* cls;
    std::vector<const char*> gone;
    std::vector<const char*> kept;
  };
  // clang-format off
  const Expect expects[] = {
      {"dtpArrival", "TDateEdit", {}, {}},
      {"dtpCheckIn", "TTimeEdit", {}, {}},
      {"rgRoom", "TPanel", {"Items.Strings"}, {}},
      {"rgBoard", "TPanel", {"Items.Strings"}, {}},
      {"rgPayment", "TPanel", {"Items.Strings"}, {}},
      {"grdRates", "TStringGrid", {"Options", "ColWidths"}, {}},
      {"grdGuests", "TStringGrid", {"Options"}, {}},
      {"sbMain", "TStatusBar", {"Panels", "AutoHint"}, {}},
      // A control of a user's class gets a position; a component keeps its
      // place in the designer.
      {"rbStars", "TTrackBar", {"Left", "Top"}, {"Position.X", "Position.Y", "Max"}},
      {"tmrClock", "TTimer", {"Position.X"}, {"Left", "Top", "Interval"}},
  };
  // clang-format on
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.object);
    const auto* node = Find(form, e.object);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->className, e.cls);
    const auto names = PropertyNames(*node);
    for (const char* p : e.gone) EXPECT_FALSE(Has(names, p)) << p;
    for (const char* p : e.kept) EXPECT_TRUE(Has(names, p)) << p;
  }

  // Every unsupported object is named with its form, and every value taken
  // away with its form and object, for the user to redo.
  const auto log = rtl::SplitLines(ReadFile(dir / "dst/VEXA_log.txt"));
  auto logged = [&](const std::string& start, const std::string& end) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) {
      const std::string t = rtl::Trim(l);
      return rtl::StartsWith(t, start) && rtl::EndsWith(t, end);
    });
  };
  for (const char* group : {"rgRoom", "rgBoard", "rgPayment"}) {
    EXPECT_EQ(logged("Component not supported on FireMonkey :", "object "s + group + ": TRadioGroup (Bookings.fmx)"), 1)
        << group;
    EXPECT_EQ(
        logged("VCL property removed, redo by hand : Bookings.fmx : object "s + group, ": TPanel : Items.Strings"), 1)
        << group;
  }
  for (const char* line : {"object grdRates: TStringGrid : Options", "object grdRates: TStringGrid : ColWidths",
                           "object grdGuests: TStringGrid : Options", "object sbMain: TStatusBar : Panels",
                           "object sbMain: TStatusBar : AutoHint"})
    EXPECT_EQ(logged("VCL property removed, redo by hand : Bookings.fmx : "s + line, ""), 1) << line;
}

// The example project for a native target, its pictures, glyphs and image
// lists through the FM module: no native image view or button keeps the
// picture block the module's answer became, image lists keep theirs, and
// every form still parses.
TEST(IdeReadyEndToEnd, NativeFormsDropThePictureBlocks) {
  struct Target {
    const char* key;
    std::set<std::string> classes;  // the native image views and buttons
  };
  const Target targets[] = {
      {"Mobile_DPF", {"TDPFImageView", "TDPFButton"}},
      {"TMS_mCL", {"TTMSFMXNativeNSImageView", "TTMSFMXNativeNSButton"}},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.key);
    TempDir dir;
    WriteFile(dir / "batch.ini", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n"s + t.key +
                                     "=TRUE\r\n[Vexa_Option]\r\nImage_Conversion=TRUE\r\nTImage_Button=TRUE\r\n"
                                     "[Vexa_Path]\r\nSource_Path_001=" +
                                     std::string(VEXA_SOURCE_DIR) + "/examples\r\nDestination_Path_001=dst\r\n");
    const int code = RunHeadless(kVexa, {"/CONFIG:" + (dir / "batch.ini")}, dir.path(), dir.path(), dir / "out.txt");
    ASSERT_EQ(code, 0) << ReadFile(dir / "out.txt");

    int nativePictureHolders = 0, imageListPictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "dst")) {
      if (e.path().extension() != ".fmx") continue;
      const auto parsed = streaming::ParseObjectTextFile(e.path().string());
      ASSERT_TRUE(parsed.ok()) << e.path() << ": " << parsed.error->line << ": " << parsed.error->message;
      std::vector<const streaming::ObjectNode*> pending{&parsed.root};
      while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->children) pending.push_back(&child);
        const bool picture = streaming::FindProperty(node->properties, "MultiResBitmap") != nullptr;
        if (t.classes.count(node->className)) {
          ++nativePictureHolders;
          EXPECT_FALSE(picture) << e.path().filename() << ": " << node->name << ": " << node->className;
        }
        if (node->className == "TImageList" && streaming::FindProperty(node->properties, "Source")) ++imageListPictures;
      }
    }
    // The forms had pictures to lose, and the module answered for the lists.
    EXPECT_GT(nativePictureHolders, 3);
    EXPECT_GT(imageListPictures, 0);
  }
}

}  // namespace
}  // namespace vexa::app
