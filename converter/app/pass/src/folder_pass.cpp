// The folder pass: form units, lone units, the library unit, project files, other files and the log of one pair.
#include "vexa/app/folder_pass.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "vexa/app/destination_names.h"
#include "vexa/app/dpr_units.h"
#include "vexa/app/folder_size.h"
#include "vexa/app/library_unit.h"
#include "vexa/app/mobile_project.h"
#include "vexa/app/project_files.h"
#include "vexa/app/window_controls.h"
#include "vexa/engine/form_family.h"
#include "vexa/engine/pipeline_steps.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/unit_converter.h"
#include "vexa/rtl/documents.h"
#include "vexa/rtl/folder_lock.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/scope_exit.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

ConvertFileFn EngineConvertFile(engine::EngineServices& services) {
  struct Engine {
    explicit Engine(engine::EngineServices& s) : steps(s), converter(s, steps) {}
    engine::PipelineSteps steps;
    engine::UnitConverter converter;
  };
  auto engine = std::make_shared<Engine>(services);
  return [engine](const std::string& input, bool sourceOnly) { engine->converter.ConvertFile(input, sourceOnly); };
}

namespace {

namespace fs = std::filesystem;

// A path as messages and the log quote it.
std::string Shown(const std::string& path) { return rtl::PrintableName(path); }

constexpr std::string_view kLogTitle =
    "Vexa - Convert VCL Application To FireMonkey ( and others... ) for Delphi Embarcadero from XE8 to Rio and "
    "C++Builder from XE8 to Rio";
constexpr std::string_view kLogVersion = "Vexa version : 650";
constexpr std::string_view kLogFile = "VEXA_log.txt";

// Every entry of the folder that is not a folder (links, pipes and the like
// included), sorted by upper-cased name.
std::vector<std::string> Entries(const std::string& folder, std::string_view mask) {
  return rtl::ListFiles(folder, mask, {.regularFilesOnly = false, .includeHidden = true});
}

// A regular file, not a link to one.
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

// The folder a link at `folder` names when that folder does not exist yet;
// empty when `folder` is no such link.
std::string DanglingLinkTarget(const std::string& folder) {
  const std::string path = rtl::ExcludeTrailingSeparator(folder);
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec)) || fs::exists(path, ec)) return {};
  return rtl::IncludeTrailingSeparator(rtl::CanonicalPath(path));
}

class FolderPass {
 public:
  FolderPass(TfrmVexaMain& window, const std::string& sourceFolder, const ConvertFileFn& convertFile)
      : w_(window),
        s_(window.Services()),
        c_(window.Controls()),
        ctx_(window.Context()),
        log_(window.Log()),
        convertFile_(convertFile),
        S_(engine::Add_Backslash(rtl::NormalizePath(sourceFolder))),
        // Read once: an edit changed while the pass runs must not send the
        // later phases and the log elsewhere.
        D_(engine::Add_Backslash(rtl::NormalizePath(c_.Text("ediDestDir")))),
        clock_(window.Clock(), engine::NumberFormat::FromUserLocale()) {}

  PassOutcome Run() {
    log_.Clear();
    if (Entries(S_, "*.dfm").empty() && Entries(S_, "*.fmx").empty() && Entries(S_, "*.xfm").empty()) {
      // A folder that is not there, or cannot be read, holds no form either;
      // the message says which.
      std::string text(kNoFormFileMessage);
      std::error_code ec;
      std::filesystem::directory_iterator probe(S_, ec);
      if (!std::filesystem::exists(S_))
        text += " (the folder " + Shown(S_) + " does not exist)";
      else if (ec)
        text += " (the folder " + Shown(S_) + " cannot be read: " + ec.message() + ")";
      w_.Messages().Show(text, "Error", ui::MessageIcon::Error);
      return PassOutcome::NoFormFile;
    }
    // A link in the place of a destination not made yet names the folder to
    // convert into, as the check of a batch's pairs takes it: that folder
    // is made.
    const std::string linkedFolder = DanglingLinkTarget(D_);
    // A destination that cannot be made (a file in its place) ends the pass
    // at once: every unit would fail on it again.
    if (std::string why; !rtl::ForceDirectories(linkedFolder.empty() ? D_ : linkedFolder, &why)) {
      if (!linkedFolder.empty()) why = "a link to " + linkedFolder + ": " + why;
      w_.Messages().Show("Cannot create the destination folder " + Shown(D_) + " (" + Shown(why) + ")", "Error",
                         ui::MessageIcon::Error);
      return PassOutcome::NoDestination;
    }
    // One writer per destination: another copy of the program (with a rule
    // database of its own) converting into the same folder would mix its
    // files with these.
    const rtl::FolderLock lock(D_);
    if (lock.state() == rtl::FolderLock::State::HeldElsewhere) {
      const std::string text = "The destination folder " + Shown(D_) +
                               " is in use by another conversion (another copy of Vexa); nothing was "
                               "converted into it";
      log_.Log_Line("[Error] " + text);
      w_.Messages().Show(text, "Error", ui::MessageIcon::Error);
      return PassOutcome::DestinationInUse;
    }
    ctx_.K_GLOBAL_iOldPro = 0;
    // Each folder is listed once for the whole pass; the destination's size
    // follows the files as they are written.
    rtl::FolderCache folders;
    // What the destination held before: an "other file" found there was not
    // written by this pass and is kept as it is.
    names_.emplace(D_);
    folders.onFileChanged = [this](const std::string& path) {
      names_->Written(path);
      if (destinationSize_) destinationSize_->FileChanged(path);
    };
    folders.onFileTakenBack = [this](const std::string& path) { names_->TakenBack(path); };
    rtl::ScopeExit forgetSize([this] { destinationSize_.reset(); });
    WriteHeader();
    if (!linkedFolder.empty()) {
      log_.Log_Line("destination folder " + Shown(D_) + " is a link to " + Shown(linkedFolder) +
                    " : that folder was made and the conversion written into it");
      log_.Log_Line("");
    }
    clock_.Timer_Start();
    c_.SetVisible("ProgressBar1", true);
    c_.SetPosition("ProgressBar1", 0);
    c_.SetMaximum("ProgressBar1", engine::Count_Files(S_ + "*.*"));

    try {
      if (!Phases()) {
        // The copy error's box said why; the log still tells how far it got.
        log_.Log_Line("");
        log_.Log_Line("[Error] Conversion stopped : a file could not be copied");
        c_.SetVisible("ProgressBar1", false);
        try {
          SaveLog();
        } catch (const std::exception& e) {
          w_.Messages().Show(Shown(e.what()), "Error", ui::MessageIcon::Error);
        }
        return PassOutcome::CopyFailed;
      }
      EndProgress();
      WriteFooter();
      SaveLog();
      return PassOutcome::Complete;
    } catch (const std::exception& e) {
      Failed(e.what());
    } catch (...) {
      Failed("unknown error");
    }
    return PassOutcome::Failed;
  }

 private:
  void WriteHeader() {
    log_.Log_Line(kLogTitle);
    log_.Log_Line(kLogVersion);
    log_.Log_Line(std::string(121, '-'));
    log_.Log_Line("");
    log_.Log_Line("Converting...");
    log_.Log_Line("");
    if (c_.Checked("cbConvert_FireMonkey")) log_.Log_Line("CONVERSION MODE: VCL TO FIREMONKEY");
    if (c_.Checked("cbConvert_VCL2VCL")) log_.Log_Line("CONVERSION MODE: VCL TO VCL");
    if (CheckedTargetCode(c_)) log_.Log_Line("IDE OUTPUT: " + ctx_.K_VEXA_IDE_OUTPUT);
    if (c_.Checked("cbAbilReport_QR_To_FR")) log_.Log_Line("MODE REPORT ONLY: ACTIVE");
    if (ctx_.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION) log_.Log_Line("MODE CUSTOM CONVERSION ONLY: ACTIVE");
    log_.Log_Line(c_.Checked("cbCustomConversion_Attiva") ? "CUSTOM CONVERSION: ACTIVE"
                                                          : "CUSTOM CONVERSION: NOT ACTIVE");
    log_.Log_Line("");
    // What the batch file held that this pass did not take as written.
    for (const std::string& note : w_.passNotes) log_.Log_Line(note);
    if (!w_.passNotes.empty()) log_.Log_Line("");
  }

  void WriteFooter() {
    auto& classes = ctx_.slClassiUnique;
    if (!classes.empty()) {
      std::stable_sort(classes.begin(), classes.end(),
                       [](const std::string& a, const std::string& b) { return rtl::CompareIgnoreCase(a, b) < 0; });
      log_.Log_Line("");
      // One entry of the memo holding line breaks: it shows as several lines.
      const std::string entry = rtl::Trim("Unique Classes (Custom Conversion): \r\n" + rtl::Join(classes, "\r\n"));
      for (const std::string& line : rtl::SplitLines(entry)) log_.Log_Line(line);
    }
    if (ctx_.K_GLOBAL_iOldPro != 0) {
      log_.Log_Line("");
      log_.Log_Line("Total removed : " + std::to_string(ctx_.K_GLOBAL_iOldPro) + " old VCL properties");
    }
    log_.Log_Line("");
    log_.Log_Line("Operation Complete");
    log_.Log_Line("Time convertion project : " + clock_.Timer_Elapsed() + " seconds.");
  }

  void SaveLog() {
    log_.SaveToFile(D_ + std::string(kLogFile));
    c_.SetText("MemoFinalLog", rtl::Join(log_.lines(), "\r\n"));
  }

  // An exception ends the pass: the window must not stay half-way, and the
  // user needs the log up to the failure.
  void Failed(const std::string& what) {
    log_.Log_Line("");
    log_.Log_Line("[Error] Conversion stopped : " + Shown(what));
    c_.SetVisible("ProgressBar1", false);
    try {
      // The failing unit may have come before anything made the folder.
      rtl::ForceDirectories(D_);
      SaveLog();
    } catch (const std::exception&) {
      // The destination itself may be the trouble; the box below says so.
    }
    w_.Messages().Show(Shown(what), "Error", ui::MessageIcon::Error);
  }

  void Step() { c_.SetPosition("ProgressBar1", c_.State("ProgressBar1").position + 1); }

  void UpdateDestinationBar() {
    if (!destinationSize_) destinationSize_.emplace(D_);
    w_.SetChartBar(kChartFireMonkeyBar, destinationSize_->KB());
    w_.Pump().ProcessEvents();
  }

  void Phase(const char* status, const char* logLine) {
    s_.Status(status);
    log_.Log_Line(logLine);
  }

  // Phases 1 to 10; false when a copy failure ended the pass.
  bool Phases() {
    // clang-format off
    const std::pair<const char*, const char*> formPhases[] = {
        {"*.dfm", "DFM"}, {"*.xfm", "XFM"}, {"*.fmx", "FMX"}};
    for (const auto& [mask, kind] : formPhases) {
      Phase(("Check " + std::string(kind) + "..").c_str(), (std::string(kind) + " :").c_str());
      w_.PausaToWatch(1);
      // An inherited form comes after the form it inherits from.
      for (const std::string& entry : engine::ParentFormsFirst(Entries(S_, mask))) {
        Step();
        UpdateDestinationBar();
        if (rtl::FileExists(entry)) {
          convertFile_(S_ + rtl::ExtractFileName(entry), false);
          w_.Pump().ProcessEvents();
        }
      }
    }
    // clang-format on

    Phase("Check Pas Library..", "PAS LIBRARY :");
    w_.Pump().ProcessEvents();
    for (const std::string& entry : Entries(S_, "*.pas")) {
      if (!rtl::FileExists(entry)) continue;
      const std::string name = rtl::ExtractFileName(entry);
      bool hasForm = false;
      // The form beside the unit is found ignoring case ("Unit1.pas" with
      // "Unit1.DFM"), or the unit would be converted a second time, source
      // only, over its converted copy.
      for (const char* ext : {".dfm", ".fmx", ".xfm"})
        hasForm = hasForm || rtl::FindFileIgnoreCase(S_ + engine::StrTran_CASE_INSENS(name, ".pas", ext)).has_value();
      if (hasForm) continue;
      Step();
      UpdateDestinationBar();
      convertFile_(S_ + name, true);
      w_.Pump().ProcessEvents();
    }

    LibraryUnit_Phase(s_, D_);

    Phase("Check DPR..", "DPR :");
    w_.Pump().ProcessEvents();
    for (const std::string& entry : Entries(S_, "*.dpr")) {
      const std::string name = rtl::ExtractFileName(entry);
      // A ".dproj" file is no program (on Windows the mask finds it through
      // its short name); a program whose name only holds ".dproj"
      // ("Conv.dprojects.dpr") is one.
      if (!rtl::FileExists(entry) || rtl::EqualsIgnoreCase(rtl::ExtractFileExt(name), ".DPROJ")) continue;
      Step();
      UpdateDestinationBar();
      if (RefusedLinkOut(name)) continue;
      {
        // Every step on the project file edits it in memory: it is read
        // once and written once.
        rtl::DocumentSession documents;
        if (!Dpr_CopyAndEdit(s_, S_ + name, D_ + name)) return false;
        Dpr_ReportUnitsNotConverted(s_, S_ + name, D_ + name);
        const std::string& target = ctx_.K_VEXA_IDE_OUTPUT;
        if (ctx_.K_VEXA_IDE_OUTPUT_IOS_IPAD && (target == "XE4" || target == "XE5" || engine::Ide_IsXE6OrLater(target)))
          Create_MobileProject(s_, "D", D_ + name);
        Project_AddTemplateFile(s_, D_ + name);
        documents.Save();
      }
      w_.Pump().ProcessEvents();
    }

    Phase("Check CPP..", "CPP :");
    w_.Pump().ProcessEvents();
    for (const std::string& entry : Entries(S_, "*.cpp")) {
      if (!rtl::FileExists(entry)) continue;
      const std::string name = rtl::ExtractFileName(entry);
      UpdateDestinationBar();
      {
        // The unit's conversion and its FMX edits work on one copy in memory.
        rtl::DocumentSession documents;
        convertFile_(S_ + name, true);
        // The unit is written as ".cpp", whatever the case of its source's
        // extension ("MAIN.CPP" becomes "MAIN.cpp").
        Cpp_EditForFmx(s_, D_ + rtl::ChangeFileExt(name, ".cpp"));
        documents.Save();
      }
      w_.Pump().ProcessEvents();
    }

    // Headers travel with their units.
    Phase("Check H..", "H :");
    w_.Pump().ProcessEvents();

    Phase("Check cbproj..", "cbProj :");
    w_.Pump().ProcessEvents();
    for (const std::string& entry : Entries(S_, "*.cbproj")) {
      if (!rtl::FileExists(entry)) continue;
      const std::string name = rtl::ExtractFileName(entry);
      if (RefusedLinkOut(name)) continue;
      {
        rtl::DocumentSession documents;
        if (!Cbproj_CopyAndEdit(s_, S_ + name, D_ + name)) return false;
        const std::string& target = ctx_.K_VEXA_IDE_OUTPUT;
        if (ctx_.K_VEXA_IDE_OUTPUT_IOS_IPAD && engine::Ide_IsXE6OrLater(target))
          Create_MobileProject(s_, "C", D_ + name);
        documents.Save();
      }
      w_.Pump().ProcessEvents();
    }

    Phase("Check others..", "Others :");
    w_.Pump().ProcessEvents();
    RemoveOtherSpellings();
    return OtherFiles();
  }

  // Names are compared ignoring case, as on Windows, where the project is
  // opened: the destination holds one file of a name, the one this pass
  // wrote. A file of an earlier conversion under another spelling of it
  // ("TWO.PAS" beside the converted "TWO.pas") would stand in its place.
  // The log is saved last, under its own spelling.
  void RemoveOtherSpellings() { names_->RemoveOtherSpellings({D_ + std::string(kLogFile)}, log_); }

  // A project file that is a link out of the project would carry a file from
  // elsewhere into the output, as a form or a unit would: it is neither read
  // nor copied, and the user is told.
  bool RefusedLinkOut(const std::string& name) {
    if (!rtl::LinksOutside(S_ + name, S_)) return false;
    const std::string text =
        "skip link leaving the source folder : " + Shown(S_ + name) + " (neither converted nor copied)";
    log_.Log_LineIndented(text);
    w_.Messages().Show(text, "Error", ui::MessageIcon::Error);
    return true;
  }

  bool OtherFiles() {
    const bool customOnly = ctx_.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION;
    for (const std::string& entry : Entries(S_, "*.*")) {
      const std::string name = rtl::ExtractFileName(entry);
      const std::string ext = rtl::UpperAscii(rtl::ExtractFileExt(name));
      auto is = [&](std::string_view e) { return rtl::EqualsIgnoreCase(ext, e); };
      if (is(".~DSK") || is(".DSK") || is(".DFM") || is(".DCU") || is(".LOCAL") || is(".IDENTCACHE")) continue;
      if (!customOnly && is(".DPROJ")) continue;
      if (is(".STAT") || is(".2007")) continue;
      if (ctx_.K_VEXA_IDE_OUTPUT_FMX && is(".XFM")) continue;
      const std::string source = S_ + name;
      const std::string target = D_ + name;
      // The destination's log is this pass's own; a log the source holds (a
      // folder that once received a conversion) would stand beside it.
      if (rtl::EqualsIgnoreCase(name, kLogFile)) {
        log_.Log_Line("skip the conversion log of the source : " + Shown(source) + " (the destination gets this " +
                      "conversion's own " + std::string(kLogFile) + ")");
        continue;
      }
      if (customOnly && is(".DPROJ") && rtl::FileExists(source) && RefusedLinkOut(name)) continue;
      // In custom-only mode a Delphi project gets the Custom Conversion
      // items: its copy takes them in memory and is written once.
      std::optional<rtl::DocumentSession> documents;
      if (customOnly && is(".DPROJ")) documents.emplace();
      // An existing target is never overwritten: the earlier phases wrote it,
      // or it was there before the pass, which the log says: it may be stale.
      // Names are compared ignoring case ("TWO.PAS" is the converted
      // "TWO.pas").
      if (names_->WrittenIgnoringCase(target)) {
        // Written or converted by an earlier phase.
      } else if (const auto earlier = names_->Earlier(target)) {
        log_.Log_Line(KeptExistingLine(*earlier));
      } else if (!rtl::EntryExists(target)) {
        // Only plain files travel: a link could carry a file from outside
        // the project into the output, and reading a pipe would hang.
        if (!IsRegularFile(source)) {
          log_.Log_Line("skip not a regular file : " + Shown(source));
          w_.Pump().ProcessEvents();
          continue;
        }
        log_.Log_Line("copy extra file : " + Shown(target));
        std::string why;
        if (documents ? !documents->OpenCopy(target, source, &why) : !rtl::CopyFileOverwrite(source, target, &why)) {
          w_.Messages().Show(
              "[Other file] Copy error " + Shown(source) + " to " + Shown(target) + " (" + Shown(why) + ")", "Error",
              ui::MessageIcon::Error);
          return false;
        }
      }
      if (documents) {
        Dproj_AddCustomItems(s_, target);
        documents->Save();
      }
      w_.Pump().ProcessEvents();
    }
    return true;
  }

  void EndProgress() {
    c_.SetVisible("ProgressBar1", false);
    w_.SetChartBar(kChartFireMonkeyBar, Folder_SizeKB(D_ + "*.*"));
    w_.Pump().ProcessEvents();
  }

  TfrmVexaMain& w_;
  engine::EngineServices& s_;
  ui::OptionControls& c_;
  engine::ConversionContext& ctx_;
  engine::ConversionLog& log_;
  const ConvertFileFn& convertFile_;
  const std::string S_;
  const std::string D_;
  engine::RunClock clock_;
  std::optional<FolderSizeTracker> destinationSize_;
  std::optional<DestinationNames> names_;
};

}  // namespace

PassOutcome Convert_ProjectFolder(TfrmVexaMain& window, const std::string& sourceFolder,
                                  const ConvertFileFn& convertFile) {
  return FolderPass(window, sourceFolder, convertFile).Run();
}

}  // namespace vexa::app
