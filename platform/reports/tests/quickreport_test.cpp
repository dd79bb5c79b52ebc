// The QuickReport stand-in read from report text: class tree, declared
// defaults, bands and controls in text order, child-band links, fonts taken
// from the parent, page values and the class catalogue.
#include "vexa/reports/quickreport.h"

#include <gtest/gtest.h>

#include <set>

#include "vexa/rtl/text.h"

namespace vexa::reports {
namespace {

streaming::ClassRegistry AllClasses() {
  streaming::ClassRegistry registry;
  for (const streaming::ClassInfo* cls : QuickReportClasses()) registry.Register(*cls);
  return registry;
}

const char* const kReport =
    "object Rep: TQuickRep\n"
    "  Left = 8\n"
    "  Font.Name = 'Arial'\n"
    "  Font.Height = -13\n"
    "  Font.Color = clNavy\n"
    "  ParentFont = False\n"
    "  Page.Orientation = poLandscape\n"
    "  Page.PaperSize = A4\n"
    "  Page.Values = (\n"
    "    100.000000000000000000\n"
    "    2100.000000000000000000\n"
    "    150.000000000000000000\n"
    "    2970.000000000000000000\n"
    "    200.000000000000000000\n"
    "    250.000000000000000000\n"
    "    0.000000000000000000)\n"
    "  Units = Native\n"
    "  object Child1: TQRChildBand\n"
    "    Height = 20\n"
    "    ParentBand = Detail\n"
    "  end\n"
    "  object Detail: TQRBand\n"
    "    Top = 40\n"
    "    Height = 30\n"
    "    BandType = rbDetail\n"
    "    object L1: TQRLabel\n"
    "      Caption = 'Name'\n"
    "      Size.Values = (1.0 2.0)\n"
    "    end\n"
    "    object A1: TQRAngledLabel\n"
    "    end\n"
    "    object S1: TQRShape\n"
    "      Shape = qrsCircle\n"
    "      ParentFont = False\n"
    "      Font.Height = -20\n"
    "    end\n"
    "  end\n"
    "  object Group1: TQRGroup\n"
    "  end\n"
    "end\n";

TEST(QuickReport, ReadsAReportWithItsBandsControlsAndDefaults) {
  auto root = streaming::ReadComponentFromText(kReport, AllClasses());
  auto* report = dynamic_cast<TQuickRep*>(root.get());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Units, TQRUnit::Native);
  EXPECT_EQ(report->Page.Orientation, TPrinterOrientation::poLandscape);
  EXPECT_EQ(report->Page.Native(TQRPage::Width), 2970);
  EXPECT_EQ(report->Page.Millimetres(TQRPage::RightMargin), 25);
  EXPECT_EQ(report->Page.Millimetres(TQRPage::Length), 210);

  const auto bands = report->BandList();
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0]->BandType, TQRBandType::rbChild);
  EXPECT_EQ(bands[0]->ParentBand.target, bands[1]);  // a link to a later band is fixed up
  EXPECT_EQ(bands[1]->BandType, TQRBandType::rbDetail);
  EXPECT_EQ(bands[2]->BandType, TQRBandType::rbGroupHeader);

  const auto controls = bands[1]->Controls();
  ASSERT_EQ(controls.size(), 3u);
  const auto* label = dynamic_cast<const TQRCustomLabel*>(controls[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->ClassName(), "TQRLabel");
  EXPECT_TRUE(label->Enabled);
  EXPECT_TRUE(label->AutoSize);
  EXPECT_EQ(label->Alignment, TAlignment::taLeftJustify);
  EXPECT_EQ(label->Size.Values, (std::vector<double>{1.0, 2.0}));
  EXPECT_TRUE(label->extraProperties.empty());
  // The angled label is no label class: the conversion leaves it out.
  EXPECT_EQ(dynamic_cast<const TQRCustomLabel*>(controls[1]), nullptr);
  const auto* shape = dynamic_cast<const TQRShape*>(controls[2]);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Shape, TQRShapeType::qrsCircle);
  EXPECT_EQ(shape->Brush.Color.value, clWhite);

  // A label takes the report's font through its band; a control with a
  // font of its own keeps it.
  EXPECT_EQ(label->EffectiveFont().Name, "Arial");
  EXPECT_EQ(label->EffectiveFont().Height, -13);
  EXPECT_EQ(label->EffectiveFont().Color.value, 0x800000);
  EXPECT_EQ(shape->EffectiveFont().Height, -20);
  EXPECT_EQ(shape->EffectiveFont().Name, "Tahoma");
}

TEST(QuickReport, ValuesOutsideTheirTypeAreReadingErrors) {
  struct Case {
    const char* line;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"Units = Furlongs",            "line 2: R.Units: 'Furlongs' is not one of its values"},
      {"Font.Color = clPlaid",        "line 2: R.Font.Color: 'clPlaid' is not one of its values"},
      {"Font.Charset = 300",          "line 2: R.Font.Charset: '300' is not a charset"},
      {"Page.Values = ('a')",         "line 2: R.Page.Values: 'a' is not a number"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      streaming::ReadComponentFromText(std::string("object R: TQuickRep\n  ") + c.line + "\nend\n", AllClasses());
      ADD_FAILURE() << "no error";
    } catch (const streaming::ReadError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(QuickReport, ColoursAndCharsetsByNameOrNumber) {
  EXPECT_EQ(ColorFromIdentifier("clWindowText"), static_cast<std::int32_t>(0xFF000008));
  EXPECT_EQ(ColorFromIdentifier("CLNONE"), clNone);
  EXPECT_EQ(ColorFromIdentifier("clRed"), 0x0000FF);
  auto root = streaming::ReadComponentFromText(
      "object R: TQuickRep\n  Font.Color = -16777208\n  Font.Charset = RUSSIAN_CHARSET\n  Color = 16711680\nend\n",
      AllClasses());
  auto& report = dynamic_cast<TQuickRep&>(*root);
  EXPECT_EQ(report.Font.Color.value, static_cast<std::int32_t>(0xFF000008));
  EXPECT_EQ(report.Font.Charset.value, 204);
  EXPECT_EQ(report.Color.value, 0xFF0000);
}

// The catalogue: every class creatable, names unique, the report classes
// reports, the band classes bands.
TEST(QuickReport, CatalogueSelfCheck) {
  std::set<std::string> names;
  int reports = 0, bands = 0, labels = 0;
  for (const streaming::ClassInfo* cls : QuickReportClasses()) {
    EXPECT_TRUE(names.insert(rtl::UpperAscii(cls->name)).second) << cls->name;
    std::unique_ptr<streaming::Persistent> object = streaming::CreateObject(*cls);
    reports += dynamic_cast<TQuickRep*>(object.get()) != nullptr;
    bands += dynamic_cast<TQRCustomBand*>(object.get()) != nullptr;
    labels += dynamic_cast<TQRCustomLabel*>(object.get()) != nullptr;
    EXPECT_EQ(FindQuickReportClass(rtl::LowerAscii(cls->name)), cls);
  }
  EXPECT_EQ(names.size(), 41u);
  EXPECT_EQ(reports, 2);  // TQuickRep, TQRPQuickrep
  EXPECT_EQ(bands, 9);
  EXPECT_EQ(labels, 11);
  EXPECT_EQ(FindQuickReportClass("TQRChart"), nullptr);
}

}  // namespace
}  // namespace vexa::reports
