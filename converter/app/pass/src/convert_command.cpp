// The Convert command: its option checks and the run context it sets; the window's hooks for it and the batch.
#include "vexa/app/convert_command.h"

#include <exception>

#include "vexa/app/window_controls.h"
#include "vexa/engine/run_services.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/scope_exit.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

// A refusal of the command: a box with the warning icon, nothing more.
void Refuse(TfrmVexaMain& w, std::string_view text, const char* caption = "Warning") {
  w.Messages().Show(std::string(text), caption, ui::MessageIcon::Warning);
}

// The option checks in their order; the text of the first that fails.
std::optional<std::string_view> OptionProblem(const ui::OptionControls& c) {
  bool anyMode = false;
  for (const char* box : {"cbConvert_FireMonkey", "cbConvert_VCL2VCL", "cbConvert_DPF_IOS", "cbConvert_DPF_ANDROID",
                          "cbConvert_TMS_iCL_IOS", "cbConvert_TMS_mCL_MAC", "cbDatabaseConv", "cbOnlyCustomConv",
                          "cbAbilReport_QR_To_FR"})
    anyMode = anyMode || c.Checked(box);
  if (!anyMode) return kNoConversionType;

  bool ipadTarget = false;
  for (const char* radio :
       {"rb_Convert_To_XE4", "rb_Convert_To_XE5", "rb_Convert_To_XE6", "rb_Convert_To_XE7", "rb_Convert_To_XE8",
        "rb_Convert_To_XE9", "rb_Convert_To_XE10", "rb_Convert_To_XE11", "rb_Convert_To_XE103_RIO"})
    ipadTarget = ipadTarget || c.Checked(radio);
  if (c.Checked("cbStyle_IPAD") && !ipadTarget) return kIpadTarget;
  if (c.Checked("cbUseVexaPackComponents") && c.Checked("cbConvert_VCL2VCL")) return kPackWithVcl;
  if (c.Checked("cbStyle_IPAD") && c.Checked("cbConvert_VCL2VCL")) return kMobileWithVcl;
  return std::nullopt;
}

void SetContext(TfrmVexaMain& w) {
  const ui::OptionControls& c = w.Controls();
  engine::ConversionContext& ctx = w.Context();
  ctx.ClearOutputFlags();
  ctx.K_VEXA_IDE_OUTPUT_FMX = c.Checked("cbConvert_FireMonkey") || c.Checked("cbConvert_VCL2VCL");
  ctx.K_VEXA_IDE_OUTPUT_VCL = c.Checked("cbConvert_VCL2VCL");
  ctx.K_VEXA_IDE_OUTPUT_DPF_IOS = c.Checked("cbConvert_DPF_IOS");
  ctx.K_VEXA_IDE_OUTPUT_DPF_ANDROID = c.Checked("cbConvert_DPF_ANDROID");
  ctx.K_VEXA_IDE_OUTPUT_iCL_IOS = c.Checked("cbConvert_TMS_iCL_IOS");
  ctx.K_VEXA_IDE_OUTPUT_mCL_MAC = c.Checked("cbConvert_TMS_mCL_MAC");
  ctx.K_VEXA_IDE_OUTPUT_DB = c.Checked("cbDatabaseConv");
  ctx.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = c.Checked("cbOnlyCustomConv");
  if (auto code = CheckedTargetCode(c)) ctx.K_VEXA_IDE_OUTPUT = *code;
  ctx.K_VEXA_IDE_OUTPUT_METRO = c.Checked("cbMetroStyle");
  ctx.K_VEXA_IDE_OUTPUT_IOS_IPAD = c.Checked("cbStyle_IPAD");
  ctx.K_VEXA_IDE_OUTPUT_IOS_STYLE_TBUTTON = c.Text("cbMobile_Style_Tbutton");
}

std::string CompletionStatus(const TfrmVexaMain& w, const engine::ConversionContext& ctx) {
  if (w.Controls().Checked("cbAbilReport_QR_To_FR")) return "Report conversion completed";
  if (!ctx.K_VEXA_IDE_OUTPUT_FMX) return "Conversion completed";
  if (ctx.K_VEXA_IDE_OUTPUT_VCL) return "VCL migration completed";
  return "FireMonkey migration completed";
}

std::string_view FailureStatus(PassOutcome outcome) {
  switch (outcome) {
    case PassOutcome::NoFormFile:
      return kStatusNoFormFile;
    case PassOutcome::CopyFailed:
      return kStatusCopyFailed;
    default:
      return kStatusFailed;
  }
}

// The file label and the destination's bar show the pass under way, never
// an earlier one.
void ForgetLastPass(TfrmVexaMain& w) {
  w.Controls().SetCaption("lblFile", "");
  w.SetChartBar(kChartFireMonkeyBar, 0);
}

void ShowFailed(TfrmVexaMain& w, PassOutcome outcome) {
  w.Controls().SetCaption("lblInfoImage", std::string(FailureStatus(outcome)));
  ForgetLastPass(w);
}

void ConvertCommand(TfrmVexaMain& w, const ConvertFileFn& convertFile) {
  ui::OptionControls& c = w.Controls();
  engine::ConversionContext& ctx = w.Context();

  // 1. Pending edits of the rule grids.
  if (db::RuleDatabase* database = w.Database()) database->PostPendingEdits();
  // 2.
  ctx.bMessaggio_Files_CPP = false;
  // 3. Option checks.
  if (auto problem = OptionProblem(c)) return Refuse(w, *problem);
  // 4. Without the rule data of the service nothing can be converted.
  db::RuleDatabase* database = w.Database();
  if (database == nullptr || database->ClearPro().IsEmpty()) {
    Refuse(w, kStructureTableMissing);
    // Closing is refused while the start-up exchange (and so the batch)
    // runs; the program then stops the hard way.
    if (!w.Close()) w.Stop_Program();
    return;
  }
  // 5.
  SetContext(w);
  // 6. The trimmed texts go back into the edits, even when refused below.
  const std::string source = rtl::Trim(c.Text("ediDir_Partenza"));
  const std::string destination = rtl::Trim(c.Text("ediDestDir"));
  c.SetText("ediDir_Partenza", source);
  c.SetText("ediDestDir", destination);
  // 7.
  if (source.empty()) return Refuse(w, kNoSourcePath);
  if (destination.empty()) return Refuse(w, kNoDestinationPath);
  if (SameFolder(source, destination)) return Refuse(w, kSameFolders);

  // 8-16. The window is locked while the pass runs and unlocked on every way
  // out. The destination edit and its picker are locked too: the unit
  // converter reads the edit for every unit; and the source edit and its
  // picker, whose change would make the window show another project.
  {
    auto busy =
        w.Busy({"btnConvertFM", "AdvPolyPager", "ediDestDir", "AdvGlowButton1", "ediDir_Partenza", "SpeedButton1"});
    w.Desktop().SetBusyCursor(true);
    rtl::ScopeExit normalCursor([&w] { w.Desktop().SetBusyCursor(false); });

    const std::string settings = w.SettingsFile();
    if (!settings.empty()) engine::Ini_Write(w.Messages(), settings, "Debug", "LastOperation", "StartConvert");
    ctx.iNumFileElaborati = 0;
    w.Log().Clear();
    ForgetLastPass(w);

    const PassOutcome outcome = Convert_ProjectFolder(w, source, convertFile);

    w.Messages().Beep();  // the system sound "SYSTEMASTERISK"
    if (outcome == PassOutcome::Complete)
      c.SetCaption("lblInfoImage", CompletionStatus(w, ctx));
    else
      ShowFailed(w, outcome);
  }
  // 17.
  if (ctx.bMessaggio_Files_CPP) w.Messages().Show(std::string(kMobileCppNote), "Note", ui::MessageIcon::Warning);
}

}  // namespace

bool SameFolder(const std::string& a, const std::string& b) {
  if (rtl::UpperAscii(a) == rtl::UpperAscii(b)) return true;
  return rtl::SamePath(rtl::NormalizePath(a), rtl::NormalizePath(b));
}

void btnConvertFMClick(TfrmVexaMain& window, const ConvertFileFn& convertFile) {
  try {
    ConvertCommand(window, convertFile);
  } catch (const std::exception& e) {
    // The pass reports its own failures; this is what fails around it (a
    // rule edit that cannot be posted, the settings file).
    window.Log().Log_Line("[Error] " + rtl::PrintableName(e.what()));
    ShowFailed(window, PassOutcome::Failed);
    window.Messages().Show(rtl::PrintableName(e.what()), "Error", ui::MessageIcon::Error);
  }
}

void InstallConvertHooks(TfrmVexaMain& window) {
  window.hooks.convertProject = [&window] { btnConvertFMClick(window, EngineConvertFile(window.Services())); };
  // The batch, or else the pair of the command line, once the rule data is
  // there.
  window.hooks.runConfigBatch = [&window] {
    Run_ConfigBatch(window);
    Run_CommandLinePair(window);
  };
}

}  // namespace vexa::app
