// The unit converter: the route of each kind of unit, names, unreadable and streamed forms, copies and templates.
#include "vexa/engine/unit_converter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "vexa/engine/testing/fake_services.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/streamed_form_writer.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::engine {
namespace {

using vexa::testing::Exists;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// Records every step the converter calls, in one ordered trace with the
// status texts, breadcrumbs, log lines and message boxes.
class RecordingSteps : public PipelineSteps {
 public:
  RecordingSteps(EngineServices& s, std::function<void(const std::string&)> record, bool binaryForm)
      : PipelineSteps(s), record_(std::move(record)), binaryForm_(binaryForm) {}

  void NotSupportedScan(const std::string& f, const std::string& u) override { Add("NotSupportedScan", {f, u}); }
  void PropertyRenames(const std::string& f, const std::string& u) override { Add("PropertyRenames", {f, u}); }
  void ClassMapStage(int n, const std::string& f, const std::string& u, const std::string& g) override {
    Add("ClassMapStage", {std::to_string(n), f, u, g});
  }
  void ObjectRemovals(const std::string& f, const std::string& u) override { Add("ObjectRemovals", {f, u}); }
  void UnitOnlyRenames(const std::string& f, const std::string& u) override { Add("UnitOnlyRenames", {f, u}); }
  void NativeTargetMap(NativeTarget t, const std::string& f, const std::string& u) override {
    Add("NativeTargetMap", {std::to_string(static_cast<int>(t)), f, u});
  }
  void UpdateUserSource(const std::string& u) override { Add("UpdateUserSource", {u}); }
  void UpdateUses_Delphi(const std::string& u, bool dm, bool fi) override {
    Add("UpdateUses_Delphi", {u, B(dm), B(fi)});
  }
  void UpdateIncludes_Cpp(const std::string& u, bool dm, bool fi) override {
    Add("UpdateIncludes_Cpp", {u, B(dm), B(fi)});
  }
  void Src_UpdateSourceFile(const std::string& l, const std::string& u) override {
    Add("Src_UpdateSourceFile", {l, u});
  }
  void Src_RenameClass(const std::string& u, const std::string& a, const std::string& b) override {
    Add("Src_RenameClass", {u, a, b});
  }
  void Src_CommentRoutines(const std::string& u) override { Add("Src_CommentRoutines", {u}); }
  void CreateLiveBindings(const std::string& f, const std::string& u, const std::string& l, bool dm) override {
    Add("CreateLiveBindings", {f, u, l, B(dm)});
  }
  void CreateStyleBook(const std::string& f, const std::string& u, const std::string& l) override {
    Add("CreateStyleBook", {f, u, l});
  }
  void FM_ReplaceClass(const std::string& f, const std::string& a, const std::string& b) override {
    Add("FM_ReplaceClass", {f, a, b});
  }
  void FM_RenameProperty(const std::string& f, const std::string& c, const std::string& a,
                         const std::string& b) override {
    Add("FM_RenameProperty", {f, c, a, b});
  }
  void FM_RenameFormProperty(const std::string& f, const std::string& a, const std::string& b) override {
    Add("FM_RenameFormProperty", {f, a, b});
  }
  void FM_AddPropertyLine(const std::string& f, const std::string& c, const std::string& l) override {
    Add("FM_AddPropertyLine", {f, c, l});
  }
  void FM_ConvertPosition(const std::string& f, const std::string& c) override { Add("FM_ConvertPosition", {f, c}); }
  void FM_ConvertControlPosition(const std::string& f, const std::string& c) override {
    Add("FM_ConvertControlPosition", {f, c});
  }
  void FM_RemoveListProperty(const std::string& f, const std::string& p) override {
    Add("FM_RemoveListProperty", {f, p});
  }
  void FM_RemoveMultilineHint(const std::string& f) override { Add("FM_RemoveMultilineHint", {f}); }
  void FM_RemoveHintsStrings(const std::string& f) override { Add("FM_RemoveHintsStrings", {f}); }
  LabelNames FM_ConvertLabeledEdit(const std::string& f) override {
    Add("FM_ConvertLabeledEdit", {f});
    return {};
  }
  void ConvertLabeledEdit_Delphi(const std::string& u, const LabelNames&) override {
    Add("ConvertLabeledEdit_Delphi", {u});
  }
  void ConvertLabeledEdit_Cpp(const std::string& u, const LabelNames&) override { Add("ConvertLabeledEdit_Cpp", {u}); }
  void FM_UpdatePositions(const std::string& f) override { Add("FM_UpdatePositions", {f}); }
  void FM_ClearOldProperties(const std::string& f, bool dm) override { Add("FM_ClearOldProperties", {f, B(dm)}); }
  void FM_RemoveVclLeftovers(const std::string& f) override { Add("FM_RemoveVclLeftovers", {f}); }
  void FM_RemoveProperties(const std::string& f, const std::string& c, const std::vector<std::string>& p) override {
    Add("FM_RemoveProperties", {f, c, vexa::rtl::Join(p, "|")});
  }
  void FM_RemoveFormProperty(const std::string& f, const std::string& p, bool dm) override {
    Add("FM_RemoveFormProperty", {f, p, B(dm)});
  }
  void FM_WriteClassAnalysis(const std::string& f, const std::string& csv) override {
    Add("FM_WriteClassAnalysis", {f, csv});
  }
  // A streamed form that converts, or else the engine's own step.
  StreamedForm Convert_BinaryDfm(const std::string& f, const std::string& source) override {
    Add("Convert_BinaryDfm", {f});
    return binaryForm_ ? StreamedForm::Converted : PipelineSteps::Convert_BinaryDfm(f, source);
  }
  void FM_ConvertButtonImage(const std::string& f, const std::string& c, bool child) override {
    Add("FM_ConvertButtonImage", {f, c, B(child)});
  }
  void Report_QR_To_FR(const std::string& f, const std::string& folder, const std::string& project) override {
    Add("Report_QR_To_FR", {f, folder, project});
  }

 private:
  static std::string B(bool b) { return b ? "true" : "false"; }
  void Add(const std::string& name, const std::vector<std::string>& args) {
    record_(name + "(" + vexa::rtl::Join(args, ", ") + ")");
  }
  std::function<void(const std::string&)> record_;
  bool binaryForm_;
};

// A converter with its services, working from `src/` into `dst/` of a
// temporary folder. Every event goes into one ordered trace.
class Harness : public fakes::FakeServices {
 public:
  explicit Harness(bool binaryForm = false)
      : steps(
            services, [this](const std::string& e) { Record(e); }, binaryForm),
        converter(services, steps) {
    services.userDataFolder = dir / "user/";
    services.programFolder = dir / "program/";
    ui::AddEngineControls(options);
    options.SetText("ediDestDir", dir / "dst");
    context.K_VEXA_IDE_OUTPUT = "DX103";
    context.K_VEXA_IDE_OUTPUT_FMX = true;
    std::filesystem::create_directories(dir / "user");
    options.AddListener([this](const std::string& name, ui::ControlChange change) {
      if (name == "lblInfoImage" && change == ui::ControlChange::Caption)
        Record("status: " + options.Caption("lblInfoImage"));
    });
    services.onBreadcrumb = [this](const std::string& v) { Record("crumb: " + v); };
  }

  void Convert(const std::string& input, bool sourceOnly) {
    converter.ConvertFile(dir / input, sourceOnly);
    Flush();
  }

  // The trace with the temporary folder written as "~/".
  std::vector<std::string> Trace() const {
    std::vector<std::string> out;
    for (const auto& e : raw) out.push_back(StrTran(e, dir.path(), "~/"));
    return out;
  }

  std::string Print() const {
    std::ostringstream os;
    for (const auto& e : Trace()) os << "      \"" << e << "\",\n";
    return os.str();
  }

  TempDir dir;
  std::vector<std::string> raw;
  RecordingSteps steps;
  UnitConverter converter;

 private:
  // Log lines and boxes have no event of their own: take them in before the
  // next event.
  void Flush() {
    for (; logged_ < log.lines().size(); ++logged_) raw.push_back("log: " + log.lines()[logged_]);
    for (; boxes_ < messages.shown.size(); ++boxes_)
      raw.push_back("box " + messages.shown[boxes_].caption + ": " + messages.shown[boxes_].text);
  }
  void Record(const std::string& event) {
    Flush();
    raw.push_back(event);
  }
  std::size_t logged_ = 0, boxes_ = 0;
};

const char* kPas = "unit Main;\ninterface\ntype\n  TForm1 = class(TForm)\n  end;\nimplementation\n{$R *.dfm}\nend.\n";
const char* kDfm = "object Form1: TForm1\n  Caption = 'Main'\nend\n";
const char* kDataPas =
    "unit Data;\ninterface\ntype\n  TDM = class(TDataModule)\n  end;\nimplementation\n{$R *.XFM}\nend.\n";
const char* kDataH = "class TDM : public TDataModule\n{\n};\n";

struct RouteCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* input;
  bool sourceOnly;
  std::function<void(Harness&)> setup;
  std::vector<std::string> expected;
};

// Options a usual FireMonkey pass has on.
void Usual(Harness& h) {
  for (const char* box : {"cbLiveBindings", "cbStyleBook", "cbUpdateSourceCode", "cbCustomConversion_Attiva"})
    h.options.SetChecked(box, true);
}

std::vector<RouteCase> RouteCases() {
  return {
      {"delphi form, FMX output",
       {{"src/Main.dfm", kDfm}, {"src/Main.pas", kPas}},
       "src/Main.dfm",
       false,
       Usual,
       {
           "status: Creating : Main.fmx",
           "log: Converting : ~/src/Main.dfm",
           "Convert_BinaryDfm(~/dst/Main.fmx)",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_Before.csv)",
           "NotSupportedScan(~/dst/Main.fmx, ~/dst/Main.pas)",
           "UpdateUserSource(~/dst/Main.pas)",
           "UpdateUses_Delphi(~/dst/Main.pas, false, false)",
           "crumb: Convert File : ~/dst/Main.fmx",
           "status: Updating .Text : Main.fmx",
           "FM_RemoveListProperty(~/dst/Main.fmx, DesignSize = ()",
           "FM_RemoveHintsStrings(~/dst/Main.fmx)",
           "CreateLiveBindings(~/dst/Main.fmx, ~/dst/Main.pas, D, false)",
           "PropertyRenames(~/dst/Main.fmx, ~/dst/Main.pas)",
           "status: Updating Position : Main.fmx",
           "FM_UpdatePositions(~/dst/Main.fmx)",
           "status: Updating Class : Main.fmx",
           "ClassMapStage(1, ~/dst/Main.fmx, ~/dst/Main.pas, TStringGrid)",
           "status: Updating Class declaration : Main.fmx",
           "ClassMapStage(2, ~/dst/Main.fmx, ~/dst/Main.pas, TStringGrid)",
           "status: Updating third party : Main.fmx",
           "ClassMapStage(3, ~/dst/Main.fmx, ~/dst/Main.pas, TStringGrid)",
           "FM_ConvertLabeledEdit(~/dst/Main.fmx)",
           "ConvertLabeledEdit_Delphi(~/dst/Main.pas)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Main.fmx",
           "CreateStyleBook(~/dst/Main.fmx, ~/dst/Main.pas, D)",
           "status: Clearing : Main.fmx",
           "FM_ClearOldProperties(~/dst/Main.fmx, false)",
           "ObjectRemovals(~/dst/Main.fmx, ~/dst/Main.pas)",
           "crumb: [BEGIN CUSTOM] Convert File : ~/dst/Main.fmx",
           "status: Custom component : Main.fmx",
           "FM_RemoveVclLeftovers(~/dst/Main.fmx)",
           "UnitOnlyRenames(~/dst/Main.fmx, ~/dst/Main.pas)",
           "status: Source update : Main.fmx",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Main.fmx",
           "Src_UpdateSourceFile(D, ~/dst/Main.pas)",
           "status: ",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_After.csv)",
           "log:      ",
       }},
      {"delphi form, FMX output, images, tablet, native target, XE7",
       {{"src/Main.dfm", kDfm}, {"src/Main.pas", kPas}},
       "src/Main.dfm",
       false,
       [](Harness& h) {
         for (const char* box : {"cbConvert_TImage", "cbActiveTImageDentroButton", "cbAdd_PNG_Button",
                                 "cbComment_Remark", "rbConv_Grid_TTMSFMXGrid"})
           h.options.SetChecked(box, true);
         h.context.K_VEXA_IDE_OUTPUT = "XE7";
         h.context.K_VEXA_IDE_OUTPUT_IOS_IPAD = true;
         h.context.K_VEXA_IDE_OUTPUT_IOS_STYLE_TBUTTON = "toolbutton";
         h.context.K_VEXA_IDE_OUTPUT_DPF_IOS = true;
       },
       {
           "status: Creating : Main.fmx",
           "log: Converting : ~/src/Main.dfm",
           "Convert_BinaryDfm(~/dst/Main.fmx)",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_Before.csv)",
           "NotSupportedScan(~/dst/Main.fmx, ~/dst/Main.pas)",
           "UpdateUserSource(~/dst/Main.pas)",
           "UpdateUses_Delphi(~/dst/Main.pas, false, false)",
           "Src_CommentRoutines(~/dst/Main.pas)",
           "crumb: Convert File : ~/dst/Main.fmx",
           "crumb: [IMAGE START] Convert File : ~/dst/Main.fmx",
           "status: Image converting : Main.fmx",
           "FM_ReplaceClass(~/dst/Main.fmx, : TfcImageForm, : TImage)",
           "Src_RenameClass(~/dst/Main.pas, TfcImageForm, TImage)",
           "FM_ConvertButtonImage(~/dst/Main.fmx, TImageList, false)",
           "FM_ConvertButtonImage(~/dst/Main.fmx, TImage, false)",
           "FM_ConvertButtonImage(~/dst/Main.fmx, TBitBtn, true)",
           "FM_ConvertButtonImage(~/dst/Main.fmx, TSpeedButton, true)",
           "FM_ConvertButtonImage(~/dst/Main.fmx, TPngBitBtn, true)",
           "crumb: [IMAGE END] Convert File : ~/dst/Main.fmx",
           "status: Updating .Text : Main.fmx",
           "FM_RemoveListProperty(~/dst/Main.fmx, DesignSize = ()",
           "FM_RemoveMultilineHint(~/dst/Main.fmx)",
           "FM_RemoveHintsStrings(~/dst/Main.fmx)",
           "PropertyRenames(~/dst/Main.fmx, ~/dst/Main.pas)",
           "status: Updating Position : Main.fmx",
           "FM_UpdatePositions(~/dst/Main.fmx)",
           "status: Updating Class : Main.fmx",
           "ClassMapStage(1, ~/dst/Main.fmx, ~/dst/Main.pas, TTMSFMXGrid)",
           "status: Updating Class declaration : Main.fmx",
           "ClassMapStage(2, ~/dst/Main.fmx, ~/dst/Main.pas, TTMSFMXGrid)",
           "status: Updating third party : Main.fmx",
           "ClassMapStage(3, ~/dst/Main.fmx, ~/dst/Main.pas, TTMSFMXGrid)",
           "FM_ConvertLabeledEdit(~/dst/Main.fmx)",
           "ConvertLabeledEdit_Delphi(~/dst/Main.pas)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Main.fmx",
           "status: Updating Mobile Style : Main.fmx",
           "FM_AddPropertyLine(~/dst/Main.fmx, TButton, StyleLookup = 'toolbutton')",
           "FM_AddPropertyLine(~/dst/Main.fmx, TTabControl, StyleLookup = 'tabcontrolstyle')",
           "FM_AddPropertyLine(~/dst/Main.fmx, TTabItem, StyleLookup = 'tabitemstyle')",
           "status: Clearing : Main.fmx",
           "FM_ClearOldProperties(~/dst/Main.fmx, false)",
           "ObjectRemovals(~/dst/Main.fmx, ~/dst/Main.pas)",
           "crumb: [BEGIN CUSTOM] Convert File : ~/dst/Main.fmx",
           "FM_RemoveVclLeftovers(~/dst/Main.fmx)",
           "UnitOnlyRenames(~/dst/Main.fmx, ~/dst/Main.pas)",
           "NativeTargetMap(0, ~/dst/Main.fmx, ~/dst/Main.pas)",
           "status: Source update : Main.fmx",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Main.fmx",
           "status: ",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_After.csv)",
           "log:      ",
       }},
      {"C++ form unit",
       {{"src/Main.dfm", kDfm}, {"src/Main.h", "class TForm1 : public TForm {};\n"}, {"src/Main.cpp", "//\n"}},
       "src/Main.dfm",
       false,
       Usual,
       {
           "status: Creating : Main.fmx",
           "log: Converting : ~/src/Main.dfm",
           "Convert_BinaryDfm(~/dst/Main.fmx)",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_Before.csv)",
           "NotSupportedScan(~/dst/Main.fmx, ~/dst/Main.h)",
           "UpdateUserSource(~/dst/Main.h)",
           "UpdateIncludes_Cpp(~/dst/Main.h, false, false)",
           "crumb: Convert File : ~/dst/Main.fmx",
           "status: Updating .Text : Main.fmx",
           "FM_RemoveListProperty(~/dst/Main.fmx, DesignSize = ()",
           "FM_RemoveHintsStrings(~/dst/Main.fmx)",
           "CreateLiveBindings(~/dst/Main.fmx, ~/dst/Main.h, C, false)",
           "PropertyRenames(~/dst/Main.fmx, ~/dst/Main.h)",
           "status: Updating Position : Main.fmx",
           "FM_UpdatePositions(~/dst/Main.fmx)",
           "status: Updating Class : Main.fmx",
           "ClassMapStage(1, ~/dst/Main.fmx, ~/dst/Main.h, TStringGrid)",
           "status: Updating Class declaration : Main.fmx",
           "ClassMapStage(2, ~/dst/Main.fmx, ~/dst/Main.h, TStringGrid)",
           "status: Updating third party : Main.fmx",
           "ClassMapStage(3, ~/dst/Main.fmx, ~/dst/Main.h, TStringGrid)",
           "FM_ConvertLabeledEdit(~/dst/Main.fmx)",
           "ConvertLabeledEdit_Cpp(~/dst/Main.h)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Main.fmx",
           "CreateStyleBook(~/dst/Main.fmx, ~/dst/Main.h, C)",
           "status: Clearing : Main.fmx",
           "FM_ClearOldProperties(~/dst/Main.fmx, false)",
           "ObjectRemovals(~/dst/Main.fmx, ~/dst/Main.h)",
           "crumb: [BEGIN CUSTOM] Convert File : ~/dst/Main.fmx",
           "status: Custom component : Main.fmx",
           "FM_RemoveVclLeftovers(~/dst/Main.fmx)",
           "UnitOnlyRenames(~/dst/Main.fmx, ~/dst/Main.h)",
           "status: Source update : Main.fmx",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Main.fmx",
           "status: ",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_After.csv)",
           "log:      ",
       }},
      {"lone Delphi unit",
       {{"src/Util.pas", "unit Util;\n"}, {"src/Util.h", "// a header of the same name\n"}},
       "src/Util.pas",
       true,
       Usual,
       {
           "status: Creating : Util.fmx",
           "log: Converting : ~/src/Util.pas",
           "UpdateUserSource(~/dst/Util.pas)",
           "UpdateUses_Delphi(~/dst/Util.pas, false, false)",
           "status: Source update : Util.fmx",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Util.fmx",
           "Src_UpdateSourceFile(D, ~/dst/Util.pas)",
           "status: ",
           "log:      ",
       }},
      {"lone C++ source",
       {{"src/Main.cpp", "#include <vcl.h>\n"}, {"src/Main.h", "//\n"}},
       "src/Main.cpp",
       true,
       Usual,
       {
           "status: Creating : Main.cpp",
           "log: Converting : ~/src/Main.cpp",
           "UpdateUserSource(~/dst/Main.cpp)",
           "status: Source update : Main.cpp",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Main.fmx",
           "Src_UpdateSourceFile(C, ~/dst/Main.cpp)",
           "status: ",
           "log:      ",
       }},
      {"FMX input",
       {{"src/Main.fmx", kDfm}, {"src/Main.pas", kPas}},
       "src/Main.fmx",
       false,
       Usual,
       {
           "status: Creating : Main.fmx",
           "log: Converting : ~/src/Main.fmx",
           "Convert_BinaryDfm(~/dst/Main.fmx)",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_Before.csv)",
           "UpdateUserSource(~/dst/Main.pas)",
           "UpdateUses_Delphi(~/dst/Main.pas, false, true)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Main.fmx",
           "FM_WriteClassAnalysis(~/dst/Main.fmx, ~/dst/Main.fmx_Vexa_Class_Analizer_After.csv)",
           "log:      ",
       }},
      {"delphi data module",
       {{"src/Data.dfm", "object DM: TDM\nend\n"}, {"src/Data.pas", kDataPas}},
       "src/Data.dfm",
       false,
       [](Harness& h) {
         Usual(h);
         h.context.K_VEXA_IDE_OUTPUT_IOS_IPAD = true;
         h.context.K_VEXA_IDE_OUTPUT_DPF_IOS = true;
       },
       {
           "status: Creating : Data.fmx",
           "log: Converting : ~/src/Data.dfm",
           "Convert_BinaryDfm(~/dst/Data.fmx)",
           "NotSupportedScan(~/dst/Data.fmx, ~/dst/Data.pas)",
           "UpdateUserSource(~/dst/Data.pas)",
           "UpdateUses_Delphi(~/dst/Data.pas, true, false)",
           "crumb: Convert File : ~/dst/Data.fmx",
           "status: Updating .Text : Data.fmx",
           "FM_RemoveListProperty(~/dst/Data.fmx, DesignSize = ()",
           "FM_RemoveHintsStrings(~/dst/Data.fmx)",
           "CreateLiveBindings(~/dst/Data.fmx, ~/dst/Data.pas, D, true)",
           "PropertyRenames(~/dst/Data.fmx, ~/dst/Data.pas)",
           "status: Updating Position : Data.fmx",
           "FM_UpdatePositions(~/dst/Data.fmx)",
           "status: Updating Class : Data.fmx",
           "ClassMapStage(1, ~/dst/Data.fmx, ~/dst/Data.pas, TStringGrid)",
           "status: Updating Class declaration : Data.fmx",
           "ClassMapStage(2, ~/dst/Data.fmx, ~/dst/Data.pas, TStringGrid)",
           "status: Updating third party : Data.fmx",
           "ClassMapStage(3, ~/dst/Data.fmx, ~/dst/Data.pas, TStringGrid)",
           "FM_ConvertLabeledEdit(~/dst/Data.fmx)",
           "ConvertLabeledEdit_Delphi(~/dst/Data.pas)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Data.fmx",
           "status: Clearing : Data.fmx",
           "FM_ClearOldProperties(~/dst/Data.fmx, true)",
           "ObjectRemovals(~/dst/Data.fmx, ~/dst/Data.pas)",
           "crumb: [BEGIN CUSTOM] Convert File : ~/dst/Data.fmx",
           "status: Custom component : Data.fmx",
           "FM_RemoveVclLeftovers(~/dst/Data.fmx)",
           "UnitOnlyRenames(~/dst/Data.fmx, ~/dst/Data.pas)",
           "status: Source update : Data.fmx",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Data.fmx",
           "Src_UpdateSourceFile(D, ~/dst/Data.pas)",
           "status: ",
           "log:      ",
       }},
      {"C++ data module",
       {{"src/Data.dfm", "object DM: TDM\nend\n"}, {"src/Data.h", kDataH}},
       "src/Data.dfm",
       false,
       Usual,
       {
           "status: Creating : Data.fmx",
           "log: Converting : ~/src/Data.dfm",
           "Convert_BinaryDfm(~/dst/Data.fmx)",
           "NotSupportedScan(~/dst/Data.fmx, ~/dst/Data.h)",
           "UpdateUserSource(~/dst/Data.h)",
           "UpdateIncludes_Cpp(~/dst/Data.h, true, false)",
           "crumb: Convert File : ~/dst/Data.fmx",
           "status: Updating .Text : Data.fmx",
           "FM_RemoveListProperty(~/dst/Data.fmx, DesignSize = ()",
           "FM_RemoveHintsStrings(~/dst/Data.fmx)",
           "CreateLiveBindings(~/dst/Data.fmx, ~/dst/Data.h, C, true)",
           "PropertyRenames(~/dst/Data.fmx, ~/dst/Data.h)",
           "status: Updating Position : Data.fmx",
           "FM_UpdatePositions(~/dst/Data.fmx)",
           "status: Updating Class : Data.fmx",
           "ClassMapStage(1, ~/dst/Data.fmx, ~/dst/Data.h, TStringGrid)",
           "status: Updating Class declaration : Data.fmx",
           "ClassMapStage(2, ~/dst/Data.fmx, ~/dst/Data.h, TStringGrid)",
           "status: Updating third party : Data.fmx",
           "ClassMapStage(3, ~/dst/Data.fmx, ~/dst/Data.h, TStringGrid)",
           "FM_ConvertLabeledEdit(~/dst/Data.fmx)",
           "ConvertLabeledEdit_Cpp(~/dst/Data.h)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Data.fmx",
           "status: Clearing : Data.fmx",
           "FM_ClearOldProperties(~/dst/Data.fmx, true)",
           "ObjectRemovals(~/dst/Data.fmx, ~/dst/Data.h)",
           "crumb: [BEGIN CUSTOM] Convert File : ~/dst/Data.fmx",
           "status: Custom component : Data.fmx",
           "FM_RemoveVclLeftovers(~/dst/Data.fmx)",
           "UnitOnlyRenames(~/dst/Data.fmx, ~/dst/Data.h)",
           "status: Source update : Data.fmx",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Data.fmx",
           "status: ",
           "log:      ",
       }},
      {"custom-only mode",
       {{"src/Main.dfm", kDfm}, {"src/Main.pas", kPas}},
       "src/Main.dfm",
       false,
       [](Harness& h) {
         Usual(h);
         h.context.K_VEXA_IDE_OUTPUT_FMX = false;
         h.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = true;
         h.options.SetChecked("cbOnlyCustomConv", true);
       },
       {
           "status: Creating : Main.dfm",
           "log: Converting : ~/src/Main.dfm",
           "Convert_BinaryDfm(~/dst/Main.dfm)",
           "FM_WriteClassAnalysis(~/dst/Main.dfm, ~/dst/Main.dfm_Vexa_Class_Analizer_Before.csv)",
           "UpdateUserSource(~/dst/Main.pas)",
           "UpdateUses_Delphi(~/dst/Main.pas, false, false)",
           "status: Custom component : Main.dfm",
           "FM_WriteClassAnalysis(~/dst/Main.dfm, ~/dst/Main.dfm_Vexa_Class_Analizer_After.csv)",
       }},
      {"custom-only mode with third-party support",
       {{"src/Main.dfm", kDfm}, {"src/Main.pas", kPas}},
       "src/Main.dfm",
       false,
       [](Harness& h) {
         Usual(h);
         h.context.K_VEXA_IDE_OUTPUT_FMX = false;
         h.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = true;
         h.options.SetChecked("cbOnlyCustomConv", true);
         h.options.SetChecked("cbOnlyCustomConv_3Party_anche", true);
       },
       {
           "status: Creating : Main.dfm",
           "log: Converting : ~/src/Main.dfm",
           "Convert_BinaryDfm(~/dst/Main.dfm)",
           "FM_WriteClassAnalysis(~/dst/Main.dfm, ~/dst/Main.dfm_Vexa_Class_Analizer_Before.csv)",
           "UpdateUserSource(~/dst/Main.pas)",
           "UpdateUses_Delphi(~/dst/Main.pas, false, false)",
           "crumb: Convert File : ~/dst/Main.dfm",
           "status: Updating .Text : Main.dfm",
           "FM_RemoveListProperty(~/dst/Main.dfm, DesignSize = ()",
           "FM_RemoveHintsStrings(~/dst/Main.dfm)",
           "status: Updating Class : Main.dfm",
           "ClassMapStage(1, ~/dst/Main.dfm, ~/dst/Main.pas, TStringGrid)",
           "status: Updating Class declaration : Main.dfm",
           "ClassMapStage(2, ~/dst/Main.dfm, ~/dst/Main.pas, TStringGrid)",
           "status: Updating third party : Main.dfm",
           "ClassMapStage(3, ~/dst/Main.dfm, ~/dst/Main.pas, TStringGrid)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Main.dfm",
           "crumb: [BEGIN CUSTOM] Convert File : ~/dst/Main.dfm",
           "status: Custom component : Main.dfm",
           "FM_WriteClassAnalysis(~/dst/Main.dfm, ~/dst/Main.dfm_Vexa_Class_Analizer_After.csv)",
       }},
      {"report mode",
       {{"src/Main.dfm", kDfm}, {"src/Main.pas", kPas}},
       "src/Main.dfm",
       false,
       [](Harness& h) {
         Usual(h);
         h.context.K_VEXA_IDE_OUTPUT_FMX = false;
         h.options.SetChecked("cbAbilReport_QR_To_FR", true);
       },
       {
           "status: Creating : Main.dfm",
           "log: Converting : ~/src/Main.dfm",
           "Convert_BinaryDfm(~/dst/Main.dfm)",
           "FM_WriteClassAnalysis(~/dst/Main.dfm, ~/dst/Main.dfm_Vexa_Class_Analizer_Before.csv)",
           "status: Report [QR_TO_FR] : Main.dfm",
           "Report_QR_To_FR(~/dst/Main.dfm, ~/dst/Vexa_Report_QR_To_FR/, ~/src/)",
       }},
      {"lone unit in report mode",
       {{"src/Util.pas", "unit Util;\n"}},
       "src/Util.pas",
       true,
       [](Harness& h) {
         Usual(h);
         h.context.K_VEXA_IDE_OUTPUT_FMX = false;
         h.options.SetChecked("cbAbilReport_QR_To_FR", true);
       },
       {
           "status: Creating : Util.pas",
           "log: Converting : ~/src/Util.pas",
           "UpdateUserSource(~/dst/Util.pas)",
           "UpdateUses_Delphi(~/dst/Util.pas, false, false)",
           "status: Source update : Util.pas",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Util.pas",
           "status: ",
           "log:      ",
       }},
      {"VCL output",
       {{"src/Main.dfm", kDfm}, {"src/Main.pas", kPas}},
       "src/Main.dfm",
       false,
       [](Harness& h) {
         Usual(h);
         h.options.SetChecked("cbConvert_TImage", true);
         h.context.K_VEXA_IDE_OUTPUT_VCL = true;
       },
       {
           "status: Creating : Main.dfm",
           "log: Converting : ~/src/Main.dfm",
           "Convert_BinaryDfm(~/dst/Main.dfm)",
           "FM_WriteClassAnalysis(~/dst/Main.dfm, ~/dst/Main.dfm_Vexa_Class_Analizer_Before.csv)",
           "UpdateUserSource(~/dst/Main.pas)",
           "UpdateUses_Delphi(~/dst/Main.pas, false, false)",
           "crumb: Convert File : ~/dst/Main.dfm",
           "status: Updating .Text : Main.dfm",
           "FM_RemoveListProperty(~/dst/Main.dfm, DesignSize = ()",
           "FM_RemoveHintsStrings(~/dst/Main.dfm)",
           "status: Updating Class : Main.dfm",
           "ClassMapStage(1, ~/dst/Main.dfm, ~/dst/Main.pas, TStringGrid)",
           "status: Updating Class declaration : Main.dfm",
           "ClassMapStage(2, ~/dst/Main.dfm, ~/dst/Main.pas, TStringGrid)",
           "status: Updating third party : Main.dfm",
           "ClassMapStage(3, ~/dst/Main.dfm, ~/dst/Main.pas, TStringGrid)",
           "crumb: [BEGIN CLEAR] Convert File : ~/dst/Main.dfm",
           "ObjectRemovals(~/dst/Main.dfm, ~/dst/Main.pas)",
           "crumb: [BEGIN CUSTOM] Convert File : ~/dst/Main.dfm",
           "status: Custom component : Main.dfm",
           "UnitOnlyRenames(~/dst/Main.dfm, ~/dst/Main.pas)",
           "status: Source update : Main.dfm",
           "crumb: [BEGIN SOURCE] Convert File : ~/dst/Main.dfm",
           "status: ",
           "FM_WriteClassAnalysis(~/dst/Main.dfm, ~/dst/Main.dfm_Vexa_Class_Analizer_After.csv)",
           "log:      ",
       }},
  };
}

TEST(UnitConverterRoute, EachKindOfUnitTakesItsRoute) {
  for (const auto& c : RouteCases()) {
    Harness h;
    for (const auto& [path, text] : c.files) WriteFile(h.dir / path, text);
    c.setup(h);
    h.Convert(c.input, c.sourceOnly);
    EXPECT_EQ(h.Trace(), c.expected) << c.name << "\n" << h.Print();
  }
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(UnitConverterFiles, LanguageAndDestinationNames) {
  struct Case {
    const char* name;
    std::vector<std::string> sources;
    const char* input;
    bool vclOutput;
    std::vector<std::string> destination;
  };
  // clang-format off
  const Case cases[] = {
      {"Delphi form", {"Main.dfm", "Main.pas"}, "Main.dfm", false, {"Main.fmx", "Main.pas"}},
      {"a header makes it C++", {"Main.dfm", "Main.pas", "Main.h"}, "Main.dfm", false, {"Main.fmx", "Main.h"}},
      {"sibling found ignoring case", {"Main.DFM", "main.pas"}, "Main.DFM", false, {"Main.fmx", "Main.pas"}},
      {"xfm form", {"Old.xfm", "Old.pas"}, "Old.xfm", false, {"Old.fmx", "Old.pas"}},
      {"VCL output keeps the names", {"Main.dfm", "Main.pas"}, "Main.dfm", true, {"Main.dfm", "Main.pas"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    Harness h;
    for (const auto& f : c.sources) WriteFile(h.dir / ("src/" + f), "object F: TForm\nend\n");
    h.context.K_VEXA_IDE_OUTPUT_VCL = c.vclOutput;
    h.Convert("src/" + std::string(c.input), false);
    EXPECT_EQ(Listing(h.dir / "dst"), c.destination) << c.name;
    EXPECT_TRUE(h.messages.shown.empty()) << c.name;
  }
}

// A form no step can read (a streamed form that does not turn into text,
// text that is no object text) is reported with its cause and lands in the
// destination as it stands, under its own name, its unit untouched; no step
// runs on either.
TEST(UnitConverterFiles, FormsNoStepCanReadAreKeptAsTheyStand) {
  struct Case {
    const char* name;
    std::string form;
    const char* box;  // the start of the message
  };
  // clang-format off
  const Case cases[] = {
      {"streamed with resource header", std::string("\xFF\x0A\x00\xFF\x00\x00TPF0\x06TForm1", 16),
       "Error converting Binary DFM file : ~/src/Main.dfm ("},
      {"bare streamed form", std::string("TPF0\x06TForm1\x05Form1\x00\x00", 18),
       "Error converting Binary DFM file : ~/src/Main.dfm ("},
      {"end missing", "object Form1: TForm1\r\n  Caption = 'Main'\r\n",
       "Form file cannot be read : ~/src/Main.dfm (line "},
      {"unterminated string", "object Form1: TForm1\r\n  Caption = 'Main\r\nend\r\n",
       "Form file cannot be read : ~/src/Main.dfm (line 2: "},
      {"empty file", "", "Form file cannot be read : ~/src/Main.dfm (line 1: "},
      {"UTF-16 text", std::string("\xFF\xFEo\0b\0j\0", 8),
       "Form file cannot be read : ~/src/Main.dfm (UTF-16 text, which is left as it is)"},
      {"UTF-16 text without a mark", std::string("o\0b\0j\0e\0c\0t\0 \0F\0", 16),
       "Form file cannot be read : ~/src/Main.dfm (UTF-16 text, which is left as it is)"},
      {"big-endian UTF-16 text without a mark", std::string("\0o\0b\0j\0e\0c\0t\0 \0F", 16),
       "Form file cannot be read : ~/src/Main.dfm (UTF-16 text, which is left as it is)"},
      {"a class name that is no text", "object Form1: TForm\x81\r\nend\r\n",
       "Form file cannot be read : ~/src/Main.dfm (line 1: the name 'TForm\\x81' holds bytes that are neither"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    WriteFile(h.dir / "src/Main.dfm", c.form);
    WriteFile(h.dir / "src/Main.pas", kPas);
    h.Convert("src/Main.dfm", false);
    EXPECT_EQ(Listing(h.dir / "dst"), (std::vector<std::string>{"Main.dfm", "Main.pas"}));
    EXPECT_EQ(ReadFile(h.dir / "dst/Main.dfm"), c.form);
    EXPECT_EQ(ReadFile(h.dir / "dst/Main.pas"), kPas);
    const auto trace = h.Trace();
    const auto box =
        std::find_if(trace.begin(), trace.end(), [](const std::string& e) { return e.rfind("box Error: ", 0) == 0; });
    ASSERT_NE(box, trace.end()) << h.Print();
    EXPECT_EQ(box->rfind(std::string("box Error: ") + c.box, 0), 0u) << *box;
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& e) { return e.find("Update") != std::string::npos; }),
              0)
        << h.Print();
  }
}

// A streamed form becomes its object text before any step reads it; the
// steps then see text like any other form's.
// A unit in UTF-16 would be cut at every line-feed byte: the unit, and the
// form that goes with it, are left whole and the unit is named.
TEST(UnitConverterFiles, Utf16UnitsAreLeftWhole) {
  const std::string withMark("\xFF\xFEu\0n\0i\0t\0\r\0\n\0", 14);
  const std::string withoutMark("u\0n\0i\0t\0 \0M\0;\0\r\0\n\0", 18);
  for (const std::string& utf16 : {withMark, withoutMark}) {
    for (bool lone : {false, true}) {
      SCOPED_TRACE(std::string(lone ? "lone unit" : "form unit") + (utf16 == withMark ? ", mark" : ", no mark"));
      Harness h;
      if (!lone) WriteFile(h.dir / "src/Main.dfm", kDfm);
      WriteFile(h.dir / "src/Main.pas", utf16);
      h.Convert(lone ? "src/Main.pas" : "src/Main.dfm", lone);
      EXPECT_EQ(ReadFile(h.dir / "dst/Main.pas"), utf16);
      if (!lone) {
        EXPECT_EQ(ReadFile(h.dir / "dst/Main.dfm"), kDfm);
      }
      ASSERT_EQ(h.messages.shown.size(), 1u);
      EXPECT_EQ(StrTran(h.messages.shown[0].text, h.dir.path(), "~/"),
                "Unit file cannot be converted : ~/src/Main.pas (UTF-16 text, which is left as it is)");
    }
  }
}

TEST(UnitConverterFiles, StreamedFormsTurnIntoText) {
  const auto parsed = streaming::ParseObjectText(kDfm);
  ASSERT_TRUE(parsed.ok());
  for (bool header : {true, false}) {
    SCOPED_TRACE(header ? "resource header" : "bare stream");
    Harness h;
    WriteFile(h.dir / "src/Main.dfm", testing::WriteStreamedForm(parsed.root, {.resourceHeader = header}));
    WriteFile(h.dir / "src/Main.pas", kPas);
    h.Convert("src/Main.dfm", false);
    EXPECT_EQ(ReadFile(h.dir / "dst/Main.fmx"), "object Form1: TForm1\r\n  Caption = 'Main'\r\nend\r\n");
    const auto trace = h.Trace();
    auto it = std::find(trace.begin(), trace.end(), "Convert_BinaryDfm(~/dst/Main.fmx)");
    ASSERT_NE(it, trace.end());
    EXPECT_EQ(*(it + 1), "log: Binary DFM found : ~/dst/Main.fmx");
    EXPECT_TRUE(h.messages.shown.empty());
  }
}

// A form or unit that is a link out of the source folder is skipped with an
// error box and a log line naming it; a link that stays inside the folder is
// followed.
TEST(UnitConverterFiles, LinksLeavingTheSourceFolderAreSkipped) {
  struct Case {
    const char* name;
    const char* linkedFile;  // made a link
    bool outside;
    bool converted;
    const char* why = "";
  };
  // clang-format off
  const Case cases[] = {
      {"form linked out", "Main.dfm", true, false, " (neither converted nor copied)"},
      {"unit linked out", "Main.pas", true, false, " (the unit of ~/src/Main.dfm: neither converted nor copied)"},
      {"form linked inside", "Main.dfm", false, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    WriteFile(h.dir / "src/Main.dfm", kDfm);
    WriteFile(h.dir / "src/Main.pas", kPas);
    const std::string target = h.dir / (c.outside ? "elsewhere/" : "src/inner/") + c.linkedFile;
    WriteFile(target, std::string(c.linkedFile) == "Main.dfm" ? kDfm : kPas);
    std::filesystem::remove(h.dir / "src/" + c.linkedFile);
    std::filesystem::create_symlink(target, h.dir / "src/" + c.linkedFile);
    h.Convert("src/Main.dfm", false);
    EXPECT_EQ(std::filesystem::exists(h.dir / "dst/Main.fmx"), c.converted);
    const auto trace = h.Trace();
    const std::string text = "skip link leaving the source folder : ~/src/" + std::string(c.linkedFile) + c.why;
    const bool logged = std::find(trace.begin(), trace.end(), "log:      " + text) != trace.end();
    const bool shown = std::find(trace.begin(), trace.end(), "box Error: " + text) != trace.end();
    EXPECT_EQ(logged, !c.converted) << h.Print();
    EXPECT_EQ(shown, !c.converted) << h.Print();
  }
}

TEST(UnitConverterFiles, FormWithoutUnitFile) {
  Harness h;
  WriteFile(h.dir / "src/Main.dfm", kDfm);
  h.Convert("src/Main.dfm", false);
  ASSERT_EQ(h.messages.shown.size(), 1u);
  // The form is there: the message names the unit that is missing.
  const std::string text = "ERROR FILE SOURCE NOT FOUND : " + h.dir / "src/Main.pas" + " (nor Main.h) for the form " +
                           h.dir / "src/Main.dfm";
  EXPECT_EQ(h.messages.shown[0].text, text);
  EXPECT_EQ(h.messages.shown[0].caption, "Error");
  EXPECT_EQ(h.messages.shown[0].icon, ui::MessageIcon::Error);
  EXPECT_EQ(h.log.lines().front(), "     " + text);
  EXPECT_EQ(Listing(h.dir / "dst"), std::vector<std::string>{"Main.fmx"});  // no stray unit file
  // The unit steps get no path to work on.
  for (const auto& e : h.Trace()) {
    if (e.rfind("UpdateUserSource", 0) == 0) {
      EXPECT_EQ(e, "UpdateUserSource()");
    }
  }
}

// A destination that cannot be made says why (a file in the way of a
// folder), not the "no such file" of the copy that would follow.
TEST(UnitConverterFiles, ADestinationThatCannotBeMadeSaysWhy) {
  Harness h;
  WriteFile(h.dir / "src/Main.dfm", kDfm);
  WriteFile(h.dir / "src/Main.pas", kPas);
  WriteFile(h.dir / "file", "in the way");
  h.options.SetText("ediDestDir", h.dir / "file/dst");
  h.Convert("src/Main.dfm", false);
  ASSERT_EQ(h.messages.shown.size(), 1u);
  EXPECT_EQ(StrTran(h.messages.shown[0].text, h.dir.path(), "~/"),
            "Cannot create the destination folder ~/file/dst/ (Not a directory)");
}

TEST(UnitConverterFiles, CopyFailuresEndTheUnit) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> prepare;
    const char* input;
    bool sourceOnly;
    std::string box;  // relative to the temporary folder
  };
  // clang-format off
  const Case cases[] = {
      {"unit copy blocked by a folder",
       [](Harness& h) { std::filesystem::create_directories(h.dir / "dst/Main.pas"); }, "src/Main.dfm", false,
       "Copy error file ~/src/Main.pas in ~/dst/Main.pas (a folder has that name)"},
      {"form copy blocked by a folder",
       [](Harness& h) { std::filesystem::create_directories(h.dir / "dst/Main.fmx"); }, "src/Main.dfm", false,
       "Copy error file ~/src/Main.dfm in ~/dst/Main.fmx (a folder has that name)"},
      {"destination is the source folder",
       [](Harness& h) { h.options.SetText("ediDestDir", h.dir / "src"); }, "src/Main.dfm", false,
       "Copy error file ~/src/Main.pas in ~/src/Main.pas (it is the file itself)"},
      {"lone unit", [](Harness& h) { std::filesystem::create_directories(h.dir / "dst/Main.pas"); }, "src/Main.pas",
       true, "[Source only] Copy error file ~/src/Main.pas in ~/dst/Main.pas (a folder has that name)"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Harness h;
    WriteFile(h.dir / "src/Main.dfm", kDfm);
    WriteFile(h.dir / "src/Main.pas", kPas);
    c.prepare(h);
    h.Convert(c.input, c.sourceOnly);
    EXPECT_EQ(h.context.iNumFileElaborati, 1) << c.name;
    ASSERT_EQ(h.messages.shown.size(), 1u) << c.name;
    EXPECT_EQ(StrTran(h.messages.shown[0].text, h.dir.path(), "~/"), c.box) << c.name;
    EXPECT_EQ(h.messages.shown[0].caption, "error") << c.name;
    EXPECT_EQ(h.log.lines(), std::vector<std::string>{"Converting : " + h.dir / c.input}) << c.name;
    EXPECT_EQ(ReadFile(h.dir / "src/Main.pas"), kPas) << c.name;  // the source is never touched
  }
}

TEST(UnitConverterFiles, SourceTailEdits) {
  struct Case {
    const char* name;
    std::string unitFile;
    std::string unitText;
    const char* input;
    bool sourceOnly;
    bool vclOutput;
    std::string destUnit;
    std::string expected;
  };
  // clang-format off
  const Case cases[] = {
      {"Delphi form unit", "Main.pas", "{$R *.dfm}\n  Action:=caFree;\n  Action := caFreeAll;\n", "Main.dfm", false,
       false, "Main.pas", "{$R *.FMX}\r\n//** VEXA : Action := caFree;\r\n  Action := caFreeAll;\r\n"},
      {"Delphi xfm directive", "Main.pas", "{$R *.xfm}\n", "Main.dfm", false, false, "Main.pas", "{$R *.FMX}\r\n"},
      {"lone C++ source", "Util.cpp", "  Action=caFree;\n", "Util.cpp", true, false, "Util.cpp",
       "//** VEXA : Action = caFree;\r\n"},
      {"C++ header is never rewritten", "Main.h", "  Action=caFree;\n", "Main.dfm", false, false, "Main.h",
       "  Action=caFree;\n"},
      {"VCL output leaves the unit alone", "Main.pas", "{$R *.dfm}\n  Action:=caFree;\n", "Main.dfm", false, true,
       "Main.pas", "{$R *.dfm}\n  Action:=caFree;\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    Harness h;
    h.options.SetChecked("cbUpdateSourceCode", true);
    h.context.K_VEXA_IDE_OUTPUT_VCL = c.vclOutput;
    if (!c.sourceOnly) WriteFile(h.dir / ("src/" + std::string(c.input)), kDfm);
    WriteFile(h.dir / ("src/" + c.unitFile), c.unitText);
    h.Convert("src/" + std::string(c.input), c.sourceOnly);
    EXPECT_EQ(ReadFile(h.dir / ("dst/" + c.destUnit)), c.expected) << c.name;
  }
}

TEST(UnitConverterFiles, DataModuleKeepsItsFormFile) {
  Harness h;
  WriteFile(h.dir / "src/Data.dfm", "object DM: TDM\nend\n");
  WriteFile(h.dir / "src/Data.pas", kDataPas);
  WriteFile(h.dir / "dst/Data.dfm", "stale from an earlier pass\n");
  h.Convert("src/Data.dfm", false);
  EXPECT_EQ(Listing(h.dir / "dst"), (std::vector<std::string>{"Data.dfm", "Data.pas"}));
  EXPECT_EQ(ReadFile(h.dir / "dst/Data.dfm"), "object DM: TDM\nend\n");
  EXPECT_NE(ReadFile(h.dir / "dst/Data.pas").find("{$R *.DFM}"), std::string::npos);
}

// A unit is a data module's when its code declares the class so: the same
// text in a comment or a string makes no data module of a form.
TEST(UnitConverterFiles, ADataModuleIsToldByTheDeclarationInCode) {
  struct Case {
    const char* name;
    const char* unitFile;
    const char* unit;
    bool dataModule;
  };
  // clang-format off
  const Case cases[] = {
      {"data module", "Data.pas", kDataPas, true},
      {"C++ data module", "Data.h", kDataH, true},
      {"form", "Data.pas", kPas, false},
      {"a form after a line comment", "Data.pas",
       "unit Data;\ninterface\ntype\n  // TDM = class(TDataModule)\n  TForm1 = class(TForm)\n  end;\n"
       "implementation\nend.\n", false},
      {"a form after an old declaration in a comment", "Data.pas",
       "unit Data;\ninterface\ntype\n  { TForm1 = class(TDataModule)\n  end; }\n  TForm1 = class(TForm)\n  end;\n"
       "implementation\nend.\n", false},
      {"a form that writes a data module's unit", "Data.pas",
       "unit Data;\ninterface\ntype\n  TForm1 = class(TForm)\n    procedure Make(L: TStrings);\n  end;\n"
       "implementation\nprocedure TForm1.Make(L: TStrings);\nbegin\n"
       "  L.Add('  TDM = class(TDataModule)');\nend;\nend.\n", false},
      {"a data module after a form in a comment", "Data.pas",
       "unit Data;\ninterface\ntype\n  (* TDM = class(TForm) *)\n  TDM = class(TDataModule)\n  end;\n"
       "implementation\nend.\n", true},
      {"a data module's header split over lines", "Data.pas",
       "unit Data;\ninterface\ntype TDM =\n  class( Data.Win.TDataModule )\n  end;\nimplementation\nend.\n", true},
      {"a C++ form after a line comment", "Data.h",
       "// class TDM : public TDataModule\nclass TForm1 : public TForm\n{\n};\n", false},
      {"a C++ form after a block comment", "Data.h",
       "/*\nclass TForm1 : public TDataModule\n{\n};\n*/\nclass TForm1 : public TForm\n{\n};\n", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    WriteFile(h.dir / "src/Data.dfm", "object DM: TDM\nend\n");
    WriteFile(h.dir / "src/" + std::string(c.unitFile), c.unit);
    h.Convert("src/Data.dfm", false);
    const bool cpp = std::string(c.unitFile).ends_with(".h");
    const std::string flag =
        std::string(cpp ? "UpdateIncludes_Cpp(~/dst/Data.h, " : "UpdateUses_Delphi(~/dst/Data.pas, ") +
        (c.dataModule ? "true" : "false") + ", false)";
    const auto trace = h.Trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), flag), 1) << flag << "\n" << h.Print();
    EXPECT_EQ(Exists(h.dir / "dst/Data.fmx"), !c.dataModule);
  }
}

TEST(UnitConverterFiles, BinaryFormIsLogged) {
  Harness h(/*binaryForm=*/true);
  WriteFile(h.dir / "src/Main.dfm", kDfm);
  WriteFile(h.dir / "src/Main.pas", kPas);
  h.Convert("src/Main.dfm", false);
  auto trace = h.Trace();
  auto it = std::find(trace.begin(), trace.end(), "Convert_BinaryDfm(~/dst/Main.fmx)");
  ASSERT_NE(it, trace.end());
  EXPECT_EQ(*(it + 1), "log: Binary DFM found : ~/dst/Main.fmx");
}

TEST(UnitConverterFiles, CustomRuleTables) {
  Harness h;
  WriteFile(h.dir / "src/Main.dfm", kDfm);
  WriteFile(h.dir / "src/Main.pas", kPas);
  h.options.SetChecked("cbCustomConversion_Attiva", true);
  h.context.slClassiUnique = {"TEDIT"};
  h.rules.properties = {
      {true, "tform", "Caption", "Text"},    {true, "TButton", "Hint", ""},
      {true, "TForm", "OldCreateOrder", ""}, {false, "TLabel", "Layout", "TextAlign"},  // inactive
      {true, "", "Layout", "TextAlign"},                                                // no component
  };
  h.rules.components = {
      {true, "TMyEdit", "TEdit", true},
      {true, "TForm", "TMyBaseForm", false},
      {true, "TOther", "", false},  // no new class
      {true, "TMyGrid", "TStringGrid", false},
  };
  h.Convert("src/Main.dfm", false);
  std::vector<std::string> custom;
  bool inside = false;
  for (const auto& e : h.Trace()) {
    if (e.find("[BEGIN CUSTOM]") != std::string::npos) {
      inside = true;
    } else if (e.rfind("UnitOnlyRenames", 0) == 0) {
      inside = false;
    } else if (inside) {
      custom.push_back(e);
    }
  }
  EXPECT_EQ(custom, (std::vector<std::string>{
                        "FM_RenameFormProperty(~/dst/Main.fmx, Caption, Text)",
                        "FM_RenameProperty(~/dst/Main.fmx, tform, Caption, Text)",
                        "FM_RemoveProperties(~/dst/Main.fmx, TButton, Hint)",
                        "FM_RemoveFormProperty(~/dst/Main.fmx, OldCreateOrder, false)",
                        "status: Custom component : Main.fmx",
                        "FM_ConvertPosition(~/dst/Main.fmx, TMyEdit)",
                        "FM_ReplaceClass(~/dst/Main.fmx, : TMyEdit, : TEdit)",
                        "Src_RenameClass(~/dst/Main.pas, TMyEdit, TEdit)",
                        "FM_ReplaceClass(~/dst/Main.fmx, : TForm, : TMyBaseForm)",
                        // Not marked visual: its controls get a position all the same.
                        "FM_ConvertControlPosition(~/dst/Main.fmx, TMyGrid)",
                        "FM_ReplaceClass(~/dst/Main.fmx, : TMyGrid, : TStringGrid)",
                        "Src_RenameClass(~/dst/Main.pas, TMyGrid, TStringGrid)",
                        // The VCL-only values go after the user's classes are in.
                        "FM_RemoveVclLeftovers(~/dst/Main.fmx)",
                    }));
  EXPECT_EQ(h.context.slClassiUnique, (std::vector<std::string>{"TEDIT", "TMyBaseForm", "TStringGrid"}));
  EXPECT_NE(ReadFile(h.dir / "dst/Main.pas").find("  TForm1 = class(TMyBaseForm)"), std::string::npos);
}

TEST(UnitConverterFiles, CustomFormClassInACppHeader) {
  Harness h;
  WriteFile(h.dir / "src/Main.dfm", kDfm);
  WriteFile(h.dir / "src/Main.h", "class TForm1 : public TForm\n{\n};\n");
  h.options.SetChecked("cbCustomConversion_Attiva", true);
  h.rules.components = {{true, "TForm", "TMyBaseForm", false}};
  h.Convert("src/Main.dfm", false);
  EXPECT_EQ(ReadFile(h.dir / "dst/Main.h"), "class TForm1 : public TMyBaseForm\r\n{\r\n};\r\n");
}

TEST(UnitConverterFiles, TemplateUnitInCustomOnlyMode) {
  struct Case {
    const char* name;
    const char* templateName;
    bool copied;
    bool logged;
  };
  // clang-format off
  const Case cases[] = {
      {"plain name", "Unit_Template.PAS", true, false},
      {"a path is refused", "../secret.pas", false, true},
      {"a missing template", "Missing.pas", false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    Harness h;
    WriteFile(h.dir / "src/Main.dfm", kDfm);
    WriteFile(h.dir / "src/Main.pas", kPas);
    WriteFile(h.dir / "program/Template_Project/unit_template.pas", "unit Template;\n");
    WriteFile(h.dir / "program/secret.pas", "secret\n");
    h.context.K_VEXA_IDE_OUTPUT_ONLY_CUSTOM_CONVERSION = true;
    h.options.SetChecked("cbOnlyCustomConv", true);
    h.options.SetChecked("cbOnlyCustomConv_3Party_anche", true);
    h.options.SetText("ediAddFiles_Unit", c.templateName);
    h.Convert("src/Main.dfm", false);
    EXPECT_EQ(ReadFile(h.dir / "dst/Main.pas") == "unit Template;\n", c.copied) << c.name;
    bool logged = false;
    for (const auto& l : h.log.lines()) logged |= l.find(c.templateName) != std::string::npos;
    EXPECT_EQ(logged, c.logged) << c.name;
    EXPECT_TRUE(h.context.K_VEXA_IDE_OUTPUT_VCL) << c.name;  // set from the third-party box
  }
}

}  // namespace
}  // namespace vexa::engine
