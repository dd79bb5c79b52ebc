// The engine's steps as the unit converter calls them.
//
// Every step has its body. A step added later without one leaves the files
// as they are: it is listed here and under "What it does not do" in
// README.md until it lands.
#include "vexa/engine/pipeline_steps.h"

#include "vexa/engine/button_images.h"
#include "vexa/engine/class_analysis.h"
#include "vexa/engine/class_map.h"
#include "vexa/engine/class_renames.h"
#include "vexa/engine/form_editors.h"
#include "vexa/engine/form_value_editors.h"
#include "vexa/engine/labeled_edit.h"
#include "vexa/engine/live_bindings.h"
#include "vexa/engine/native_target_maps.h"
#include "vexa/engine/not_supported_scan.h"
#include "vexa/engine/object_removals.h"
#include "vexa/engine/routine_comments.h"
#include "vexa/engine/rule_form_steps.h"
#include "vexa/engine/source_rewrite.h"
#include "vexa/engine/style_book.h"
#include "vexa/engine/user_source.h"
#include "vexa/engine/uses_rebuild.h"
#include "vexa/engine/vcl_leftovers.h"
#include "vexa/report/qr_to_fr.h"

namespace vexa::engine {

// Each step forwards to the engine function of the same name, passing services_ when that function
// takes it. Steps whose function takes no services_ work on the file alone.
void PipelineSteps::NotSupportedScan(const std::string& form, const std::string& unit) {
  engine::NotSupportedScan(services_, form, unit);
}
// Forwards to ClassMap_PropertyRenames.
void PipelineSteps::PropertyRenames(const std::string& form, const std::string& unit) {
  engine::ClassMap_PropertyRenames(services_, form, unit);
}
// stage and gridClass pass through unchanged; ClassMap_Stage decides what each stage does.
void PipelineSteps::ClassMapStage(int stage, const std::string& form, const std::string& unit,
                                  const std::string& gridClass) {
  engine::ClassMap_Stage(services_, stage, form, unit, gridClass);
}
void PipelineSteps::ObjectRemovals(const std::string& form, const std::string& unit) {
  engine::ObjectRemovals(services_, form, unit);
}
void PipelineSteps::UnitOnlyRenames(const std::string& form, const std::string& unit) {
  engine::UnitOnlyRenames(services_, form, unit);
}
// The native target passes through unchanged to NativeTargetMap.
void PipelineSteps::NativeTargetMap(NativeTarget target, const std::string& form, const std::string& unit) {
  engine::NativeTargetMap(services_, target, form, unit);
}

void PipelineSteps::UpdateUserSource(const std::string& unit) { engine::UpdateUserSource(services_, unit); }
// The dataModule and fmxInput flags pass straight through, as they do for the C++ includes below.
void PipelineSteps::UpdateUses_Delphi(const std::string& unit, bool dataModule, bool fmxInput) {
  engine::UpdateUses_Delphi(services_, unit, dataModule, fmxInput);
}
void PipelineSteps::UpdateIncludes_Cpp(const std::string& unit, bool dataModule, bool fmxInput) {
  engine::UpdateIncludes_Cpp(services_, unit, dataModule, fmxInput);
}
// language passes through to Src_UpdateSourceFile, which works on the unit only.
void PipelineSteps::Src_UpdateSourceFile(const std::string& language, const std::string& unit) {
  engine::Src_UpdateSourceFile(services_, language, unit);
}
// Takes no services_: only the unit and the two class names are passed.
void PipelineSteps::Src_RenameClass(const std::string& unit, const std::string& oldClass, const std::string& newClass) {
  engine::Src_RenameClass(unit, oldClass, newClass);
}
void PipelineSteps::Src_CommentRoutines(const std::string& unit) { engine::Src_CommentRoutines(services_, unit); }

// language and dataModule pass through; both the form and the unit are handed on.
void PipelineSteps::CreateLiveBindings(const std::string& form, const std::string& unit, const std::string& language,
                                       bool dataModule) {
  engine::CreateLiveBindings(services_, form, unit, language, dataModule);
}
void PipelineSteps::CreateStyleBook(const std::string& form, const std::string& unit, const std::string& language) {
  engine::CreateStyleBook(services_, form, unit, language);
}

// Takes no services_, so this class replacement works on the form file alone.
void PipelineSteps::FM_ReplaceClass(const std::string& form, const std::string& oldClass, const std::string& newClass) {
  engine::FM_ReplaceClass(form, oldClass, newClass);
}
void PipelineSteps::FM_RenameProperty(const std::string& form, const std::string& className,
                                      const std::string& oldProperty, const std::string& newProperty) {
  engine::FM_RenameProperty(services_, form, className, oldProperty, newProperty);
}
void PipelineSteps::FM_RenameFormProperty(const std::string& form, const std::string& oldProperty,
                                          const std::string& newProperty) {
  engine::FM_RenameFormProperty(form, oldProperty, newProperty);
}
void PipelineSteps::FM_AddPropertyLine(const std::string& form, const std::string& className, const std::string& line) {
  engine::FM_AddPropertyLine(form, className, line);
}
void PipelineSteps::FM_ConvertPosition(const std::string& form, const std::string& className) {
  engine::FM_ConvertPosition(services_, form, className);
}
void PipelineSteps::FM_ConvertControlPosition(const std::string& form, const std::string& className) {
  engine::FM_ConvertControlPosition(services_, form, className);
}
void PipelineSteps::FM_RemoveListProperty(const std::string& form, const std::string& prefix) {
  engine::FM_RemoveListProperty(form, prefix);
}
void PipelineSteps::FM_RemoveMultilineHint(const std::string& form) { engine::FM_RemoveMultilineHint(form); }
void PipelineSteps::FM_RemoveHintsStrings(const std::string& form) { engine::FM_RemoveHintsStrings(form); }
// The LabelNames it returns are what ConvertLabeledEdit_Delphi and ConvertLabeledEdit_Cpp take, so
// this form step runs before either unit step.
LabelNames PipelineSteps::FM_ConvertLabeledEdit(const std::string& form) {
  return engine::FM_ConvertLabeledEdit(services_, form);
}
// Takes no services_; it rewrites the unit with the labels from the form step.
void PipelineSteps::ConvertLabeledEdit_Delphi(const std::string& unit, const LabelNames& labels) {
  engine::ConvertLabeledEdit_Delphi(unit, labels);
}
void PipelineSteps::ConvertLabeledEdit_Cpp(const std::string& unit, const LabelNames& labels) {
  engine::ConvertLabeledEdit_Cpp(unit, labels);
}
void PipelineSteps::FM_UpdatePositions(const std::string& form) { engine::FM_UpdatePositions(services_, form); }
void PipelineSteps::FM_ClearOldProperties(const std::string& form, bool dataModule) {
  engine::FM_ClearOldProperties(services_, form, dataModule);
}
void PipelineSteps::FM_RemoveVclLeftovers(const std::string& form) { engine::FM_RemoveVclLeftovers(services_, form); }
// The properties are removed only for the named class, with the list passed through unchanged.
void PipelineSteps::FM_RemoveProperties(const std::string& form, const std::string& className,
                                        const std::vector<std::string>& properties) {
  engine::FM_RemoveProperties(services_, form, className, properties);
}
// Takes no services_, unlike FM_ClearOldProperties, which also takes dataModule.
void PipelineSteps::FM_RemoveFormProperty(const std::string& form, const std::string& property, bool dataModule) {
  engine::FM_RemoveFormProperty(form, property, dataModule);
}

// Writes the class analysis of the form to the given CSV path.
void PipelineSteps::FM_WriteClassAnalysis(const std::string& form, const std::string& csvFile) {
  engine::FM_WriteClassAnalysis(services_, form, csvFile);
}
// Gives back the StreamedForm result of the conversion: Text, Converted or Failed.
StreamedForm PipelineSteps::Convert_BinaryDfm(const std::string& form, const std::string& source) {
  return engine::Convert_BinaryDfm(services_, form, source);
}
// The childImage flag passes straight through.
void PipelineSteps::FM_ConvertButtonImage(const std::string& form, const std::string& className, bool childImage) {
  engine::FM_ConvertButtonImage(services_, form, className, childImage);
}

void PipelineSteps::Report_QR_To_FR(const std::string& form, const std::string& reportFolder,
                                    const std::string& projectFolder) {
  // The report pass is created on the first call and kept for later calls on this object, so its
  // state carries from form to form. Only a raw pointer is handed on; ownership stays here.
  if (!reportPass_) reportPass_ = std::make_shared<report::ReportPass>();
  // LocalDateTimeNow is passed uncalled, as a function, so the report step reads the time itself.
  report::Report_QR_To_FR(services_, form, reportFolder, reports::LocalDateTimeNow, projectFolder, reportPass_.get());
}

}  // namespace vexa::engine
