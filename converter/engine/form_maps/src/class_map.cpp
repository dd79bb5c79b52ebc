// The built-in class map as one ordered table of gated rows, and the interpreter that runs it on a form and unit.
#include "vexa/engine/class_map.h"

#include <span>
#include <string_view>

#include "map_gates.h"
#include "vexa/engine/button_panel_rewrites.h"
#include "vexa/engine/class_renames.h"
#include "vexa/engine/date_time_picker.h"
#include "vexa/engine/form_editors.h"
#include "vexa/engine/form_value_editors.h"
#include "vexa/engine/png_image_list.h"
#include "vexa/engine/rule_form_steps.h"

namespace vexa::engine {

namespace {

using namespace detail;  // the gate bits

enum class Op : std::uint8_t {
  Class,                // FM_ReplaceClass(": " + cls, ": " + a) and the unit's declarations
  ClassFormOnly,        // FM_ReplaceClass(cls, a) on whole texts; the unit stays
  Panel,                // FM_ConvertToPanel, unit to TPanel
  Button,               // FM_ConvertToButton, unit to TButton
  SpeedButton,          // FM_ConvertToSpeedButton, unit to a
  SpeedButtonFormOnly,  // FM_ConvertToSpeedButton; the unit stays
  Rename,               // property a to b
  Position,             // Left/Top to a FireMonkey position
  AddLine,              // line a after the object line
  SetValue,             // property a := b
  ReplaceValue,         // property a: value b to c
  ReplaceLine,          // property a's line becomes b
  RemoveProperties,     // property a goes
  ImageList,            // FM_ConvertImageList, unit to a
  DateTimePicker,       // pickers to date (a) or time (b) edits by kind property c
  WordWrap,             // WordWrap and AutoSize written out, defaults a and b
};

struct MapRow {
  std::uint32_t gates;
  Op op;
  std::string_view cls;
  std::string_view a = {};
  std::string_view b = {};
  std::string_view c = {};
};

// Stands for the grid class the user chose.
constexpr std::string_view kGrid = kChosenGridClass;

constexpr std::uint32_t NV = kNoVcl, V = kVcl, FMX = kFmx, TMS = kTms, DX = kDevEx, JV = kJvcl, RZ = kRaize, BSF = kBsf,
                        PNG = kPng, PACK = kPack, NOPACK = kNoPack, PRE_XE8 = kBeforeXE8, ALL = kAlways;

// ---- Property renames ------------------------------------------------------
// Independent of one another; every one is for FireMonkey output only. The
// Raize and Business Skin Forms renames need no pack box (their class rows do).
// clang-format off
constexpr MapRow kRenames[] = {
    {NV, Op::Rename, "TLabel", "Caption", "Text"},
    {NV, Op::Rename, "TButton", "Caption", "Text"},
    {NV, Op::Rename, "TBitBtn", "Caption", "Text"},
    {NV, Op::Rename, "TCheckBox", "Caption", "Text"},
    {NV, Op::Rename, "TRadioButton", "Caption", "Text"},
    {NV, Op::Rename, "TSpeedButton", "Caption", "Text"},
    {NV | PNG, Op::Rename, "TPngBitBtn", "Caption", "Text"},
    {NV, Op::Rename, "TMyPngBitBtn", "Caption", "Text"},
    {NV | TMS, Op::Rename, "TAdvGlowButton", "Caption", "Text"},
    {NV | TMS, Op::Rename, "TAdvSmoothButton", "Caption", "Text"},
    {NV | TMS, Op::Rename, "TAdvOfficeCheckBox", "Caption", "Text"},
    {NV | TMS, Op::Rename, "TDBAdvOfficeCheckBox", "Caption", "Text"},
    {NV | DX, Op::Rename, "TcxButton", "Caption", "Text"},
    {NV | DX, Op::Rename, "TcxLabel", "Caption", "Text"},
    {NV | DX, Op::Rename, "TcxGroupBox", "Caption", "Text"},
    {NV | DX, Op::Rename, "TcxCheckBox", "Caption", "Text"},
    {NV | DX, Op::Rename, "TcxRadioButton", "Caption", "Text"},
    {NV, Op::Rename, "TMenuItem", "Caption", "Text"},
    {NV, Op::Rename, "TGroupBox", "Caption", "Text"},
    {NV, Op::Rename, "TDBCheckBox", "Caption", "Text"},
    {NV, Op::Rename, "TXDBCheckBox", "Caption", "Text"},
    {NV | DX, Op::Rename, "TcxTabSheet", "Caption", "Text"},
    {NV, Op::Rename, "TRzLabel", "Caption", "Text"},
    {NV, Op::Rename, "TRzButton", "Caption", "Text"},
    {NV, Op::Rename, "TRzBitBtn", "Caption", "Text"},
    {NV, Op::Rename, "TbsSkinXFormButton", "Caption", "Text"},
    {NV, Op::Rename, "TbsSkinButton", "Caption", "Text"},
    {NV, Op::Rename, "TbsSkinSpeedButton", "Caption", "Text"},
    {NV, Op::Rename, "TbsSkinLabel", "Caption", "Text"},
    {NV, Op::Rename, "TbsSkinStdLabel", "Caption", "Text"},

    {NV, Op::Rename, "TCheckBox", "Checked", "IsChecked"},
    {NV, Op::Rename, "TRadioButton", "Checked", "IsChecked"},
    {NV, Op::Rename, "TMenuItem", "Checked", "IsChecked"},
    {NV | TMS, Op::Rename, "TAdvOfficeCheckBox", "Checked", "IsChecked"},
    {NV | TMS, Op::Rename, "TDBAdvOfficeCheckBox", "Checked", "IsChecked"},
    {NV | DX, Op::Rename, "TcxCheckBox", "Checked", "IsChecked"},
    {NV | DX, Op::Rename, "TcxRadioButton", "Checked", "IsChecked"},
    {NV, Op::Rename, "TRzCheckBox", "Checked", "IsChecked"},
    {NV, Op::Rename, "TbsSkinCheckBox", "Checked", "IsChecked"},

    {NV | TMS, Op::Rename, "TAdvSmoothLabel", "Caption.Text", "Text"},
    {NV, Op::Rename, "TProgressBar", "Position", "Value"},
    {NV, Op::Rename, "TDBLookupComboBox", "DropDownRows", "DropDownCount"},
};
// clang-format on

// ---- Stage 1: TMS pagers and toolbars, navigators, panels -------------------
// clang-format off
constexpr MapRow kStage1[] = {
    {TMS | NV, Op::Position, "TAdvToolBarPager"},
    {TMS | NV, Op::Position, "TAdvPage"},
    {TMS | NV, Op::Position, "TAdvToolBar"},
    {TMS | NV, Op::Position, "TAdvToolBarButton"},
    {TMS | NV, Op::SetValue, "TAdvPage", "Width", "150"},
    {TMS | NV, Op::Rename, "TAdvPage", "Caption", "Text"},
    {TMS | NV, Op::Rename, "TDBAdvGlowButton", "Caption", "Text"},
    {TMS, Op::Class, "TAdvPage", "TTabItem"},
    {TMS, Op::AddLine, "TAdvToolBarPager", "TabIndex = 0"},
    {TMS | NV, Op::AddLine, "TAdvToolBarPager", "Align = alTop"},
    {TMS, Op::Class, "TAdvToolBarPager", "TTabControl"},
    {TMS, Op::Panel, "TAdvToolBar"},
    {TMS, Op::Panel, "TAdvOfficeStatusBar"},
    {TMS, Op::RemoveProperties, "TAdvToolBarButton", "Position"},
    {TMS, Op::Button, "TAdvToolBarButton"},
    {TMS | NV, Op::Position, "TAdvOfficePager"},
    {TMS | NV, Op::Position, "TAdvOfficePage"},
    {TMS | NV, Op::Rename, "TAdvOfficePage", "Caption", "Text"},
    {TMS, Op::AddLine, "TAdvOfficePager", "TabIndex = 0"},
    {TMS | NV, Op::AddLine, "TAdvOfficePager", "Align = alTop"},
    {TMS | V, Op::Class, "TAdvOfficePager", "TPageControl"},
    {TMS | V, Op::Class, "TAdvOfficePage", "TTabSheet"},
    {TMS | NV, Op::Class, "TAdvOfficePager", "TTabControl"},
    {TMS | NV, Op::Class, "TAdvOfficePage", "TTabItem"},
    {NV, Op::Class, "TDBNavigator", "TBindNavigator"},
    {DX | NV, Op::Rename, "TdxNavBarItem", "Caption", "Text"},
    {DX, Op::Class, "TdxNavBar", "TTabControl"},
    {DX, Op::Class, "TdxNavBarGroup", "TTabItem"},
    {DX, Op::Class, "TdxNavBarItem", "TButton"},
    {NV, Op::Panel, "TCoolBar"},
    {NV, Op::Panel, "TFlowPanel"},
    {NV, Op::Panel, "TRadioGroup"},
    {NV, Op::Panel, "TDBRadioGroup"},
    {ALL, Op::Panel, "TGridPanel"},
};
// clang-format on

// ---- Stage 2: class declarations --------------------------------------------
// Edits, labels, splitters and check boxes.
// clang-format off
constexpr MapRow kStage2Edits[] = {
    {NV, Op::Class, "TGradientLabel", "TLabel"},
    {NV, Op::Class, "TAdvSplitter", "TSplitter"},
    {NV, Op::Class, "TcxGridPopupMenu", "TPopupMenu"},
    {NV, Op::Class, "TNotebook", "TPanel"},
    // The pages of a notebook are nameless objects.
    {NV, Op::ClassFormOnly, "object TPage", "object NameNotebookVEXA_NUMBER_CODE: TPanel"},
    {NV, Op::Class, "TMaskEdit", "TEdit"},
    {NV, Op::Class, "TDBText", "TEdit"},
    {NV, Op::Class, "TDBEdit", "TEdit"},
    {JV, Op::Class, "TJvMaskEdit", "TEdit"},
    {DX, Op::Class, "TdxMaskEdit", "TEdit"},
    {TMS, Op::Class, "TAdvEdit", "TEdit"},
    {TMS, Op::Class, "TDBAdvEdit", "TEdit"},
    {TMS, Op::Class, "TAdvMaskEdit", "TEdit"},
    {TMS, Op::Class, "TDBAdvMaskEdit", "TEdit"},
    {TMS, Op::Class, "TAdvOfficeCheckBox", "TCheckBox"},
    {TMS, Op::Class, "TDBAdvOfficeCheckBox", "TCheckBox"},
    {DX, Op::Class, "TcxSplitter", "TSplitter"},
    {DX, Op::Class, "TcxGroupBox", "TGroupBox"},
    {DX, Op::Class, "TcxLabel", "TLabel"},
    {DX, Op::Class, "TcxButton", "TButton"},
    {DX, Op::Class, "TcxMemo", "TMemo"},
    {DX, Op::Class, "TcxComboBox", "TComboBox"},
    {DX, Op::Class, "TcxTextEdit", "TEdit"},
    {DX, Op::Class, "TcxCheckBox", "TCheckBox"},
    {DX, Op::Class, "TdxLookupTreeView", "TTreeView"},
    {DX, Op::Class, "TcxRadioButton", "TRadioButton"},
    {DX, Op::Panel, "TcxBevel"},
    {DX, Op::Class, "TcxListBox", "TListBox"},
    {JV, Op::Class, "TJvXPProgressBar", "TProgressBar"},
};
// clang-format on

// Data-aware controls, pictures, date pickers and grids.
// clang-format off
constexpr MapRow kStage2DataControls[] = {
    {ALL, Op::Class, "TXDBCheckBox", "TCheckBox"},
    {NV, Op::ReplaceLine, "TEdit", "PasswordChar", "Password = True"},
    {NV, Op::Class, "TDBCheckBox", "TCheckBox"},
    {NV, Op::Class, "TDBComboBox", "TComboBox"},
    {NV, Op::Class, "TDBLookupComboBox", "TComboBox"},
    {NV, Op::Class, "TDBLookupListBox", "TListBox"},
    {NV, Op::Class, "TComboBoxEx", "TComboBox"},
    {PNG, Op::ImageList, "TPNGImageList", "TImageList"},
    {ALL, Op::Class, "TDBMyImage", "TImage"},
    {NV, Op::Class, "TDBImage", "TImage"},
    {ALL, Op::Class, "TMonthCalendar", "TCalendar"},
    {ALL, Op::Class, "TColumnComboBox", "TComboBox"},
    {TMS | V, Op::Class, "TAdvDateTimePicker", "TDateTimePicker"},
    {TMS | V, Op::Class, "TAdvDBDateTimePicker", "TDateTimePicker"},
    {TMS | NV, Op::Class, "TAdvDateTimePicker", "TCalendarEdit"},
    {TMS | NV, Op::Class, "TAdvDBDateTimePicker", "TCalendarEdit"},
    {ALL, Op::Class, "TwwDBDataTimePicker", "TCalendarEdit"},
    {ALL, Op::Class, "TwwDBDateTimePicker", "TCalendarEdit"},
    {FMX | NV, Op::DateTimePicker, "TDateTimePicker", "TDateEdit", "TTimeEdit", "Kind"},
    {FMX | NV, Op::Class, "TDBGrid", kGrid},
    {TMS, Op::Class, "TAdvStringGrid", kGrid},
    {TMS, Op::Class, "TDBAdvGrid", kGrid},
    {DX, Op::Class, "TcxGrid", kGrid},
    {ALL, Op::Class, "TXDBGrid", kGrid},
    {ALL, Op::Class, "TMyDBGrid", kGrid},
};
// clang-format on

// Menus, charts, page controls, docks and dialogs.
// clang-format off
constexpr MapRow kStage2PagesAndDialogs[] = {
    {TMS, Op::Class, "TAdvPopupMenu", "TPopupMenu"},
    {ALL, Op::Class, "TMyPngImage", "TImage"},
    {NV, Op::Class, "TDBChart", "TChart"},
    {NV, Op::Class, "TSpinEdit", "TSpinBox"},
    {TMS, Op::Class, "TAdvMainMenu", "TMainMenu"},
    {NV, Op::Class, "TDBMemo", "TMemo"},
    {DX, Op::AddLine, "TcxPageControl", "TabIndex = 0"},
    {TMS, Op::AddLine, "TAdvPageControl", "TabIndex = 0"},
    {BSF, Op::AddLine, "TbsSkinPageControl", "TabIndex = 0"},
    {NV, Op::AddLine, "TPageControl", "TabIndex = 0"},
    {NV, Op::Rename, "TTabSheet", "Caption", "Text"},
    {NV, Op::Class, "TPageControl", "TTabControl"},
    {NV, Op::Class, "TTabSheet", "TTabItem"},
    {DX | V, Op::Class, "TcxPageControl", "TPageControl"},
    {DX | NV, Op::Class, "TcxPageControl", "TTabControl"},
    {TMS, Op::Position, "TAdvDockPanel"},
    {TMS, Op::ReplaceValue, "TAdvDockPanel", "Align", "daRight", "Right"},
    {TMS, Op::ReplaceValue, "TAdvDockPanel", "Align", "daLeft", "Left"},
    {TMS, Op::ReplaceValue, "TAdvDockPanel", "Align", "daTop", "Top"},
    {TMS, Op::ReplaceValue, "TAdvDockPanel", "Align", "daBottom", "Bottom"},
    {TMS, Op::ReplaceValue, "TAdvDockPanel", "Align", "daClient", "Client"},
    {TMS, Op::Panel, "TAdvDockPanel"},
    {TMS, Op::Class, "TAdvPageControl", "TTabControl"},
    {TMS, Op::Class, "TAdvTabSheet", "TTabItem"},
    {DX | V, Op::Class, "TcxTabSheet", "TTabSheet"},
    {DX | NV, Op::Class, "TcxTabSheet", "TTabItem"},
    {PRE_XE8 | NV, Op::Class, "TListView", "TStringGrid"},
    {NV, Op::Class, "TOpenPictureDialog", "TOpenDialog"},
    {NV, Op::Class, "TFileOpenDialog", "TOpenDialog"},
    {NV, Op::Class, "TOpenTextFileDialog", "TOpenDialog"},
    {JV, Op::Class, "TJvOpenDialog", "TOpenDialog"},
    {NV, Op::Class, "TSavePictureDialog", "TSaveDialog"},
    {ALL, Op::Class, "TSaveTextFileDialog", "TSaveDialog"},
};
// clang-format on

// Combo boxes, labels, panels and buttons, the package buttons among them.
// clang-format off
constexpr MapRow kStage2Buttons[] = {
    {TMS, Op::Class, "TAdvComboBox", "TComboBox"},
    {TMS, Op::Class, "TAdvDBComboBox", "TComboBox"},
    {TMS, Op::Class, "TAdvSmoothLabel", "TLabel"},
    {TMS, Op::Class, "TAdvScrollBox", "TScrollBox"},
    {NV, Op::Position, "TListBox"},
    {NV, Op::Position, "TRadioButton"},
    {NV, Op::Rename, "TStaticText", "Caption", "Text"},
    {NV, Op::Position, "TStaticText"},
    {NV, Op::Class, "TStaticText", "TLabel"},
    {NV, Op::Position, "TLabelEffect"},
    {NV, Op::Rename, "TLabelEffect", "Caption", "Text"},
    {ALL, Op::Class, "TLabelEffect", "TLabel"},
    {NV, Op::WordWrap, "TLabel", "False", "True"},
    {TMS, Op::Class, "TAdvVerticalPolyList", "TPanel"},
    {TMS, Op::Class, "TGroupItem", "TPanel"},
    {TMS | NV, Op::Rename, "TAdvGlowMenuButton", "Caption", "Text"},
    {ALL, Op::Button, "TToolbarButton97"},
    {NV, Op::Class, "TMyConnectDialog", "TMyConnectDialogFmx"},
    {TMS, Op::Button, "TAdvOfficeToolSelector"},
    {PACK, Op::Class, "TBitBtn", "TImageButton"},
    {PACK, Op::Class, "TSpeedButton", "TImageSpeedButton"},
    {PACK | PNG, Op::Class, "TPngBitBtn", "TImageButton"},
    {PACK, Op::Class, "TMyPngBitBtn", "TImageButton"},
    {PACK | TMS, Op::Class, "TAdvGlowButton", "TImageButton"},
    {PACK | TMS, Op::Class, "TAdvSmoothButton", "TImageButton"},
    {NOPACK | NV, Op::Button, "TBitBtn"},
    {NOPACK | NV, Op::SpeedButtonFormOnly, "TSpeedButton"},
    {NOPACK | PNG, Op::Class, "TPngBitBtn", "TButton"},
    {NOPACK, Op::Class, "TMyPngBitBtn", "TButton"},
    {NOPACK | TMS, Op::Class, "TAdvGlowButton", "TButton"},
    {NOPACK | TMS, Op::Class, "TAdvSmoothButton", "TButton"},
    {TMS, Op::Button, "TDBAdvGlowButton"},
    {TMS, Op::Button, "TAdvGlowMenuButton"},
    {NV, Op::Rename, "TToolButton", "Caption", "Text"},
    {NV, Op::Button, "TToolButton"},
    {NV, Op::Position, "TBevel"},
    {NV, Op::Panel, "TBevel"},
};
// clang-format on

// ---- Stage 3: third-party components ------------------------------------------
// Single components, TMS panels and Raize.
// clang-format off
constexpr MapRow kStage3Raize[] = {
    {NV, Op::Position, "TShader"},
    {NV, Op::Position, "TMyShader"},
    {NV, Op::Position, "TEmbeddedWB"},
    {ALL, Op::Panel, "TShader"},
    {ALL, Op::Panel, "TMyShader"},
    {ALL, Op::Panel, "TEmbeddedWB"},
    {JV, Op::Panel, "TJvCaptionPanel"},
    {ALL, Op::Panel, "TXCaptionPanel"},
    {ALL, Op::Panel, "TIndexTabs"},
    {TMS, Op::Panel, "TAdvPanelGroup"},
    {TMS, Op::Panel, "TAdvPanel"},
    {TMS, Op::Panel, "TAdvSmoothTimeLine"},
    {RZ, Op::Panel, "TRzPanel"},
    {RZ, Op::Class, "TRzSplitter", "TSplitter"},
    {RZ, Op::Class, "TRzStatusBar", "TStatusBar"},
    {RZ, Op::Class, "TRzGroupBox", "TGroupBox"},
    {RZ, Op::Class, "TRzEdit", "TEdit"},
    {RZ, Op::Class, "TRzMaskEdit", "TEdit"},
    {RZ, Op::Class, "TRzMemo", "TMemo"},
    {RZ, Op::Class, "TRzListBox", "TListBox"},
    {RZ, Op::Class, "TRzComboBox", "TComboBox"},
    {RZ, Op::Class, "TRzDBGrid", kGrid},
    {RZ, Op::Button, "TRzButton"},
    {RZ, Op::Button, "TRzBitBtn"},
    {RZ, Op::Class, "TRzCheckBox", "TCheckBox"},
    {RZ, Op::Class, "TRzLabel", "TLabel"},
    {RZ, Op::Class, "TRzProgressBar", "TProgressBar"},
    {RZ, Op::Class, "TRzOpenDialog", "TOpenDialog"},
    {RZ, Op::Class, "TRzSaveDialog", "TSaveDialog"},
};
// clang-format on

// Business Skin Forms.
// clang-format off
constexpr MapRow kStage3SkinForms[] = {
    {BSF, Op::Class, "TbsSkinDBGrid", kGrid},
    {BSF, Op::Class, "TbsSkinDateEdit", "TCalendarEdit"},
    {BSF, Op::Class, "TbsSkinEdit", "TEdit"},
    {BSF, Op::Class, "TbsSkinSpinEdit", "TEdit"},
    {BSF, Op::Class, "TbsSkinNumericEdit", "TEdit"},
    {BSF, Op::Class, "TbsSkinDBDateEdit", "TEdit"},
    {BSF, Op::Class, "TbsSkinDBComboBox", "TEdit"},
    {BSF, Op::Class, "TbsSkinComboBox", "TComboBox"},
    {BSF, Op::Class, "TbsSkinDBNumericEdit", "TEdit"},
    {BSF, Op::Panel, "TbsSkinExPanel"},
    {BSF, Op::Panel, "TbsSkinPanel"},
    {BSF | V, Op::Class, "TbsSkinPageControl", "TPageControl"},
    {BSF | V, Op::Class, "TbsSkinTabSheet", "TTabSheet"},
    {BSF | NV, Op::Class, "TbsSkinPageControl", "TTabControl"},
    {BSF | NV, Op::Class, "TbsSkinTabSheet", "TTabItem"},
    {BSF, Op::Button, "TbsSkinXFormButton"},
    {BSF, Op::Button, "TbsSkinButton"},
    {BSF, Op::SpeedButton, "TbsSkinSpeedButton", "TSpeedButton"},
    {BSF, Op::Class, "TbsSkinMainMenu", "TMainMenu"},
    {BSF, Op::Class, "TbsSkinCheckBox", "TCheckBox"},
    {BSF, Op::Class, "TbsSkinSplitter", "TSplitter"},
    {BSF, Op::Class, "TbsSkinLabel", "TLabel"},
    {BSF, Op::Class, "TbsSkinStdLabel", "TLabel"},
    {BSF, Op::Class, "TbsSkinMaskEdit", "TEdit"},
    {BSF, Op::Class, "TbsSkinMemo", "TMemo"},
    {BSF, Op::Class, "TbsSkinListBox", "TListBox"},
    {BSF, Op::Class, "TbsOpenSkinDialog", "TOpenDialog"},
    {BSF, Op::Class, "TbsSkinSaveDialog", "TSaveDialog"},
};
// clang-format on

struct RowTarget {
  EngineServices& services;
  const std::string& form;
  const std::string& unit;
  const std::string& grid;
  RandomSource& random;
};

void RunRow(const RowTarget& t, const MapRow& row) {
  const std::string cls(row.cls);
  const std::string a(row.a == kGrid ? std::string_view(t.grid) : row.a);
  switch (row.op) {
    case Op::Class:
      FM_ReplaceClass(t.form, ": " + cls, ": " + a, t.random);
      Src_RenameClass(t.unit, cls, a);
      break;
    case Op::ClassFormOnly:
      FM_ReplaceClass(t.form, cls, a, t.random);
      break;
    case Op::Panel:
      FM_ConvertToPanel(t.services, t.form, cls);
      Src_RenameClass(t.unit, cls, "TPanel");
      break;
    case Op::Button:
      FM_ConvertToButton(t.services, t.form, cls);
      Src_RenameClass(t.unit, cls, "TButton");
      break;
    case Op::SpeedButton:
      FM_ConvertToSpeedButton(t.services, t.form, cls);
      Src_RenameClass(t.unit, cls, a);
      break;
    case Op::SpeedButtonFormOnly:
      FM_ConvertToSpeedButton(t.services, t.form, cls);
      break;
    case Op::Rename:
      FM_RenameProperty(t.services, t.form, cls, row.a, row.b);
      break;
    case Op::Position:
      FM_ConvertPosition(t.services, t.form, cls);
      break;
    case Op::AddLine:
      FM_AddPropertyLine(t.form, cls, row.a);
      break;
    case Op::SetValue:
      FM_SetPropertyValue(t.form, ": " + cls, row.a, row.b);
      break;
    case Op::ReplaceValue:
      FM_ReplacePropertyValue(t.form, ": " + cls, row.a, row.b, row.c);
      break;
    case Op::ReplaceLine:
      FM_ReplacePropertyLine(t.form, cls, row.a, row.b);
      break;
    case Op::RemoveProperties:
      FM_RemoveProperties(t.services, t.form, cls, {a});
      break;
    case Op::ImageList:
      FM_ConvertImageList(t.services, t.form, cls, t.random);
      Src_RenameClass(t.unit, cls, a);
      break;
    case Op::DateTimePicker:
      FM_ConvertDateTimePicker(t.form, cls, row.a, row.b, row.c, t.unit);
      break;
    case Op::WordWrap:
      FM_ConvertWordWrapAutoSize(t.form, cls, row.a, row.b);
      break;
  }
}

void RunRows(const RowTarget& t, std::span<const MapRow> rows) {
  for (const MapRow& row : rows)
    if (GatesHold(t.services, row.gates)) RunRow(t, row);
}

}  // namespace

std::vector<ClassMapEntry> ClassMapEntries() {
  // clang-format off
  static constexpr std::string_view kOpNames[] = {
      "Class",  "ClassFormOnly", "Panel",        "Button",      "SpeedButton", "SpeedButtonFormOnly",
      "Rename", "Position",      "AddLine",      "SetValue",    "ReplaceValue", "ReplaceLine",
      "RemoveProperties", "ImageList", "DateTimePicker", "WordWrap"};
  std::vector<ClassMapEntry> out;
  auto add = [&](int stage, std::span<const MapRow> rows) {
    for (const MapRow& r : rows)
      out.push_back({stage, r.gates, kOpNames[static_cast<int>(r.op)], r.cls, r.a, r.b, r.c});
  };
  // clang-format on
  add(0, kRenames);
  add(1, kStage1);
  add(2, kStage2Edits);
  add(2, kStage2DataControls);
  add(2, kStage2PagesAndDialogs);
  add(2, kStage2Buttons);
  add(3, kStage3Raize);
  add(3, kStage3SkinForms);
  return out;
}

void ClassMap_PropertyRenames(EngineServices& services, const std::string& form, const std::string& unit) {
  const std::string noGrid;
  RunRows({services, form, unit, noGrid, ProcessRandom()}, kRenames);
}

void ClassMap_Stage(EngineServices& services, int stage, const std::string& form, const std::string& unit,
                    const std::string& gridClass, RandomSource& random) {
  const RowTarget t{services, form, unit, gridClass, random};
  switch (stage) {
    case 1:
      RunRows(t, kStage1);
      break;
    case 2:
      RunRows(t, kStage2Edits);
      RunRows(t, kStage2DataControls);
      RunRows(t, kStage2PagesAndDialogs);
      RunRows(t, kStage2Buttons);
      break;
    case 3:
      RunRows(t, kStage3Raize);
      RunRows(t, kStage3SkinForms);
      break;
    default:
      break;
  }
}

}  // namespace vexa::engine
