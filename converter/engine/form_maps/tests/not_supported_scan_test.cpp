// The scan that logs what FireMonkey cannot take, over target and tablet.
#include "vexa/engine/not_supported_scan.h"

#include <gtest/gtest.h>

#include "form_maps_test_support.h"

namespace vexa::engine {
namespace {

using mapsupport::FormAndUnit;
using mapsupport::MapServices;
using mapsupport::ReadMapFixture;

constexpr const char* kKeyDown = "     Not supported on FireMonkey : OnKeyDown";
constexpr const char* kShow = "     Not supported on FireMonkey : OnShow";
constexpr const char* kPopup = "     Not supported on FireMonkey : OnPopup (Menu)";
constexpr const char* kRibbon = "     Not supported on FireMonkey : TRibbon";
constexpr const char* kFrame = "     Not supported on FireMonkey : TFrame";
constexpr const char* kRichEdit = "     Component not supported on FireMonkey :   object RichEdit2: TRichEdit";
constexpr const char* kImageList = "     Component not supported on FireMonkey :   object ImageList1: TImageList";
constexpr const char* kActionList = "     Component not supported on FireMonkey :   object ActionList1: TActionList";
constexpr const char* kAction = "     Component not supported on FireMonkey :     object Action1: TAction";
constexpr const char* kMainMenu = "     Component not supported on FireMonkey :   object MainMenu1: TMainMenu";
constexpr const char* kPopupMenu = "     Component not supported on FireMonkey :   object PopupMenu1: TPopupMenu";
constexpr const char* kActivate = "     To Activate manually TMainMenu Component";

// One line per probe however often it occurs (the probes hold their case),
// one per class naming its last object, in list order; the frame probe reads
// the unit.
TEST(NotSupportedScan, OverTargetAndTablet) {
  struct Case {
    const char* target;
    bool tablet;
    const char* unit;
    std::vector<std::string> log;
  };
  const std::string frameUnit = "type\n  TFrame1 = class(TFrame)\n  end;\n";
  const std::string cppFrame = "class TFrame1 : public TFrame\n{\n};\n";
  // clang-format off
  const Case cases[] = {
      {"DX103", false, "", {kKeyDown, kPopup, kRibbon, kRichEdit, kActivate}},
      {"XE8", false, "pas", {kKeyDown, kPopup, kRibbon, kRichEdit, kActivate}},
      {"XE7", false, "pas", {kKeyDown, kPopup, kRibbon, kFrame, kImageList, kRichEdit, kActivate}},
      {"XE7", false, "h", {kKeyDown, kPopup, kRibbon, kFrame, kImageList, kRichEdit, kActivate}},
      {"XE2", false, "", {kKeyDown, kShow, kPopup, kRibbon, kImageList, kRichEdit, kActionList, kAction, kActivate}},
      {"DX103", true, "", {kKeyDown, kPopup, kRibbon, kRichEdit, kMainMenu, kPopupMenu, kActivate}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + (c.tablet ? " tablet " : " ") + c.unit);
    MapServices s(c.target);
    s.context.K_VEXA_IDE_OUTPUT_IOS_IPAD = c.tablet;
    const std::string unitText = std::string(c.unit) == "pas" ? frameUnit : std::string(c.unit) == "h" ? cppFrame : "";
    FormAndUnit f("scan.dfm", "", std::string(c.unit) == "h" ? "Unit1.h" : "Unit1.pas");
    if (!unitText.empty()) vexa::testing::WriteFile(f.unit, unitText);
    NotSupportedScan(s.services, f.form, f.unit);
    EXPECT_EQ(s.log.lines(), c.log);
    EXPECT_EQ(f.Form(), ReadMapFixture("scan.dfm"));  // the scan changes nothing
  }
}

TEST(NotSupportedScan, NothingToReport) {
  MapServices s("XE7", {});
  FormAndUnit f("none.dfm", "none.pas", "None.pas");
  NotSupportedScan(s.services, f.form, f.unit);
  EXPECT_TRUE(s.log.lines().empty());
}

}  // namespace
}  // namespace vexa::engine
