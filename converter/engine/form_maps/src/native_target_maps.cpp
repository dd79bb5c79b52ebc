// The four native target blocks as data, and the one walk that runs a block.
#include "vexa/engine/native_target_maps.h"

#include <vector>

#include "vexa/engine/class_renames.h"
#include "vexa/engine/form_editors.h"
#include "vexa/engine/form_value_editors.h"
#include "vexa/engine/rule_form_steps.h"

namespace vexa::engine {

namespace native {
namespace {

using enum NativeTarget;

// The block's place in kBlocks.
constexpr std::size_t BlockIndex(NativeTarget t) { return static_cast<std::size_t>(t); }

struct Block {
  NativeTarget target;
  std::string_view wrapper;        // opening lines of the wrapper object
  std::string_view textToStrings;  // class whose texts become string lists
};

// clang-format off
constexpr Block kBlocks[kBlockCount] = {
    {DpfIos,
     "object DPFUIView1: TDPFUIView\r\n"
     "  Alpha = 1.000000000000000000\r\n"
     "  ShadowOffsetHeight = 10.000000000000000000\r\n"
     "  ShadowOpacity = 1.000000000000000000\r\n"
     "  ShadowRadius = 10.000000000000000000\r\n"
     "  Align = alClient",
     {}},
    {DpfAndroid,
     "object DPFJView1: TDPFJRelativeLayout\r\n"
     "  Alpha = 1.000000000000000000\r\n"
     "  BackgroundColor1 = claWhite\r\n"
     "  BackgroundColor2 = claSilver\r\n"
     "  Align = alClient",
     "TDPFJTextView"},
    {IclIos, {}, {}},
    {MclMac, {}, {}},
};

// The class rows of each block, in the order of the FireMonkey classes.
constexpr ClassRow kClassRows[] = {
    {DpfIos,     "TToolbar",          "TDPFToolbar"},
    {DpfIos,     "TEdit",             "TDPFTextView"},
    {DpfIos,     "TListBox",          "TDPFUITableView"},
    {DpfIos,     "TSwitch",           "TDPFSwitch"},
    {DpfIos,     "TTrackBar",         "TDPFSlider"},
    {DpfIos,     "TLabel",            "TDPFLabel"},
    {DpfIos,     "TImage",            "TDPFImageView"},
    {DpfIos,     "TImageControl",     "TDPFImageView"},
    {DpfIos,     "TButton",           "TDPFButton"},
    {DpfIos,     "TSpeedButton",      "TDPFButton"},
    {DpfIos,     "TImageButton",      "TDPFButton"},
    {DpfIos,     "TImageSpeedButton", "TDPFButton"},
    {DpfIos,     "TWebBrowser",       "TDPFWeb"},
    {DpfIos,     "TProgressBar",      "TDPFProgress"},
    {DpfIos,     "TCheckBox",         "TDPFCheckBox"},
    {DpfIos,     "TComboBox",         "TDPFComboBox"},
    {DpfIos,     "TCalendarEdit",     "TDPFDateTimeComboBox"},
    {DpfIos,     "TTimer",            "TDPFNSTimer"},
    {DpfAndroid, "TEdit",             "TDPFJEditText"},
    {DpfAndroid, "TSwitch",           "TDPFJTextSwitcher"},
    {DpfAndroid, "TLabel",            "TDPFJTextView"},
    {DpfAndroid, "TImage",            "TDPFJImageView"},
    {DpfAndroid, "TImageControl",     "TDPFJImageView"},
    {DpfAndroid, "TButton",           "TDPFJButton"},
    {DpfAndroid, "TSpeedButton",      "TDPFJButton"},
    {DpfAndroid, "TImageButton",      "TDPFJButton"},
    {DpfAndroid, "TImageSpeedButton", "TDPFJButton"},
    {DpfAndroid, "TWebBrowser",       "TDPFJWebView"},
    {DpfAndroid, "TProgressBar",      "TDPFJProgressBar"},
    {DpfAndroid, "TCheckBox",         "TDPFJCheckBox"},
    {DpfAndroid, "TListView",         "TDPFJListView"},
    {DpfAndroid, "TRadioButton",      "TDPFJRadioButton"},
    {DpfAndroid, "TTabControl",       "TDPFJTabHost"},
    {DpfAndroid, "TTabItem",          "TDPFAndroidTabBarItem"},
    {IclIos,     "TToolbar",          "TTMSFMXNativeUIToolBar"},
    {IclIos,     "TEdit",             "TTMSFMXNativeUITextView"},
    {IclIos,     "TListBox",          "TTMSFMXNativeUITableView"},
    {IclIos,     "TSwitch",           "TTMSFMXNativeUISwitch"},
    {IclIos,     "TTrackBar",         "TTMSFMXNativeUISlider"},
    {IclIos,     "TLabel",            "TTMSFMXNativeUILabel"},
    {IclIos,     "TImage",            "TTMSFMXNativeUIImageView"},
    {IclIos,     "TImageControl",     "TTMSFMXNativeUIImageView"},
    {IclIos,     "TButton",           "TTMSFMXNativeUIButton"},
    {IclIos,     "TSpeedButton",      "TTMSFMXNativeUIButton"},
    {IclIos,     "TImageButton",      "TTMSFMXNativeUIButton"},
    {IclIos,     "TImageSpeedButton", "TTMSFMXNativeUIButton"},
    {IclIos,     "TWebBrowser",       "TTMSFMXNativeUIWebView"},
    {IclIos,     "TProgressBar",      "TTMSFMXNativeUIProgressView"},
    {IclIos,     "TCalendarEdit",     "TTMSFMXNativeUIDatePicker"},
    {MclMac,     "TToolbar",          "TTMSFMXNativeNSToolBar"},
    {MclMac,     "TEdit",             "TTMSFMXNativeNSTextView"},
    {MclMac,     "TListBox",          "TTMSFMXNativeNSTableView"},
    {MclMac,     "TTrackBar",         "TTMSFMXNativeNSSlider"},
    {MclMac,     "TLabel",            "TTMSFMXNativeNSLabel"},
    {MclMac,     "TImage",            "TTMSFMXNativeNSImageView"},
    {MclMac,     "TImageControl",     "TTMSFMXNativeNSImageView"},
    {MclMac,     "TButton",           "TTMSFMXNativeNSButton"},
    {MclMac,     "TSpeedButton",      "TTMSFMXNativeNSButton"},
    {MclMac,     "TImageButton",      "TTMSFMXNativeNSButton"},
    {MclMac,     "TImageSpeedButton", "TTMSFMXNativeNSButton"},
    {MclMac,     "TWebBrowser",       "TTMSFMXNativeNSWebView"},
    {MclMac,     "TProgressBar",      "TTMSFMXNativeNSProgressIndicator"},
    {MclMac,     "TCheckBox",         "TTMSFMXNativeNSCheckBox"},
    {MclMac,     "TComboBox",         "TTMSFMXNativeNSComboBox"},
    {MclMac,     "TCalendarEdit",     "TTMSFMXNativeNSDatePicker"},
    {MclMac,     "TRadioButton",      "TTMSFMXNativeNSRadioButton"},
};

constexpr RenameRow kRenameRows[] = {
    {DpfIos,     "TDPFProgress",                     "Value",     "Progress"},
    {DpfIos,     "TDPFCheckBox",                     "IsChecked", "Checked"},
    {DpfAndroid, "TDPFJProgressBar",                 "Value",     "Progress"},
    {DpfAndroid, "TDPFJRadioButton",                 "IsChecked", "Checked"},
    {DpfAndroid, "TDPFJCheckBox",                    "IsChecked", "Checked"},
    {DpfAndroid, "TDPFAndroidTabBarItem",            "Text",      "ItemTitle"},
    {MclMac,     "TTMSFMXNativeNSProgressIndicator", "Value",     "CurrentValue"},
    {MclMac,     "TTMSFMXNativeNSRadioButton",       "IsChecked", "Checked"},
    {MclMac,     "TTMSFMXNativeNSCheckBox",          "IsChecked", "Checked"},
};

constexpr PropertyList kLabelList = {"WordWrap",     "AutoSize",  "TabOrder",   "FontColor",
                                     "StyledSettings", "Font.Size", "Font.Family", "Font.Style"};
// The picture the picture step gives images and buttons ("MultiResBitmap =
// <...>"): no native image view or button has that property.
constexpr std::string_view kPicture = "MultiResBitmap";
constexpr PropertyList kTmsControlList = {"WordWrap",   "TabOrder", "StyledSettings", "Font.Family", "Font.Style",
                                          "Default",    "StyleLookup", "ShowHint",     kPicture};

// Some classes here come from no class row: their lists act on objects that
// the form or a user rule already gave that class.
constexpr RemovalRow kRemovalRows[] = {
    {DpfIos,     "TDPFLabel",                           kLabelList},
    {DpfIos,     "TDPFButton",                          {"WordWrap", "TabOrder", "Default", "StyleLookup", kPicture}},
    {DpfIos,     "TDPFImageView",                       {kPicture}},
    {DpfIos,     "TDPFTextView",                        {"TabOrder", "Enabled", "Password"}},
    {DpfIos,     "TDPFUIPageControl",                   {"TabOrder", "TabIndex"}},
    {DpfIos,     "TDPFProgress",                        {"TabOrder"}},
    {DpfIos,     "TDPFSlider",                          {"TabOrder"}},
    {DpfIos,     "TDPFCheckBox",                        {"WordWrap", "TabOrder"}},
    {DpfIos,     "TDPFComboBox",                        {"WordWrap", "TabOrder"}},
    {DpfIos,     "TDPFDateTimeComboBox",                {"WordWrap", "TabOrder"}},
    {DpfAndroid, "TDPFJTextView",                       kLabelList},
    {DpfAndroid, "TDPFJButton",                         {"WordWrap", "TabOrder", "Default", "StyleLookup", kPicture}},
    {DpfAndroid, "TDPFJEditText",                       {"TabOrder", "Password"}},
    {DpfAndroid, "TDPFJTabHost",                        {"TabOrder", "TabIndex"}},
    {DpfAndroid, "TDPFJCheckBox",                       {"WordWrap", "TabOrder"}},
    {DpfAndroid, "TDPFJProgressBar",                    {"TabOrder"}},
    {DpfAndroid, "TDPFJRadioButton",                    {"TabOrder"}},
    {DpfAndroid, "TDPFJImageView",                      {"TabOrder", "Bitmap.PNG", kPicture}},
    {IclIos,     "TTMSFMXNativeUILabel",                kLabelList},
    {IclIos,     "TTMSFMXNativeUIButton",               kTmsControlList},
    {IclIos,     "TTMSFMXNativeUIImageView",            {kPicture}},
    {IclIos,     "TTMSFMXNativeUITextView",             {"TabOrder", "Password"}},
    {IclIos,     "TTMSFMXNativeUIPageViewController",   {"TabOrder", "TabIndex"}},
    {IclIos,     "TTMSFMXNativeUIProgressView",         {"TabOrder"}},
    {IclIos,     "TTMSFMXNativeUISlider",               {"TabOrder"}},
    {MclMac,     "TTMSFMXNativeNSLabel",                kLabelList},
    {MclMac,     "TTMSFMXNativeNSButton",               kTmsControlList},
    {MclMac,     "TTMSFMXNativeNSImageView",            {kPicture}},
    {MclMac,     "TTMSFMXNativeNSTextView",             {"TabOrder", "Password"}},
    {MclMac,     "TTMSFMXNativeNSPageViewController",   {"TabOrder", "TabIndex"}},
    {MclMac,     "TTMSFMXNativeNSProgressView",         {"TabOrder"}},
    {MclMac,     "TTMSFMXNativeNSSlider",               {"TabOrder"}},
    {MclMac,     "TTMSFMXNativeNSProgressIndicator",    {"TabOrder"}},
    {MclMac,     "TTMSFMXNativeNSComboBox",             kTmsControlList},
    {MclMac,     "TTMSFMXNativeNSRadioButton",          kTmsControlList},
    {MclMac,     "TTMSFMXNativeNSCheckBox",             kTmsControlList},
};
// clang-format on

static_assert(std::size(kBlocks) == kBlockCount);
static_assert([] {
  for (std::size_t i = 0; i < kBlockCount; ++i)
    if (BlockIndex(kBlocks[i].target) != i) return false;
  return true;
}());

}  // namespace

std::span<const ClassRow> ClassRows() { return kClassRows; }
std::span<const RenameRow> RenameRows() { return kRenameRows; }
std::span<const RemovalRow> RemovalRows() { return kRemovalRows; }
std::string_view WrapperBlock(NativeTarget target) { return kBlocks[BlockIndex(target)].wrapper; }

}  // namespace native

void NativeTargetMap(EngineServices& services, NativeTarget target, const std::string& form, const std::string& unit) {
  using namespace native;
  const std::size_t index = BlockIndex(target);
  if (index >= kBlockCount) return;
  const Block& block = kBlocks[index];

  if (!block.wrapper.empty()) FM_InsertAfterFormHeader(form, block.wrapper);

  for (const ClassRow& row : kClassRows) {
    if (row.block != target) continue;
    FM_ReplaceClass(form, ": " + std::string(row.fmx), ": " + std::string(row.native));
    Src_RenameClass(unit, row.fmx, row.native);
  }

  for (const RenameRow& row : kRenameRows)
    if (row.block == target) FM_RenameProperty(services, form, row.cls, row.oldName, row.newName);

  if (!block.textToStrings.empty()) FM_ConvertTextToStrings(form, block.textToStrings);

  // The block's removal classes differ from one another, so each object
  // takes at most one of them: all of them go in one walk.
  std::vector<ClassRemoval> removals;
  for (const RemovalRow& row : kRemovalRows) {
    if (row.block != target) continue;
    ClassRemoval& removal = removals.emplace_back(ClassRemoval{std::string(row.cls), {}});
    for (std::string_view property : row.properties)
      if (!property.empty()) removal.properties.emplace_back(property);
  }
  FM_RemovePropertiesOfClasses(services, form, removals);
}

}  // namespace vexa::engine
