// The conversion of one unit: language, destination names, copies, and every form and source step in order.
#include "vexa/engine/unit_converter.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "vexa/engine/class_renames.h"
#include "vexa/engine/delphi_unit.h"
#include "vexa/engine/form_family.h"
#include "vexa/engine/form_files.h"
#include "vexa/engine/templates.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/unit_code.h"
#include "vexa/rtl/documents.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

namespace {

// A path or name as messages and the log quote it.
std::string Shown(const std::string& path) { return rtl::PrintableName(path); }

}  // namespace

using rtl::ChangeFileExt;
using rtl::ExtractFileExt;
using rtl::ExtractFileName;
using rtl::ExtractFilePath;
using rtl::UpperAscii;

namespace {

struct UnitLanguage {
  std::string language;    // "D", "C" or empty
  std::string extension;   // ".pas", ".h", ".cpp" or empty
  std::string sourceUnit;  // the unit file found beside the input (its real name)
};

UnitLanguage DecideLanguage(const std::string& input, bool sourceOnly) {
  const std::string ext = UpperAscii(ExtractFileExt(input));
  // A lone unit is what its own extension says; a header of the same name
  // beside it does not make a Delphi unit C++.
  if (sourceOnly && ext == ".PAS") return {"D", ".pas", input};
  if (sourceOnly && ext == ".CPP") return {"C", ".cpp", input};
  UnitLanguage r;
  if (auto pas = rtl::FindFileIgnoreCase(ChangeFileExt(input, ".pas"))) r = {"D", ".pas", *pas};
  if (auto h = rtl::FindFileIgnoreCase(ChangeFileExt(input, ".h"))) r = {"C", ".h", *h};
  if (r.language.empty() && ext == ".CPP") r = {"C", ".cpp", input};
  return r;
}

// The unit's code declares a data module's class; the same text in a
// comment or a string does not make one.
bool IsDataModule(const std::string& sourceUnit, const std::string& extension) {
  const auto lines = rtl::ReadLines(sourceUnit);
  if (!lines) return false;
  // A Delphi class header is read as tokens, wherever its line breaks fall.
  if (extension == ".pas") {
    const bool named = std::any_of(lines->begin(), lines->end(), [](const std::string& line) {
      return rtl::FindUpper(line, "TDATAMODULE") != std::string::npos ||
             rtl::FindUpper(line, "TDSSERVERMODULE") != std::string::npos;
    });
    return named && DelphiUnitText(*lines).FirstClassDerivedFrom({"TDataModule", "TDSServerModule"}) != nullptr;
  }
  // C++ declares the class in its header.
  const bool header = extension == ".h";
  UnitCodeLines code;
  for (const std::string& unitLine : *lines) {
    const std::string line = code.Next(unitLine);
    if (rtl::Contains(line, "= class(TDataModule)") || rtl::Contains(line, "= class(TDSServerModule)")) return true;
    if (header && (rtl::Contains(line, " : public TDataModule") || rtl::Contains(line, " : public TDSServerModule")))
      return true;
  }
  return false;
}

}  // namespace

void UnitConverter::Breadcrumb(const std::string& value) {
  // A settings value holds no line break: a name's is escaped.
  Ini_Write(s_.messages, s_.SettingsFile(), "Debug", "LastOperation", rtl::PrintableName(value));
  if (s_.onBreadcrumb) s_.onBreadcrumb(value);
}

void UnitConverter::ConvertFile(const std::string& input, bool sourceOnly) {
  // The form and the unit are edited in memory and written once: at the end,
  // or when the caller that keeps them open for further edits saves.
  rtl::StepSession documents;
  ConvertUnit(input, sourceOnly, documents.Session());
  documents.Save();
}

void UnitConverter::ConvertUnit(const std::string& input, bool sourceOnly, rtl::DocumentSession& documents) {
  ConversionContext& ctx = s_.context;
  ui::OptionControls& opt = s_.options;

  // Entry.
  ++ctx.iNumFileElaborati;
  if (opt.Checked("cbOnlyCustomConv")) ctx.K_VEXA_IDE_OUTPUT_VCL = opt.Checked("cbOnlyCustomConv_3Party_anche");
  const bool vcl = ctx.K_VEXA_IDE_OUTPUT_VCL;
  const bool fmx = ctx.K_VEXA_IDE_OUTPUT_FMX;
  const bool customOnly = ctx.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION;
  const bool fmxInput = UpperAscii(ExtractFileExt(input)) == ".FMX";

  // Language.
  const UnitLanguage lang = DecideLanguage(input, sourceOnly);
  const std::string& language = lang.language;
  if (language.empty()) {
    // The form is there: the missing file is its unit.
    std::string text = "ERROR FILE SOURCE NOT FOUND : " + Shown(ChangeFileExt(input, ".pas")) + " (nor " +
                       Shown(ExtractFileName(ChangeFileExt(input, ".h"))) + ") for the form " + Shown(input);
    s_.log.Log_LineIndented(text);
    s_.messages.Show(text, "Error", ui::MessageIcon::Error);
  }

  // Destination names.
  const bool reportMode = opt.Checked("cbAbilReport_QR_To_FR");
  const std::string base = Add_Backslash(rtl::NormalizePath(opt.Text("ediDestDir"))) + ExtractFileName(input);
  std::string sourceUnit, form, unit, display;
  if (sourceOnly && UpperAscii(ExtractFileExt(input)) == ".CPP") {
    sourceUnit = input;
    form = (customOnly || reportMode) ? base : ChangeFileExt(base, ".fmx");
    unit = ChangeFileExt(form, ".cpp");
    display = unit;
  } else {
    sourceUnit = language.empty() ? ChangeFileExt(input, "") : lang.sourceUnit;
    form = (vcl || customOnly || reportMode) ? base : ChangeFileExt(base, ".fmx");
    // Without a unit file there is no unit to write: the unit steps get no path.
    unit = language.empty() ? std::string() : ChangeFileExt(form, lang.extension);
    display = form;
  }
  const std::string name = ExtractFileName(display);

  if (std::string why; !rtl::ForceDirectories(ExtractFilePath(form), &why)) {
    s_.messages.Show("Cannot create the destination folder " + Shown(ExtractFilePath(form)) + " (" + Shown(why) + ")",
                     "error", ui::MessageIcon::Error);
    return;
  }
  s_.Status("Creating : " + name);

  // Grid class: the last checked radio wins.
  std::string gridClass = "TStringGrid";
  const std::pair<const char*, const char*> grids[] = {{"rbConv_Grid_TGrid", "TGrid"},
                                                       {"rbConv_Grid_TStringGrid", "TStringGrid"},
                                                       {"rbConv_Grid_TTMSFMXGrid", "TTMSFMXGrid"},
                                                       {"rbConv_Grid_TTMSFMXLiveGrid", "TTMSFMXLiveGrid"},
                                                       {"rbConv_Grid_IP_WWWDATAGRID", "TwwDataGrid"}};
  for (const auto& [radio, cls] : grids)
    if (opt.Checked(radio)) gridClass = cls;

  s_.log.Log_Line("Converting : " + Shown(input));
  opt.SetCaption("lblFile", input);

  // A form or unit that is a link out of the project would carry a file from
  // elsewhere into the output: it is neither converted nor copied, which the
  // user must know as much as a missing unit.
  for (const std::string& file : {input, sourceUnit}) {
    if (!file.empty() && rtl::LinksOutside(file, ExtractFilePath(input))) {
      const std::string text = "skip link leaving the source folder : " + Shown(file) + " (" +
                               (file == input ? std::string("neither converted nor copied")
                                              : "the unit of " + Shown(input) + ": neither converted nor copied") +
                               ")";
      s_.log.Log_LineIndented(text);
      s_.messages.Show(text, "Error", ui::MessageIcon::Error);
      return;
    }
  }

  bool dataModule = false;
  bool toCustomTables = false;            // custom-only units with VCL output off
  std::optional<FormFamilyScope> family;  // what an inherited form's ancestors hold
  if (sourceOnly) {
    // Copied into the document: the copy is written once, at the end.
    if (std::string why; !documents.OpenCopy(unit, sourceUnit, &why)) {
      s_.messages.Show(
          "[Source only] Copy error file " + Shown(sourceUnit) + " in " + Shown(unit) + " (" + Shown(why) + ")",
          "error", ui::MessageIcon::Error);
      return;
    }
    if (auto problem = TextFileProblem(unit)) {
      ReportUnreadable("Unit file cannot be converted : " + Shown(sourceUnit), *problem);
      return;
    }
    documents.Open(unit);
  } else {
    dataModule = IsDataModule(sourceUnit, lang.extension);
    std::string why;
    if (!documents.OpenCopy(form, input, &why)) {
      s_.messages.Show("Copy error file " + Shown(input) + " in " + Shown(form) + " (" + Shown(why) + ")", "error",
                       ui::MessageIcon::Error);
      return;
    }
    if (rtl::FileExists(sourceUnit) && !unit.empty() && !documents.OpenCopy(unit, sourceUnit, &why)) {
      s_.messages.Show("Copy error file " + Shown(sourceUnit) + " in " + Shown(unit) + " (" + Shown(why) + ")", "error",
                       ui::MessageIcon::Error);
      return;
    }
    documents.Open(form);
    documents.Open(unit);
    const StreamedForm streamed = steps_.Convert_BinaryDfm(form, input);
    if (streamed == StreamedForm::Converted) {
      s_.pump.ProcessEvents();
      s_.log.Log_Line("Binary DFM found : " + Shown(form));
    }
    if (streamed == StreamedForm::Failed) {
      KeepUnconverted(input, form, documents);
      return;
    }
    if (auto problem = FormTextProblem(form)) {
      ReportUnreadable("Form file cannot be read : " + Shown(input), *problem);
      KeepUnconverted(input, form, documents);
      return;
    }
    if (auto problem = unit.empty() ? std::nullopt : TextFileProblem(unit)) {
      ReportUnreadable("Unit file cannot be converted : " + Shown(sourceUnit), *problem);
      KeepUnconverted(input, form, documents);
      return;
    }
    family.emplace(form, std::make_shared<const FormFamily>(ResolveFormFamily(input, ExtractFilePath(form))));
    if (!dataModule) steps_.FM_WriteClassAnalysis(form, form + "_Vexa_Class_Analizer_Before.csv");
    if (customOnly && !vcl) {
      toCustomTables = true;
    } else {
      if (reportMode) {
        s_.Status("Report [QR_TO_FR] : " + name);
        documents.Save();  // the report step reads the form from the disk
        steps_.Report_QR_To_FR(form, ExtractFilePath(form) + "Vexa_Report_QR_To_FR/", ExtractFilePath(input));
        return;
      }
      if (!vcl && fmx && !fmxInput) steps_.NotSupportedScan(form, unit);
      if (customOnly) CopyTemplateUnit(form);
    }
  }

  // Source steps.
  steps_.UpdateUserSource(unit);
  if (language == "D") steps_.UpdateUses_Delphi(unit, dataModule, fmxInput);
  if (language == "C" && UpperAscii(ExtractFileExt(unit)) == ".H")
    steps_.UpdateIncludes_Cpp(unit, dataModule, fmxInput);
  if (language == "D" && opt.Checked("cbComment_Remark")) steps_.Src_CommentRoutines(unit);
  s_.pump.ProcessEvents();

  if (!sourceOnly) {
    if (!toCustomTables) {
      // Form steps.
      if ((vcl || fmx) && !fmxInput) {
        Breadcrumb("Convert File : " + form);
        if (opt.Checked("cbConvert_TImage") && !vcl) {
          Breadcrumb("[IMAGE START] Convert File : " + form);
          s_.Status("Image converting : " + name);
          opt.SetVisible("lblInfoImage", true);
          steps_.FM_ReplaceClass(form, ": TfcImageForm", ": TImage");
          steps_.Src_RenameClass(unit, "TfcImageForm", "TImage");
          steps_.FM_ConvertButtonImage(form, "TImageList", false);
          steps_.FM_ConvertButtonImage(form, "TImage", false);
          if (opt.Checked("cbUseVexaPackComponents") || opt.Checked("cbActiveTImageDentroButton")) {
            const bool child = opt.Checked("cbActiveTImageDentroButton");
            steps_.FM_ConvertButtonImage(form, "TBitBtn", child);
            steps_.FM_ConvertButtonImage(form, "TSpeedButton", child);
            if (opt.Checked("cbAdd_PNG_Button")) steps_.FM_ConvertButtonImage(form, "TPngBitBtn", child);
            if (opt.Checked("cbAdd_TMS")) {
              steps_.FM_ConvertButtonImage(form, "TAdvGlowButton", child);
              steps_.FM_ConvertButtonImage(form, "TAdvSmoothButton", child);
            }
          }
          s_.pump.ProcessEvents();
          Breadcrumb("[IMAGE END] Convert File : " + form);
        }
        s_.Status("Updating .Text : " + name);
        steps_.FM_RemoveListProperty(form, "DesignSize = (");
        if (!Ide_IsDX10OrLater(ctx.K_VEXA_IDE_OUTPUT)) steps_.FM_RemoveMultilineHint(form);
        steps_.FM_RemoveHintsStrings(form);
        if (opt.Checked("cbLiveBindings") && !vcl) steps_.CreateLiveBindings(form, unit, language, dataModule);
        if (!vcl) {
          steps_.PropertyRenames(form, unit);
          s_.Status("Updating Position : " + name);
          steps_.FM_UpdatePositions(form);
        }
        s_.Status("Updating Class : " + name);
        steps_.ClassMapStage(1, form, unit, gridClass);
        s_.Status("Updating Class declaration : " + name);
        steps_.ClassMapStage(2, form, unit, gridClass);
        s_.Status("Updating third party : " + name);
        steps_.ClassMapStage(3, form, unit, gridClass);
        if (!vcl) {
          const LabelNames labels = steps_.FM_ConvertLabeledEdit(form);
          if (language == "D") steps_.ConvertLabeledEdit_Delphi(unit, labels);
          if (language == "C") steps_.ConvertLabeledEdit_Cpp(unit, labels);
        }
      }
      Breadcrumb("[BEGIN CLEAR] Convert File : " + form);

      if (!vcl && (!fmx || fmxInput)) {
        // Nothing of the output steps applies to such a unit.
        if (!dataModule) steps_.FM_WriteClassAnalysis(form, form + "_Vexa_Class_Analizer_After.csv");
        s_.log.Log_LineIndented("");
        return;
      }

      // Output steps.
      const std::string& target = ctx.K_VEXA_IDE_OUTPUT;
      if (!dataModule && target != "XE2" && target != "XE3" && ctx.K_VEXA_IDE_OUTPUT_IOS_IPAD && !vcl) {
        s_.Status("Updating Mobile Style : " + name);
        if (!ctx.K_VEXA_IDE_OUTPUT_IOS_STYLE_TBUTTON.empty())
          steps_.FM_AddPropertyLine(form, "TButton", "StyleLookup = '" + ctx.K_VEXA_IDE_OUTPUT_IOS_STYLE_TBUTTON + "'");
        if (!opt.Checked("cbStyle_IPAD_ColoriOriginaliApple")) {
          steps_.FM_AddPropertyLine(form, "TTabControl", "StyleLookup = 'tabcontrolstyle'");
          steps_.FM_AddPropertyLine(form, "TTabItem", "StyleLookup = 'tabitemstyle'");
        }
      }
      if (!vcl && opt.Checked("cbStyleBook") && !dataModule) steps_.CreateStyleBook(form, unit, language);
      if (!vcl && fmx) {
        s_.Status("Clearing : " + name);
        steps_.FM_ClearOldProperties(form, dataModule);
      }
      if (fmx) steps_.ObjectRemovals(form, unit);
      Breadcrumb("[BEGIN CUSTOM] Convert File : " + form);
    }

    if (opt.Checked("cbCustomConversion_Attiva")) CustomRuleTables(form, unit, dataModule, name);

    if (customOnly) {
      if (!dataModule) steps_.FM_WriteClassAnalysis(form, form + "_Vexa_Class_Analizer_After.csv");
      return;
    }

    // Remaining form steps. The VCL-only values go once the user's rules
    // have given their classes too.
    if (!vcl && fmx) steps_.FM_RemoveVclLeftovers(form);
    steps_.UnitOnlyRenames(form, unit);
    if (!dataModule) {
      if (ctx.K_VEXA_IDE_OUTPUT_DPF_IOS) steps_.NativeTargetMap(NativeTarget::DpfIos, form, unit);
      if (ctx.K_VEXA_IDE_OUTPUT_DPF_ANDROID) steps_.NativeTargetMap(NativeTarget::DpfAndroid, form, unit);
      if (ctx.K_VEXA_IDE_OUTPUT_iCL_IOS) steps_.NativeTargetMap(NativeTarget::IclIos, form, unit);
      if (ctx.K_VEXA_IDE_OUTPUT_mCL_MAC) steps_.NativeTargetMap(NativeTarget::MclMac, form, unit);
    }
    if (!dataModule && fmx && UpperAscii(ExtractFileExt(form)) == ".FMX") {
      File_CutValue(form, "Align = al", 2);
      File_CutValue(form, "Position = po", 2);
    }
  }

  // Source update.
  s_.Status("Source update : " + name);
  s_.pump.ProcessEvents();
  Breadcrumb("[BEGIN SOURCE] Convert File : " + form);
  s_.pump.ProcessEvents();

  // FireMonkey rewrites only for FireMonkey output: a VCL-output, report or
  // custom-only pass keeps its sources VCL.
  if (fmx && !vcl) {
    if (dataModule) {
      File_ReplaceText(unit, "{$R *.XFM}", "{$R *.DFM}");
    } else {
      File_ReplaceText(unit, "{$R *.DFM}", "{$R *.FMX}");
      File_ReplaceText(unit, "{$R *.XFM}", "{$R *.FMX}");
    }
    const bool cppHeader = language == "C" && UpperAscii(ExtractFileExt(unit)) == ".H";
    if (opt.Checked("cbUpdateSourceCode") && !cppHeader) {
      steps_.Src_UpdateSourceFile(language, unit);
      static const char* const kDelphi[] = {"Action := caFree;", "Action:= caFree;", "Action :=caFree;",
                                            "Action:=caFree;"};
      static const char* const kCpp[] = {"Action = caFree;", "Action= caFree;", "Action =caFree;", "Action=caFree;"};
      if (language == "D" || language == "C")
        for (const char* line : language == "D" ? kDelphi : kCpp)
          File_ReplaceLine(unit, line, ctx.K_GLOBAL_REM_VEXA + line);
    }
  }

  // A data module keeps its VCL form file: only the extension changes back.
  // The ".fmx" copy never reaches the disk, so a file of that name already
  // in the destination stays as it is.
  if (dataModule && ExtractFileExt(form) == ".fmx") documents.Move(form, ChangeFileExt(form, ".dfm"));
  s_.Status("");

  if (!sourceOnly && !dataModule) steps_.FM_WriteClassAnalysis(form, form + "_Vexa_Class_Analizer_After.csv");
  s_.log.Log_LineIndented("");
}

void UnitConverter::ReportUnreadable(const std::string& what, const std::string& cause) {
  const std::string message = what + " (" + cause + ")";
  s_.log.Log_LineIndented(message);
  s_.messages.Show(message, "Error", ui::MessageIcon::Error);
}

void UnitConverter::KeepUnconverted(const std::string& input, const std::string& form,
                                    rtl::DocumentSession& documents) {
  // The form goes to the destination as it stands, under its own name, and
  // its unit keeps the untouched copy: nothing half converted is left, and
  // a file that had the converted form's name stays as it was.
  const std::string kept = ExtractFilePath(form) + ExtractFileName(input);
  if (kept != form) {
    documents.TakeBack(form);
    if (std::string why; !rtl::CopyFileOverwrite(input, kept, &why))
      s_.messages.Show("Copy error file " + Shown(input) + " in " + Shown(kept) + " (" + Shown(why) + ")", "error",
                       ui::MessageIcon::Error);
  }
  s_.log.Log_LineIndented("Form left as it was : " + Shown(kept));
  s_.log.Log_LineIndented("");
}

void UnitConverter::CopyTemplateUnit(const std::string& form) {
  const std::string name = s_.options.Text("ediAddFiles_Unit");
  if (name.empty()) return;
  if (!IsPlainFileName(name)) {
    s_.log.Log_LineIndented("Template unit file ignored (not a plain file name) : " + Shown(name));
    return;
  }
  if (auto file = Template_FindFile(s_, name)) {
    // It takes the place of the unit of that extension, whatever its case.
    std::string target = ChangeFileExt(form, ExtractFileExt(name));
    rtl::CopyFileOverwrite(*file, rtl::FindFileIgnoreCase(target).value_or(target));
  }
}

void UnitConverter::CustomRuleTables(const std::string& form, const std::string& unit, bool dataModule,
                                     const std::string& displayName) {
  s_.rules.WalkCustomProperties([&](const CustomPropertyRow& row) {
    if (!row.active || row.vclComponent.empty() || row.vclProperty.empty()) return;
    const bool isForm = UpperAscii(row.vclComponent) == "TFORM";
    if (!row.fmxProperty.empty()) {
      if (isForm) steps_.FM_RenameFormProperty(form, row.vclProperty, row.fmxProperty);
      steps_.FM_RenameProperty(form, row.vclComponent, row.vclProperty, row.fmxProperty);
    } else if (!isForm) {
      steps_.FM_RemoveProperties(form, row.vclComponent, {row.vclProperty});
    } else {
      steps_.FM_RemoveFormProperty(form, row.vclProperty, dataModule);
    }
  });
  s_.Status("Custom component : " + displayName);
  const ConversionContext& ctx = s_.context;
  const bool fmxPositions =
      ctx.K_VEXA_IDE_OUTPUT_FMX && !ctx.K_VEXA_IDE_OUTPUT_VCL && !ctx.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION;
  s_.rules.WalkCustomComponents([&](const CustomComponentRow& row) {
    if (!row.active || row.vclComponent.empty() || row.fmxComponent.empty()) return;
    auto& classes = s_.context.slClassiUnique;
    if (!rtl::ContainsIgnoreCase(classes, row.fmxComponent)) classes.push_back(row.fmxComponent);
    // With FireMonkey output the class's controls get a position in any
    // case, as the built-in classes' do; a row the user marked visual
    // converts every object of the class.
    if (row.visual)
      steps_.FM_ConvertPosition(form, row.vclComponent);
    else if (fmxPositions && UpperAscii(row.vclComponent) != "TFORM")
      steps_.FM_ConvertControlPosition(form, row.vclComponent);
    steps_.FM_ReplaceClass(form, ": " + row.vclComponent, ": " + row.fmxComponent);
    if (UpperAscii(row.vclComponent) != "TFORM") {
      steps_.Src_RenameClass(unit, row.vclComponent, row.fmxComponent);
    } else {
      Src_RenameParentClass(unit, row.vclComponent, row.fmxComponent);
    }
  });
}

}  // namespace vexa::engine
