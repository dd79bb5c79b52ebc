// The main window's controls as one table: caption, page, start state and hint of each, added to the model.
#include "vexa/app/window_controls.h"

#include <algorithm>

#include "vexa/engine/style_defaults.h"

namespace vexa::app {

namespace {

using ui::ControlKind;

constexpr const char* kGeneral = "Options/General";
constexpr const char* kOptionsTab = "Options/Options";
constexpr const char* kClassTab = "Options/Class Conversion";
constexpr const char* kGridBox = "Options/Class Conversion/Select best Grid for VCL Grid to FMX convertion:";
constexpr const char* kTargetBox = "Options/General/Select the method of conversion:";
constexpr const char* kProjectOptions = "Custom Conversion/Project Options";

ControlEntry Box(const char* name, const char* caption, const char* where, bool checked) {
  return {.name = name, .kind = ControlKind::CheckBox, .caption = caption, .where = where, .checked = checked};
}

ControlEntry Label(const char* name, std::string caption, const char* where) {
  return {.name = name, .kind = ControlKind::Label, .caption = std::move(caption), .where = where};
}

ControlEntry Button(const char* name, const char* caption, const char* where) {
  return {.name = name, .kind = ControlKind::Button, .caption = caption, .where = where};
}

ControlEntry Edit(const char* name, const char* caption, const char* where) {
  return {.name = name, .kind = ControlKind::Edit, .caption = caption, .where = where};
}

ControlEntry Memo(const char* name, const char* caption, const char* where) {
  return {.name = name, .kind = ControlKind::Memo, .caption = caption, .where = where};
}

ControlEntry Radio(std::string_view name, std::string_view caption, const char* where, std::string_view group,
                   bool checked) {
  return {.name = std::string(name),
          .kind = ControlKind::RadioButton,
          .caption = std::string(caption),
          .where = where,
          .checked = checked,
          .group = std::string(group)};
}

std::vector<ControlEntry> BuildControls() {
  std::vector<ControlEntry> c;

  // Top panel and page list.
  c.push_back(Label("Label15", std::string(kProductWebSite), "Top"));
  c.push_back(Label("Label1", "Blog and Info", "Top"));
  {
    ControlEntry pager{.name = "AdvPolyPager", .kind = ControlKind::ComboBox, .where = "Top"};
    for (const PageEntry& p : Pages()) pager.items.emplace_back(p.caption);
    pager.text = pager.items.front();
    c.push_back(pager);
  }

  // Convert page. The status caption's tag is the close guard of the
  // start-up exchange.
  c.push_back(Label("lblInfoImage", "Vexa", "Convert"));
  c.push_back(Edit("ediDir_Partenza", "Source directory  ( VCL Project )", "Convert"));
  c.push_back(Button("SpeedButton1", "Directory", "Convert"));
  // The start text is not given; it is the text the page change gives in
  // the start mode.
  c.push_back(Label("lblDest_Info", "Destination directory ( FireMonkey Project )", "Convert"));
  c.push_back(Edit("ediDestDir", "", "Convert"));
  c.push_back(Button("AdvGlowButton1", "Directory", "Convert"));
  c.push_back(Button("btnConvertFM", "&Convert project", "Convert"));
  c.push_back({.name = "ProgressBar1", .kind = ControlKind::ProgressBar, .where = "Convert", .visible = false});
  c.push_back(Label("lblFile", "", "Convert"));
  {
    ControlEntry chart = Label("Chart1", "", "Convert");
    chart.visible = false;
    c.push_back(chart);
  }
  c.push_back(
      {.name = std::string(kChartVclBar), .kind = ControlKind::ProgressBar, .caption = "VCL", .where = "Convert"});
  c.push_back({.name = std::string(kChartFireMonkeyBar),
               .kind = ControlKind::ProgressBar,
               .caption = "FireMonkey",
               .where = "Convert"});
  {
    // No news until the service sends some.
    ControlEntry title = Label("lblTwitterTitle", "", "Convert");
    title.visible = false;
    c.push_back(title);
  }
  c.push_back(Label("lblTwitter1", "", "Convert"));
  c.push_back(Label("lblTwitter2", "", "Convert"));
  {
    ControlEntry hidden = Button("BitBtn2", "Elabora File", "Convert");
    hidden.visible = hidden.enabled = false;
    c.push_back(hidden);
  }

  // Custom Conversion page.
  c.push_back(Box("cbCustomConversion_Attiva", "Active", "Custom Conversion", false));
  c.push_back({.name = "AdvGlowButton_IMP_C",
               .kind = ControlKind::Button,
               .caption = "Import",
               .where = "Custom Conversion",
               .hint = "Import Vexa file"});
  c.push_back({.name = "AdvGlowButton3_EXP",
               .kind = ControlKind::Button,
               .caption = "Export",
               .where = "Custom Conversion",
               .hint = "Export all records to new Vexa file"});
  c.push_back(Button("Azzeratutteletabelle1", "Clear all tables and property", "Custom Conversion"));
  c.push_back(Edit("ediDPR_USES", "New line on Uses section", kProjectOptions));
  c.push_back(Edit("ediDPR_AFTERINITIALIZE", "New Line after: Application.Initialize;", kProjectOptions));
  c.push_back(Edit("ediDPR_AFTERRUN", "New Line after: Application.Run;", kProjectOptions));
  c.push_back(Edit("ediDPR_NewClassTForm", "New Class for visual Form", kProjectOptions));
  c.push_back(Edit("ediDPR_DProjOptionItem", "DProj File - New items in PropertyGroup section", kProjectOptions));
  c.push_back(Edit("ediDPR_DProjOptionItemGroup", "DProj File - New items in ItemGroup section", kProjectOptions));
  c.push_back(Edit("ediDPR_USES_FOUND", "Found text on project .dpr", kProjectOptions));
  c.push_back(Edit("ediDPR_USES_REPLACE", "and replace with", kProjectOptions));
  c.push_back(Edit("ediAddFiles_Project", "Template Project file", kProjectOptions));
  c.push_back(Edit("ediAddFiles_Unit", "Template Unit file", kProjectOptions));

  // Options page.
  {
    ControlEntry tabs{.name = "pcOpzioni", .kind = ControlKind::ComboBox, .where = "Options"};
    tabs.items = OptionTabs();
    tabs.text = tabs.items.front();
    c.push_back(tabs);
  }
  c.push_back(Box("cbConvert_FireMonkey", "VCL to FireMonkey ( more of 200 components )", kGeneral, true));
  c.push_back(Box("cbConvert_VCL2VCL", "VCL To Native VCL", kGeneral, false));
  c.push_back(Box("cbOnlyCustomConv", "Custom Conversion Only ( disable VCL to FMX conversion )", kGeneral, false));
  c.push_back(Box("cbOnlyCustomConv_3Party_anche",
                  "Add support for third-party components ( like \"VCL To Native VCL\" )", kGeneral, true));
  c.push_back(Box("cbAbilReport_QR_To_FR", "Report QuickReport To Fast Report", kGeneral, false));
  c.push_back(
      Box("cbStyle_IPAD", "Convert Dephi VCL application to XE5>Berlin Tablet iPad/Android (FMX) ", kGeneral, false));
  c.push_back(Box("cbConvert_DPF_IOS", "Use D.P.F iOS V v8.5.2 Native Components ( No mix FMX-DPF support ) ", kGeneral,
                  false));
  c.push_back(Box("cbConvert_DPF_ANDROID", "Use D.P.F ANDROID", kGeneral, false));
  c.push_back(Box("cbConvert_TMS_iCL_IOS", "Use TMS iCL iOS V. 1.6.0 Native Components ( Mix FMX-iCL support ) ",
                  kGeneral, false));
  c.push_back(Box("cbConvert_TMS_mCL_MAC", "Use TMS mCL V. 1.0 Native Components for MAC OSX", kGeneral, false));
  {
    // Enabled only while the target is XE3 to XE8; the start target is later.
    ControlEntry metro = Box("cbMetroStyle", "Windows 8 Style", kGeneral, false);
    metro.enabled = false;
    c.push_back(metro);
  }
  c.push_back({.name = "cbMobile_Style_Tbutton",
               .kind = ControlKind::ComboBox,
               .where = "Options/General/iOS Button StyleLookup",
               .text = "toolbutton",
               .items = {"", "speedbuttonstyle", "toolbutton", "donetoolbutton"}});
  c.push_back({.name = "cbMobile_Designer_Orientation",
               .kind = ControlKind::ComboBox,
               .where = "Options/General/iOS Designer Orientation",
               .text = "Landscape ",
               .items = {"Landscape ", "Portrait"}});
  c.push_back(Box("cbStyle_IPAD_ColoriOriginaliApple",
                  "Force original iOS Style ( lose any original colors and fonts )", kGeneral, true));
  {
    // Never offered: it stays hidden, disabled and unchecked.
    ControlEntry database = Box("cbDatabaseConv", "BDE To FireDac ( AnyDac )", kGeneral, false);
    database.enabled = database.visible = false;
    c.push_back(database);
  }
  c.push_back(Label("lblTargetIDE", "Select the method of conversion:", kGeneral));
  for (const TargetRadio& r : TargetRadios()) {
    ControlEntry radio = Radio(r.name, r.caption, kTargetBox, kTargetGroup, r.code == "DX103");
    radio.visible = r.shown;
    c.push_back(radio);
  }

  {
    ControlEntry b = Box("cbActiveTImageDentroButton", "Use TImage inside Button components", kOptionsTab, true);
    b.hint = "Use TImage inside Button/SpeedButton... components";
    c.push_back(b);
  }
  {
    ControlEntry b =
        Box("cbComment_Remark", "Comments your Functions and Procedures - Delphi Only", kOptionsTab, false);
    b.hint = "Comments all your Functions and Procedures for a more easy conversion - Delphi Only";
    c.push_back(b);
  }
  c.push_back(
      Box("cbConvert_TImage", "Convert TImage ( Image format is different - slow operation)", kOptionsTab, true));
  c.push_back(Box("cbLiveBindings", "LiveBindings Basic ( Connect simple visual component like TDBEdit to Database )",
                  kOptionsTab, true));
  c.push_back(Box("cbStyleBook", "StyleBook ( Font and Color in TLabel, TPanel...)", kOptionsTab, true));
  c.push_back(Box("cbUpdateSourceCode", "Update source code not compatible with FireMonkey  - Delphi and C++",
                  kOptionsTab, true));
  {
    ControlEntry b = Box("cbUseVexaPackComponents",
                         "Active Vexa Pack components ( TImageButton, TImageSpeedButton ...)", kOptionsTab, false);
    b.hint = "you must install the \"Vexa Pack\" package to use this option";
    c.push_back(b);
  }
  c.push_back(Box("cbReport_Margin_A4", "Modify PaperSize to A4", "Options/Options/Reports Options:", false));
  c.push_back(Box("cbCreateClassBeforeAfter",
                  "Create a Class Analizer files for every files (Before and After conversion)", kOptionsTab, true));

  c.push_back(Box("cbAdd_DevExpress", "DevExpress", kClassTab, true));
  c.push_back(Box("cbAdd_JVCL", "JVCL", kClassTab, true));
  c.push_back(Box("cbAdd_TMS", "TMS", kClassTab, true));
  c.push_back(Box("cbAdd_Raize", "Raize", kClassTab, true));
  c.push_back(Box("cbAdd_BusinessSkinForms", "Business Skin Forms", kClassTab, true));
  c.push_back(Box("cbAdd_PNG_Button", "PNG Button / ImageList", kClassTab, true));
  c.push_back(Radio("rbConv_Grid_TGrid", "Embarcadero TGrid", kGridBox, kGridGroup, false));
  c.push_back(Radio("rbConv_Grid_TStringGrid", "Embarcadero TStringGrid", kGridBox, kGridGroup, true));
  c.push_back(Radio("rbConv_Grid_TTMSFMXGrid", "TMS TTMSFMXGrid", kGridBox, kGridGroup, false));
  c.push_back(Radio("rbConv_Grid_IP_WWWDATAGRID", "IP TwwDataGrid", kGridBox, kGridGroup, false));
  c.push_back(Radio("rbConv_Grid_TTMSFMXLiveGrid", "TMS TTMSFMXLiveGrid", kGridBox, kGridGroup, false));
  c.push_back(Label("Label26", "For more informations click here", kClassTab));

  // The style texts that the StyleBook step reads, in their stored form.
  {
    ControlEntry button = Memo("mmStyleTButton", "StyleBook - Default for TButton", "Options/Custom StyleBook");
    button.text = engine::DefaultButtonStyleText();
    c.push_back(button);
    ControlEntry metro = Memo("mmStyle_Metro", "StyleBook - Default Windows 8", "Options/Custom StyleBook");
    metro.text = engine::DefaultMetroStyleText();
    c.push_back(metro);
  }
  c.push_back(Memo("mmHistory", "what's new :", "Options/History"));

  // Last Log page.
  c.push_back(Memo("MemoFinalLog", "", "Last Log"));
  c.push_back(Label("lblIniFiles", "", "Last Log"));
  c.push_back(Label("lblDB_Files", "", "Last Log"));
  c.push_back(Button("AdvGlowButton2", "Open in NotePad", "Last Log"));
  return c;
}

}  // namespace

const std::vector<PageEntry>& Pages() {
  static const std::vector<PageEntry> pages = {
      {"AdvPolyPage1_CONVERT", "Convert"},
      {"AdvPolyPage2_CUSTOM", "Custom Conversion"},
      {"AdvPolyPage3_OPTIONS", "Options"},
      {"AdvPolyPage4_LastLog", "Last Log"},
      {"", "Exit"},
  };
  return pages;
}

const std::vector<std::string>& OptionTabs() {
  static const std::vector<std::string> tabs = {"General", "Options", "Class Conversion", "Custom StyleBook",
                                                "History"};
  return tabs;
}

const std::vector<TargetRadio>& TargetRadios() {
  static const std::vector<TargetRadio> radios = {
      {"rb_Convert_To_XE2", "XE2", "XE2", false},
      {"rb_Convert_To_XE3", "XE3", "XE3", false},
      {"rb_Convert_To_XE4", "XE4", "XE4", false},
      {"rb_Convert_To_XE5", "XE5", "XE5", false},
      {"rb_Convert_To_XE6", "XE6", "XE6", false},
      {"rb_Convert_To_XE7", "XE7", "XE7", false},
      {"rb_Convert_To_XE8", "XE8", "XE8", false},
      {"rb_Convert_To_XE9", "DX10", "DX10", false},
      {"rb_Convert_To_XE10", "BERLIN", "DX11", true},
      {"rb_Convert_To_XE11", "TOKYO", "DX11", true},
      {"rb_Convert_To_XE103_RIO", "RIO / 12.x", "DX103", true},
  };
  return radios;
}

std::optional<std::string> CheckedTargetCode(const ui::OptionControls& controls) {
  for (const TargetRadio& r : TargetRadios())
    if (controls.Checked(r.name)) return std::string(r.code);
  return std::nullopt;
}

const std::vector<std::string>& ProjectOptionEdits() {
  static const std::vector<std::string> edits = {
      "ediDPR_USES",          "ediDPR_AFTERINITIALIZE", "ediDPR_AFTERRUN",
      "ediDPR_NewClassTForm", "ediDPR_DProjOptionItem", "ediDPR_DProjOptionItemGroup",
      "ediDPR_USES_FOUND",    "ediDPR_USES_REPLACE",    "ediAddFiles_Project",
      "ediAddFiles_Unit"};
  return edits;
}

const std::vector<ControlEntry>& MainWindowControls() {
  static const std::vector<ControlEntry> controls = BuildControls();
  return controls;
}

const ControlEntry* FindControlEntry(std::string_view name) {
  const auto& all = MainWindowControls();
  auto it = std::find_if(all.begin(), all.end(), [&](const ControlEntry& c) { return c.name == name; });
  return it == all.end() ? nullptr : &*it;
}

std::string Hint(std::string_view name) {
  const ControlEntry* control = FindControlEntry(name);
  return control ? control->hint : std::string();
}

void AddMainWindowControls(ui::OptionControls& controls) {
  for (const ControlEntry& s : MainWindowControls())
    controls.Add(s.name, {.kind = s.kind,
                          .caption = s.caption,
                          .checked = s.checked,
                          .text = s.text,
                          .enabled = s.enabled,
                          .visible = s.visible,
                          .group = s.group,
                          .items = s.items});
}

}  // namespace vexa::app
