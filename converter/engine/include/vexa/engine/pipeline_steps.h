// The steps the unit converter calls, in one place. Each is a virtual with a
// default body in pipeline_steps.cpp that runs the engine's own step; tests
// override them to record the route a unit takes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexa/engine/form_files.h"
#include "vexa/engine/labeled_edit.h"
#include "vexa/engine/services.h"

namespace vexa::report {
struct ReportPass;
}

namespace vexa::engine {

enum class NativeTarget { DpfIos, DpfAndroid, IclIos, MclMac };

class PipelineSteps {
 public:
  explicit PipelineSteps(EngineServices& services) : services_(services) {}
  virtual ~PipelineSteps() = default;

  // Form-level scans and maps.
  virtual void NotSupportedScan(const std::string& form, const std::string& unit);
  virtual void PropertyRenames(const std::string& form, const std::string& unit);
  virtual void ClassMapStage(int stage, const std::string& form, const std::string& unit, const std::string& gridClass);
  virtual void ObjectRemovals(const std::string& form, const std::string& unit);
  virtual void UnitOnlyRenames(const std::string& form, const std::string& unit);
  virtual void NativeTargetMap(NativeTarget target, const std::string& form, const std::string& unit);

  // Source steps.
  virtual void UpdateUserSource(const std::string& unit);
  virtual void UpdateUses_Delphi(const std::string& unit, bool dataModule, bool fmxInput);
  virtual void UpdateIncludes_Cpp(const std::string& unit, bool dataModule, bool fmxInput);
  virtual void Src_UpdateSourceFile(const std::string& language, const std::string& unit);
  virtual void Src_RenameClass(const std::string& unit, const std::string& oldClass, const std::string& newClass);
  virtual void Src_CommentRoutines(const std::string& unit);

  // Generated objects.
  virtual void CreateLiveBindings(const std::string& form, const std::string& unit, const std::string& language,
                                  bool dataModule);
  virtual void CreateStyleBook(const std::string& form, const std::string& unit, const std::string& language);

  // Form-text editors.
  virtual void FM_ReplaceClass(const std::string& form, const std::string& oldClass, const std::string& newClass);
  virtual void FM_RenameProperty(const std::string& form, const std::string& className, const std::string& oldProperty,
                                 const std::string& newProperty);
  virtual void FM_RenameFormProperty(const std::string& form, const std::string& oldProperty,
                                     const std::string& newProperty);
  virtual void FM_AddPropertyLine(const std::string& form, const std::string& className, const std::string& line);
  virtual void FM_ConvertPosition(const std::string& form, const std::string& className);
  virtual void FM_ConvertControlPosition(const std::string& form, const std::string& className);
  virtual void FM_RemoveListProperty(const std::string& form, const std::string& prefix);
  virtual void FM_RemoveMultilineHint(const std::string& form);
  virtual void FM_RemoveHintsStrings(const std::string& form);
  // Returns the labels made, which the unit steps declare.
  virtual LabelNames FM_ConvertLabeledEdit(const std::string& form);
  virtual void ConvertLabeledEdit_Delphi(const std::string& unit, const LabelNames& labels);
  virtual void ConvertLabeledEdit_Cpp(const std::string& unit, const LabelNames& labels);
  virtual void FM_UpdatePositions(const std::string& form);
  virtual void FM_ClearOldProperties(const std::string& form, bool dataModule);
  virtual void FM_RemoveVclLeftovers(const std::string& form);
  virtual void FM_RemoveProperties(const std::string& form, const std::string& className,
                                   const std::vector<std::string>& properties);
  virtual void FM_RemoveFormProperty(const std::string& form, const std::string& property, bool dataModule);

  // Class analyser, streamed forms, pictures.
  virtual void FM_WriteClassAnalysis(const std::string& form, const std::string& csvFile);
  virtual StreamedForm Convert_BinaryDfm(const std::string& form, const std::string& source);
  virtual void FM_ConvertButtonImage(const std::string& form, const std::string& className, bool childImage);

  // Reports.
  // `projectFolder` holds the ancestor forms of inherited forms.
  virtual void Report_QR_To_FR(const std::string& form, const std::string& reportFolder,
                               const std::string& projectFolder);

 protected:
  EngineServices& services_;

 private:
  // What the report step keeps between forms; the steps live for one pass.
  std::shared_ptr<report::ReportPass> reportPass_;
};

}  // namespace vexa::engine
