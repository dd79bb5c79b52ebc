// Every FireMonkey class the built-in tables and steps can write into a form has its unit in the rebuilt uses clause
// and include block.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../form_maps/src/map_gates.h"
#include "../uses/tests/uses_test_support.h"
#include "vexa/engine/class_map.h"
#include "vexa/engine/native_target_maps.h"
#include "vexa/engine/uses_rebuild.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {
namespace {

using namespace detail;  // the gate bits
using testing::Setting;

// Where each class lives: the units a converted unit must name for it.
// "FMX.Grid.Style" serves grids from the targets that have it on.
// clang-format off
const std::map<std::string, std::vector<std::string>, std::less<>> kUnitsOf = {
    {"TButton", {"FMX.StdCtrls"}}, {"TLabel", {"FMX.StdCtrls"}}, {"TPanel", {"FMX.StdCtrls"}},
    {"TCheckBox", {"FMX.StdCtrls"}}, {"TRadioButton", {"FMX.StdCtrls"}}, {"TGroupBox", {"FMX.StdCtrls"}},
    {"TProgressBar", {"FMX.StdCtrls"}}, {"TSplitter", {"FMX.StdCtrls"}}, {"TSpeedButton", {"FMX.StdCtrls"}},
    {"TStatusBar", {"FMX.StdCtrls"}},
    {"TEdit", {"FMX.Edit"}}, {"TMemo", {"FMX.Memo"}}, {"TComboBox", {"FMX.ListBox"}}, {"TListBox", {"FMX.ListBox"}},
    {"TTreeView", {"FMX.TreeView"}}, {"TTabControl", {"FMX.TabControl"}}, {"TTabItem", {"FMX.TabControl"}},
    {"TImage", {"FMX.Objects"}}, {"TScrollBox", {"FMX.Layouts"}}, {"TPopupMenu", {"FMX.Menus"}},
    {"TMainMenu", {"FMX.Menus"}}, {"TOpenDialog", {"FMX.Dialogs"}}, {"TSaveDialog", {"FMX.Dialogs"}},
    {"TBindNavigator", {"FMX.Bind.Navigator"}}, {"TCalendar", {"FMX.Calendar"}},
    {"TCalendarEdit", {"FMX.CalendarEdit"}}, {"TDateEdit", {"FMX.DateTimeCtrls"}}, {"TTimeEdit", {"FMX.DateTimeCtrls"}},
    {"TSpinBox", {"FMX.SpinBox"}}, {"TImageList", {"FMX.ImgList"}},
    {"TStringGrid", {"FMX.Grid", "FMX.Grid.Style"}}, {"TGrid", {"FMX.Grid", "FMX.Grid.Style"}},
    {"TTMSFMXGrid", {"FMX.TMSGrid"}}, {"TTMSFMXLiveGrid", {"FMX.TMSLiveGrid"}}, {"TwwDataGrid", {"FMX.wwdatagrid"}},
    {"TChart", {"FMXTee.Chart"}}, {"TMyConnectDialogFmx", {"MyDacFmx"}},
    {"TImageButton", {"Vexa.ImageButton"}}, {"TImageSpeedButton", {"Vexa.ImageSpeedButton"}},
    // Generated objects.
    {"TStyleBook", {"FMX.Controls"}}, {"TBindingsList", {"Data.Bind.Components"}},
    {"TBindList", {"Data.Bind.Components"}}, {"TLinkControlToField", {"Data.Bind.Components"}},
    {"TLinkFillControlToField", {"Data.Bind.Components"}}, {"TBindScopeDB", {"Data.Bind.DBScope"}},
    {"TBindSourceDB", {"Data.Bind.DBScope"}}, {"TLinkGridToDataSource", {"Data.Bind.Grid", "Fmx.Bind.Grid"}},
    // Native targets.
    {"TDPFUIView", {"DPF.iOS.UIView"}}, {"TDPFToolbar", {"DPF.iOS.UIToolbar"}}, {"TDPFTextView", {"DPF.iOS.UITextView"}},
    {"TDPFUITableView", {"DPF.iOS.UITableView"}}, {"TDPFSwitch", {"DPF.iOS.UISwitch"}},
    {"TDPFSlider", {"DPF.iOS.UISlider"}}, {"TDPFLabel", {"DPF.iOS.UILabel"}}, {"TDPFImageView", {"DPF.iOS.UIImageView"}},
    {"TDPFButton", {"DPF.iOS.UIButton"}}, {"TDPFWeb", {"DPF.iOS.UIWebView"}}, {"TDPFProgress", {"DPF.iOS.UIProgressView"}},
    {"TDPFCheckBox", {"DPF.iOS.CheckBox"}}, {"TDPFComboBox", {"DPF.iOS.UIComboBox"}},
    {"TDPFDateTimeComboBox", {"DPF.iOS.UIDateTimeComboBox"}}, {"TDPFNSTimer", {"DPF.iOS.NSTimer"}},
    {"TDPFJRelativeLayout", {"DPF.Android.JRelativeLayout"}}, {"TDPFJEditText", {"DPF.Android.JEditText"}},
    {"TDPFJTextSwitcher", {"DPF.Android.JTextSwitcher"}}, {"TDPFJTextView", {"DPF.Android.JTextView"}},
    {"TDPFJImageView", {"DPF.Android.JImageView"}}, {"TDPFJButton", {"DPF.Android.JButton"}},
    {"TDPFJWebView", {"DPF.Android.JWebView"}}, {"TDPFJProgressBar", {"DPF.Android.JProgressBar"}},
    {"TDPFJCheckBox", {"DPF.Android.JCheckBox"}}, {"TDPFJListView", {"DPF.Android.JListView"}},
    {"TDPFJRadioButton", {"DPF.Android.JRadioButton"}}, {"TDPFJTabHost", {"DPF.Android.JTabHost"}},
    {"TDPFAndroidTabBarItem", {"DPF.Android.JTabHost"}},
    {"TTMSFMXNativeUIToolBar", {"FMX.TMSNativeUIToolBar"}}, {"TTMSFMXNativeUITextView", {"FMX.TMSNativeUITextView"}},
    {"TTMSFMXNativeUITableView", {"FMX.TMSNativeUITableView"}}, {"TTMSFMXNativeUISwitch", {"FMX.TMSNativeUISwitch"}},
    {"TTMSFMXNativeUISlider", {"FMX.TMSNativeUISlider"}}, {"TTMSFMXNativeUILabel", {"FMX.TMSNativeUILabel"}},
    {"TTMSFMXNativeUIImageView", {"FMX.TMSNativeUIImageView"}}, {"TTMSFMXNativeUIButton", {"FMX.TMSNativeUIButton"}},
    {"TTMSFMXNativeUIWebView", {"FMX.TMSNativeUIWebView"}},
    {"TTMSFMXNativeUIProgressView", {"FMX.TMSNativeUIProgressView"}},
    {"TTMSFMXNativeUIDatePicker", {"FMX.TMSNativeUIDatePicker"}},
    {"TTMSFMXNativeNSToolBar", {"FMX.TMSNativeNSToolBar"}}, {"TTMSFMXNativeNSTextView", {"FMX.TMSNativeNSTextView"}},
    {"TTMSFMXNativeNSTableView", {"FMX.TMSNativeNSTableView"}}, {"TTMSFMXNativeNSSlider", {"FMX.TMSNativeNSSlider"}},
    {"TTMSFMXNativeNSLabel", {"FMX.TMSNativeNSLabel"}}, {"TTMSFMXNativeNSImageView", {"FMX.TMSNativeNSImageView"}},
    {"TTMSFMXNativeNSButton", {"FMX.TMSNativeNSButton"}}, {"TTMSFMXNativeNSWebView", {"FMX.TMSNativeWebView"}},
    {"TTMSFMXNativeNSProgressIndicator", {"FMX.TMSNativeNSProgressIndicator"}},
    {"TTMSFMXNativeNSCheckBox", {"FMX.TMSNativeNSCheckBox"}}, {"TTMSFMXNativeNSComboBox", {"FMX.TMSNativeNSComboBox"}},
    {"TTMSFMXNativeNSDatePicker", {"FMX.TMSNativeNSDatePicker"}},
    {"TTMSFMXNativeNSRadioButton", {"FMX.TMSNativeNSRadioButton"}},
};
// clang-format on

// One way a class gets into a form: the VCL class the unit declares (none
// for a native block's own objects), the gates of the row that writes it,
// the grid the user chose, the native block.
struct Producer {
  std::string vclClass;
  std::string fmxClass;
  std::uint32_t gates = kAlways;
  std::string gridRadio;
  bool ConversionContext::*nativeFlag = nullptr;
};

std::vector<Producer> ClassMapProducers() {
  const std::pair<const char*, const char*> grids[] = {{"rbConv_Grid_TStringGrid", "TStringGrid"},
                                                       {"rbConv_Grid_TGrid", "TGrid"},
                                                       {"rbConv_Grid_TTMSFMXGrid", "TTMSFMXGrid"},
                                                       {"rbConv_Grid_TTMSFMXLiveGrid", "TTMSFMXLiveGrid"},
                                                       {"rbConv_Grid_IP_WWWDATAGRID", "TwwDataGrid"}};
  std::vector<Producer> out;
  for (const ClassMapEntry& e : ClassMapEntries()) {
    if (e.stage == 0 || (e.gates & kVcl)) continue;  // renames; rows for VCL output
    const std::string cls(e.cls);
    if (e.op == "Panel") out.push_back({cls, "TPanel", e.gates});
    if (e.op == "Button") out.push_back({cls, "TButton", e.gates});
    if (e.op == "SpeedButton" || e.op == "SpeedButtonFormOnly")
      out.push_back({cls, e.a.empty() ? "TSpeedButton" : std::string(e.a), e.gates});
    if (e.op == "DateTimePicker") {
      out.push_back({cls, std::string(e.a), e.gates});
      out.push_back({cls, std::string(e.b), e.gates});
    }
    if (e.op != "Class" && e.op != "ImageList") continue;
    if (e.a == kChosenGridClass) {
      for (const auto& [radio, grid] : grids) out.push_back({cls, grid, e.gates, radio});
    } else {
      out.push_back({cls, std::string(e.a), e.gates});
    }
  }
  return out;
}

std::vector<Producer> NativeProducers() {
  bool ConversionContext::*flags[] = {
      &ConversionContext::K_VEXA_IDE_OUTPUT_DPF_IOS, &ConversionContext::K_VEXA_IDE_OUTPUT_DPF_ANDROID,
      &ConversionContext::K_VEXA_IDE_OUTPUT_iCL_IOS, &ConversionContext::K_VEXA_IDE_OUTPUT_mCL_MAC};
  std::vector<Producer> out = {
      {"", "TDPFUIView", kAlways, "", flags[0]},  // the blocks' wrappers
      {"", "TDPFJRelativeLayout", kAlways, "", flags[1]},
  };
  for (const native::ClassRow& row : native::ClassRows())
    out.push_back({"", std::string(row.native), kAlways, "", flags[static_cast<int>(row.block)]});
  return out;
}

// The objects the steps write beside the mapped ones, with a VCL class that
// makes them appear.
std::vector<Producer> GeneratedProducers() {
  return {
      {"TLabeledEdit", "TLabel"},        // the edit's caption label
      {"TDataSource", "TBindingsList"},  // LiveBindings
      {"TDataSource", "TBindScopeDB"},
      {"TDataSource", "TBindSourceDB"},
      {"TDBGrid", "TLinkGridToDataSource"},
      {"TDBEdit", "TLinkControlToField"},
      {"TDBComboBox", "TLinkFillControlToField"},
      {"TDBLookupComboBox", "TBindList"},
      {"TLabel", "TStyleBook"},      // the StyleBook
      {"TBitBtn", "TImage"},         // a glyph as an image inside its button
      {"TImageList", "TImageList"},  // an image list through the FM module
  };
}

void Configure(Setting& s, const Producer& p) {
  const std::pair<std::uint32_t, const char*> boxes[] = {{kTms, "cbAdd_TMS"},
                                                         {kDevEx, "cbAdd_DevExpress"},
                                                         {kJvcl, "cbAdd_JVCL"},
                                                         {kRaize, "cbAdd_Raize"},
                                                         {kBsf, "cbAdd_BusinessSkinForms"},
                                                         {kPng, "cbAdd_PNG_Button"},
                                                         {kPack, "cbUseVexaPackComponents"}};
  for (const auto& [gate, box] : boxes) s.options.SetChecked(box, (p.gates & gate) != 0);
  if (p.gates & kBeforeXE8) s.context.K_VEXA_IDE_OUTPUT = "XE7";
  if (!p.gridRadio.empty()) s.options.SetChecked(p.gridRadio, true);
  if (p.nativeFlag) s.context.*p.nativeFlag = true;
}

// The units the rebuilt Delphi clause names, and the headers the rebuilt C++
// block includes, upper-cased, for a unit declaring an object of `vclClass`.
std::set<std::string> DelphiUnits(Setting& s, const std::string& vclClass) {
  const std::string declaration = vclClass.empty() ? "" : "    X1: " + vclClass + ";\n";
  const auto path = s.Unit("Unit1.pas", "unit Unit1;\ninterface\nuses\n  Vcl.Forms;\ntype\n  TForm1 = class(TForm)\n" +
                                            declaration + "  end;\nimplementation\nend.\n");
  UpdateUses_Delphi(s.services, path, false, false);
  std::set<std::string> units;
  for (const auto& unit : testing::ClauseUnits(testing::LinesOf(path))) units.insert(rtl::UpperAscii(unit));
  return units;
}

std::set<std::string> CppHeaders(Setting& s, const std::string& vclClass) {
  const std::string declaration = vclClass.empty() ? "" : "    " + vclClass + " *X1;\n";
  const auto path = s.Unit("Unit1.h",
                           "#ifndef Unit1H\n#define Unit1H\n#include <Vcl.Forms.hpp>\n"
                           "class TForm1 : public TForm {\n__published:\n" +
                               declaration + "};\n#endif\n");
  UpdateIncludes_Cpp(s.services, path, false, false);
  std::set<std::string> headers;
  for (const auto& line : testing::BlockIncludes(testing::LinesOf(path)))
    headers.insert(rtl::UpperAscii(line.substr(line.find('<') + 1, line.find('>') - line.find('<') - 1)));
  return headers;
}

// For each way a FireMonkey class gets into a form: its units are known, and
// the Delphi unit and the C++ header of that form name them all.
TEST(ClassUnits, EveryClassTheConversionWritesHasItsUnit) {
  std::vector<Producer> producers = ClassMapProducers();
  for (auto list : {NativeProducers(), GeneratedProducers()})
    producers.insert(producers.end(), list.begin(), list.end());
  ASSERT_GT(producers.size(), 200u);
  for (const Producer& p : producers) {
    SCOPED_TRACE(p.vclClass + " -> " + p.fmxClass + (p.gridRadio.empty() ? "" : " (" + p.gridRadio + ")"));
    const auto known = kUnitsOf.find(p.fmxClass);
    ASSERT_NE(known, kUnitsOf.end()) << "no unit known for " << p.fmxClass
                                     << ": add it here, and a probe row that brings it where it is missing";
    Setting delphi, cpp;
    Configure(delphi, p);
    Configure(cpp, p);
    const std::set<std::string> units = DelphiUnits(delphi, p.vclClass);
    const std::set<std::string> headers = CppHeaders(cpp, p.vclClass);
    for (const std::string& unit : known->second) {
      if (unit == "FMX.Grid.Style" && delphi.context.K_VEXA_IDE_OUTPUT != "DX103") continue;
      EXPECT_TRUE(units.count(rtl::UpperAscii(unit))) << "Delphi lacks " << unit;
      EXPECT_TRUE(headers.count(rtl::UpperAscii(unit) + ".HPP")) << "C++ lacks " << unit << ".hpp";
    }
  }
}

}  // namespace
}  // namespace vexa::engine
