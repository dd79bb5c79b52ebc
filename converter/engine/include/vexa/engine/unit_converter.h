// Converts one unit of the source project: a form unit (a form file and the
// unit beside it) or a source-only unit (a Delphi unit without a form, or a
// C++ source file). It decides the language and the destination names, copies
// the files into the destination folder and runs every form and source step
// in its fixed order, each behind its gate.
#pragma once

#include <string>

#include "vexa/engine/pipeline_steps.h"
#include "vexa/engine/services.h"
#include "vexa/rtl/documents.h"

namespace vexa::engine {

class UnitConverter {
 public:
  UnitConverter(EngineServices& services, PipelineSteps& steps) : s_(services), steps_(steps) {}

  // `input` is a ".dfm", ".xfm" or ".fmx" file (sourceOnly false), or a lone
  // ".pas" or ".cpp" file (sourceOnly true). Exceptions of the steps reach
  // the caller.
  void ConvertFile(const std::string& input, bool sourceOnly);

 private:
  void ConvertUnit(const std::string& input, bool sourceOnly, rtl::DocumentSession& documents);
  // A form no step can read: kept as it stands, reported by the caller.
  void KeepUnconverted(const std::string& input, const std::string& form, rtl::DocumentSession& documents);
  void ReportUnreadable(const std::string& what, const std::string& cause);
  void Breadcrumb(const std::string& value);
  void CustomRuleTables(const std::string& form, const std::string& unit, bool dataModule,
                        const std::string& displayName);
  void CopyTemplateUnit(const std::string& form);

  EngineServices& s_;
  PipelineSteps& steps_;
};

}  // namespace vexa::engine
