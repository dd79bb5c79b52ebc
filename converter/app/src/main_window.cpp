// The window's controls, their interlocks and the small handlers.
#include "vexa/app/main_window.h"

#include <algorithm>
#include <climits>

#include "vexa/app/folder_size.h"
#include "vexa/app/service_exchange.h"
#include "vexa/app/settings.h"
#include "vexa/app/window_controls.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/scope_exit.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

TfrmVexaMain::TfrmVexaMain(WindowEnvironment environment)
    : messages_(environment.messages),
      pump_(environment.pump),
      desktop_(environment.desktop),
      clock_(environment.clock),
      programFolder_(environment.programFolder.empty()
                         ? rtl::ProgramFolder()
                         : rtl::IncludeTrailingSeparator(rtl::NormalizePath(environment.programFolder))),
      commandLine_(std::move(environment.commandLine)),
      watched_(environment.watched),
      services_{controls_, context_, log_, messages_, pump_, clock_, rules_, std::string(), programFolder_} {
  links = {std::string(kProductWebSite), std::string(kQuestionsPage)};
  AddMainWindowControls(controls_);
  // Whatever the engine names and the table lacks (nothing, as the tests
  // make sure) still exists.
  ui::AddEngineControls(controls_);
  WireHandlers();
}

TfrmVexaMain::~TfrmVexaMain() = default;

void TfrmVexaMain::WireHandlers() {
  auto on = [this](std::string_view name, void (TfrmVexaMain::*handler)()) {
    controls_.OnClick(name, [this, handler] { (this->*handler)(); });
  };
  on("cbConvert_FireMonkey", &TfrmVexaMain::cbConvert_FireMonkeyClick);
  on("cbConvert_VCL2VCL", &TfrmVexaMain::cbConvert_VCL2VCLClick);
  on("cbOnlyCustomConv", &TfrmVexaMain::cbOnlyCustomConvClick);
  on("cbAbilReport_QR_To_FR", &TfrmVexaMain::cbAbilReport_QR_To_FRClick);
  on("cbStyle_IPAD", &TfrmVexaMain::cbStyle_IPADClick);
  on("cbConvert_DPF_IOS", &TfrmVexaMain::cbConvert_DPF_IOSClick);
  on("cbConvert_DPF_ANDROID", &TfrmVexaMain::cbConvert_DPF_ANDROIDClick);
  on("cbConvert_TMS_iCL_IOS", &TfrmVexaMain::cbConvert_TMS_iCL_IOSClick);
  on("cbConvert_TMS_mCL_MAC", &TfrmVexaMain::cbConvert_TMS_mCL_MACClick);
  on("cbDatabaseConv", &TfrmVexaMain::cbDatabaseConvClick);
  for (const TargetRadio& r : TargetRadios()) on(r.name, &TfrmVexaMain::rb_Convert_To_XE3Click);

  on("SpeedButton1", &TfrmVexaMain::SpeedButton1Click);
  on("AdvGlowButton1", &TfrmVexaMain::AdvGlowButton1Click);
  on("AdvGlowButton2", &TfrmVexaMain::AdvGlowButton2Click);
  on("Label15", &TfrmVexaMain::Label15Click);
  on("Label26", &TfrmVexaMain::Label26Click);
  on("btnConvertFM", &TfrmVexaMain::btnConvertFMClick);
  on("Azzeratutteletabelle1", &TfrmVexaMain::Azzeratutteletabelle1Click);
  on("AdvGlowButton_IMP_C", &TfrmVexaMain::AdvGlowButton_IMP_CClick);
  on("AdvGlowButton3_EXP", &TfrmVexaMain::AdvGlowButton3_EXPClick);
  controls_.OnChange("ediDir_Partenza", [this] { ediDir_PartenzaChange(); });
  controls_.OnChange("AdvPolyPager", [this] { AdvPolyPagerChange(); });
}

// ------------------------------------------------------------ interlocks

// Unchecks one of the two mode boxes with its handler held off, so that the
// box does not uncheck the one whose handler is running.
void TfrmVexaMain::UncheckGuarded(std::string_view box) {
  controls_.SetTag(box, -1);
  rtl::ScopeExit restore([&] { controls_.SetTag(box, 0); });
  Uncheck(box);
}

void TfrmVexaMain::cbConvert_FireMonkeyClick() {
  if (controls_.Tag("cbConvert_FireMonkey") == -1) return;
  if (controls_.Checked("cbConvert_FireMonkey")) {
    Uncheck("cbOnlyCustomConv");
    UncheckGuarded("cbConvert_VCL2VCL");
    Uncheck("cbAbilReport_QR_To_FR");
  } else {
    for (auto box : {"cbConvert_VCL2VCL", "cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID", "cbConvert_TMS_iCL_IOS",
                     "cbConvert_TMS_mCL_MAC", "cbStyle_IPAD"})
      Uncheck(box);
  }
}

void TfrmVexaMain::cbConvert_VCL2VCLClick() {
  if (controls_.Tag("cbConvert_VCL2VCL") == -1) return;
  if (controls_.Checked("cbConvert_VCL2VCL")) {
    Uncheck("cbOnlyCustomConv");
    UncheckGuarded("cbConvert_FireMonkey");
    Uncheck("cbAbilReport_QR_To_FR");
    Uncheck("cbStyle_IPAD");
  } else {
    for (auto box : {"cbConvert_FireMonkey", "cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID", "cbConvert_TMS_iCL_IOS",
                     "cbConvert_TMS_mCL_MAC", "cbStyle_IPAD"})
      Uncheck(box);
  }
}

void TfrmVexaMain::cbOnlyCustomConvClick() {
  if (!controls_.Checked("cbOnlyCustomConv")) return;
  for (auto box : {"cbConvert_FireMonkey", "cbConvert_VCL2VCL", "cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID",
                   "cbConvert_TMS_iCL_IOS", "cbConvert_TMS_mCL_MAC", "cbDatabaseConv", "cbStyle_IPAD",
                   "cbAbilReport_QR_To_FR", "cbUpdateSourceCode"})
    Uncheck(box);
  Check("cbCustomConversion_Attiva");
}

void TfrmVexaMain::cbAbilReport_QR_To_FRClick() {
  if (!controls_.Checked("cbAbilReport_QR_To_FR")) return;
  for (auto box :
       {"cbOnlyCustomConv", "cbConvert_FireMonkey", "cbConvert_VCL2VCL", "cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID",
        "cbConvert_TMS_iCL_IOS", "cbConvert_TMS_mCL_MAC", "cbDatabaseConv", "cbStyle_IPAD"})
    Uncheck(box);
}

void TfrmVexaMain::cbStyle_IPADClick() {
  if (controls_.Checked("cbStyle_IPAD")) {
    Uncheck("cbMetroStyle");
    Uncheck("cbOnlyCustomConv");
    Check("cbConvert_FireMonkey");
    for (auto box : {"cbConvert_VCL2VCL", "cbAbilReport_QR_To_FR", "cbUseVexaPackComponents", "cbConvert_TMS_mCL_MAC"})
      Uncheck(box);
  } else {
    for (auto box : {"cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID", "cbConvert_TMS_iCL_IOS", "cbConvert_VCL2VCL"})
      Uncheck(box);
  }
}

// The two D.P.F boxes share their effects; each then unchecks the other
// when it is itself checked.
void TfrmVexaMain::DpfClick(std::string_view self, std::string_view other) {
  if (controls_.Checked("cbConvert_DPF_IOS") || controls_.Checked("cbConvert_DPF_ANDROID")) {
    Uncheck("cbOnlyCustomConv");
    Check("cbConvert_FireMonkey");
    for (auto box : {"cbConvert_VCL2VCL", "cbConvert_TMS_iCL_IOS", "cbConvert_TMS_mCL_MAC", "cbAbilReport_QR_To_FR"})
      Uncheck(box);
    Check("cbStyle_IPAD");
  }
  if (controls_.Checked(self)) Uncheck(other);
}

void TfrmVexaMain::cbConvert_DPF_IOSClick() { DpfClick("cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID"); }

void TfrmVexaMain::cbConvert_DPF_ANDROIDClick() { DpfClick("cbConvert_DPF_ANDROID", "cbConvert_DPF_IOS"); }

void TfrmVexaMain::cbConvert_TMS_iCL_IOSClick() {
  if (!controls_.Checked("cbConvert_TMS_iCL_IOS")) return;
  Uncheck("cbOnlyCustomConv");
  Check("cbConvert_FireMonkey");
  for (auto box : {"cbConvert_VCL2VCL", "cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID", "cbConvert_TMS_mCL_MAC",
                   "cbAbilReport_QR_To_FR"})
    Uncheck(box);
  Check("cbStyle_IPAD");
}

void TfrmVexaMain::cbConvert_TMS_mCL_MACClick() {
  if (!controls_.Checked("cbConvert_TMS_mCL_MAC")) return;
  Uncheck("cbAbilReport_QR_To_FR");
  Uncheck("cbOnlyCustomConv");
  Check("cbConvert_FireMonkey");
  for (auto box : {"cbConvert_VCL2VCL", "cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID", "cbConvert_TMS_iCL_IOS",
                   "cbDatabaseConv", "cbStyle_IPAD"})
    Uncheck(box);
}

void TfrmVexaMain::cbDatabaseConvClick() {
  if (controls_.Checked("cbDatabaseConv")) Uncheck("cbAbilReport_QR_To_FR");
}

void TfrmVexaMain::rb_Convert_To_XE3Click() {
  bool metro = false;
  for (auto radio : {"rb_Convert_To_XE3", "rb_Convert_To_XE4", "rb_Convert_To_XE5", "rb_Convert_To_XE6",
                     "rb_Convert_To_XE7", "rb_Convert_To_XE8"})
    metro = metro || controls_.Checked(radio);
  controls_.SetEnabled("cbMetroStyle", metro);
  if (!controls_.Enabled("cbMetroStyle")) Uncheck("cbMetroStyle");
  controls_.SetText("rbConv_Grid_TGrid",
                    std::string(controls_.Checked("rb_Convert_To_XE2") ? kStrikeOutFont : std::string_view()));
  Check("cbConvert_FireMonkey");
}

// ------------------------------------------------------------ small handlers

void TfrmVexaMain::PickFolderInto(std::string_view edit) {
  std::string start;
  const std::string& text = controls_.Text(edit);
  if (!text.empty()) start = rtl::ExtractFilePath(rtl::NormalizePath(text));
  if (auto chosen = desktop_.BrowseFolder(start)) controls_.SetText(edit, *chosen);
}

void TfrmVexaMain::SpeedButton1Click() { PickFolderInto("ediDir_Partenza"); }

void TfrmVexaMain::AdvGlowButton1Click() { PickFolderInto("ediDestDir"); }

void TfrmVexaMain::OpenFolderOf(std::string_view edit) {
  desktop_.SetBusyCursor(true);
  rtl::ScopeExit normal([this] { desktop_.SetBusyCursor(false); });
  desktop_.OpenFolder(rtl::Trim(controls_.Text(edit)));
  pump_.ProcessEvents();
}

void TfrmVexaMain::ediDir_PartenzaDblClick() { OpenFolderOf("ediDir_Partenza"); }

void TfrmVexaMain::ediDestDirDblClick() { OpenFolderOf("ediDestDir"); }

void TfrmVexaMain::SetChartBar(std::string_view bar, std::int64_t kb) {
  controls_.SetPosition(bar, static_cast<int>(std::clamp<std::int64_t>(kb, 0, INT_MAX)));
}

void TfrmVexaMain::ediDir_PartenzaChange() {
  // A new source: the heading, file name and destination size of the last
  // pass are not about it.
  controls_.SetCaption("lblInfoImage", std::string(kStatusReady));
  controls_.SetCaption("lblFile", "");
  SetChartBar(kChartFireMonkeyBar, 0);
  SetChartBar(kChartVclBar,
              Folder_SizeKB(engine::Add_Backslash(rtl::NormalizePath(controls_.Text("ediDir_Partenza"))) + "*.*"));
  controls_.SetVisible("Chart1", true);
}

void TfrmVexaMain::OpenWebPage(const std::string& url) {
  desktop_.SetBusyCursor(true);
  rtl::ScopeExit normal([this] { desktop_.SetBusyCursor(false); });
  desktop_.OpenUrl(url);
  pump_.ProcessEvents();
}

void TfrmVexaMain::Label15Click() { OpenWebPage(links.webSite); }

void TfrmVexaMain::Label26Click() { OpenWebPage(links.questionsPage); }

void TfrmVexaMain::AdvGlowButton2Click() {
  const std::string log = engine::Add_Backslash(controls_.Text("ediDestDir")) + "VEXA_log.txt";
  if (auto why = desktop_.OpenDocument(log))
    messages_.Show("Cannot open " + rtl::PrintableName(log) + ": " + rtl::PrintableName(*why), "Warning",
                   ui::MessageIcon::Warning);
}

void TfrmVexaMain::AdvPolyPagerChange() {
  controls_.SetCaption("lblDest_Info", controls_.Checked("cbConvert_FireMonkey")
                                           ? "Destination directory ( FireMonkey Project )"
                                           : "Destination directory");
}

void TfrmVexaMain::ImageItem_EXITItemSelect() { Close(); }

void TfrmVexaMain::Azzeratutteletabelle1Click() {
  if (messages_.Show("Confirm the deletion of all the tables?", "Attention", ui::MessageIcon::Question,
                     ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  if (db_) {
    try {
      db_->ClearAllCustomTables();
    } catch (const db::DbError& e) {
      messages_.Show(e.what(), "Error", ui::MessageIcon::Error);
      return;
    }
  }
  Ini_DeleteKeys(messages_, SettingsFile(), ProjectOptionKeys());
  for (const std::string& edit : ProjectOptionEdits()) controls_.SetText(edit, "");
}

// ------------------------------------------------------------ hooks

void TfrmVexaMain::Aggiorna_TOOLS_IDE() {
  if (hooks.registerToolsMenu) hooks.registerToolsMenu();
}

void TfrmVexaMain::Load_ServerData() {
  if (hooks.loadServerData) hooks.loadServerData();
}

void TfrmVexaMain::Run_ConfigBatch() {
  if (hooks.runConfigBatch) hooks.runConfigBatch();
}

void TfrmVexaMain::btnConvertFMClick() {
  if (hooks.convertProject) hooks.convertProject();
}

void TfrmVexaMain::AdvGlowButton_IMP_CClick() {
  if (hooks.importExchangeFile) hooks.importExchangeFile();
}

void TfrmVexaMain::AdvGlowButton3_EXPClick() {
  if (hooks.exportExchangeFile) hooks.exportExchangeFile();
}

}  // namespace vexa::app
