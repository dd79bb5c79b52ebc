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
#define VEXA_UNSUPPORTED(object) "     Component not supported on FireMonkey : " object " (Form.dfm)"
constexpr const char* kRichEdit1 = VEXA_UNSUPPORTED("  object RichEdit1: TRichEdit");
constexpr const char* kRichEdit2 = VEXA_UNSUPPORTED("  object RichEdit2: TRichEdit");
constexpr const char* kImageList = VEXA_UNSUPPORTED("  object ImageList1: TImageList");
constexpr const char* kActionList = VEXA_UNSUPPORTED("  object ActionList1: TActionList");
constexpr const char* kAction = VEXA_UNSUPPORTED("    object Action1: TAction");
constexpr const char* kMainMenu = VEXA_UNSUPPORTED("  object MainMenu1: TMainMenu");
constexpr const char* kPopupMenu = VEXA_UNSUPPORTED("  object PopupMenu1: TPopupMenu");
constexpr const char* kActivate = "     To Activate manually TMainMenu Component";

// One line per probe however often it occurs (the probes hold their case),
// one per object of each class, with its form, in list order; the frame
// probe reads the unit.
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
      {"DX103", false, "", {kKeyDown, kPopup, kRibbon, kRichEdit1, kRichEdit2, kActivate}},
      {"XE8", false, "pas", {kKeyDown, kPopup, kRibbon, kRichEdit1, kRichEdit2, kActivate}},
      {"XE7", false, "pas", {kKeyDown, kPopup, kRibbon, kFrame, kImageList, kRichEdit1, kRichEdit2, kActivate}},
      {"XE7", false, "h", {kKeyDown, kPopup, kRibbon, kFrame, kImageList, kRichEdit1, kRichEdit2, kActivate}},
      {"XE2", false, "", {kKeyDown, kShow, kPopup, kRibbon, kImageList, kRichEdit1, kRichEdit2, kActionList, kAction, kActivate}},
      {"DX103", true, "", {kKeyDown, kPopup, kRibbon, kRichEdit1, kRichEdit2, kMainMenu, kPopupMenu, kActivate}},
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

// Each object of a class is named, nested ones and those of an inherited
// form included, in the order of the form.
TEST(NotSupportedScan, NamesEveryObjectOfAClass) {
  MapServices s("DX103");
  FormAndUnit f("none.dfm", "", "Unit1.pas");
  vexa::testing::WriteFile(f.form,
                           "object Form1: TForm1\r\n"
                           "  object rgSize: TRadioGroup\r\n    Items.Strings = (\r\n      'object X: TRadioGroup')\r\n"
                           "  end\r\n"
                           "  object Panel1: TPanel\r\n"
                           "    object rgColor: TRadioGroup\r\n    end\r\n"
                           "    inherited rgShape: TRadioGroup\r\n    end\r\n"
                           "  end\r\n"
                           "end\r\n");
  NotSupportedScan(s.services, f.form, f.unit);
  EXPECT_EQ(s.log.lines(), (std::vector<std::string>{VEXA_UNSUPPORTED("  object rgSize: TRadioGroup"),
                                                     VEXA_UNSUPPORTED("    object rgColor: TRadioGroup"),
                                                     VEXA_UNSUPPORTED("    inherited rgShape: TRadioGroup")}));
}

TEST(NotSupportedScan, NothingToReport) {
  MapServices s("XE7", {});
  FormAndUnit f("none.dfm", "none.pas", "None.pas");
  NotSupportedScan(s.services, f.form, f.unit);
  EXPECT_TRUE(s.log.lines().empty());
}

}  // namespace
}  // namespace vexa::engine
