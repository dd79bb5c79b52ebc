// Report conversion of one form file: every QuickReport report it holds is
// cut out as a .qr text, read into live report objects and saved as a
// FastReport .fr3 file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"
#include "vexa/report/report_pass.h"
#include "vexa/reports/fastreport.h"
#include "vexa/reports/quickreport.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_model.h"
#include "vexa/streaming/object_text.h"

namespace vexa::report {

// The whole step for one form file. `reportFolder` receives the .fr3 files,
// its sub-folder "_VEXA_QR2FR_Source" the .qr texts and a copy of the form.
// A report that cannot be read, converted or saved is reported (box and log
// line) and the next one goes on; a number outside the range its control can
// have is named in the log and the control takes the property's default. An
// inherited form is converted with its ancestor forms, looked for in
// `projectFolder` (empty: the form's folder); one that holds QuickReport
// objects and cannot be merged is reported. A report folder that cannot be
// made is an error once per `pass` (every call, without one) and only for
// a form that holds a report; each such form is named in the log.
void Report_QR_To_FR(engine::EngineServices& services, const std::string& form, const std::string& reportFolder,
                     const reports::DateTimeSource& clock = reports::LocalDateTimeNow,
                     const std::string& projectFolder = {}, ReportPass* pass = nullptr);

// Writes one .qr text per report of the form and appends each path to `list`.
// A form whose root holds bands is itself the report. `tree`, when given,
// is the form's object tree to cut the reports from (an inherited form
// merged with its ancestors) in place of the file's text.
void SplitQuickReps(const std::string& form, const std::string& reportFolder, std::vector<std::string>& list,
                    const streaming::ObjectNode* tree = nullptr);
// The text of each report of the form (or of `tree`), in the order
// SplitQuickReps writes them; nothing is written.
std::vector<rtl::StringList> QuickRepTexts(const std::string& form, const streaming::ObjectNode* tree = nullptr);

void ConvertQuickRepToFastReport(engine::EngineServices& services, const std::string& qrPath,
                                 const reports::TQuickRep& report, const std::string& fr3Path,
                                 const reports::DateTimeSource& clock);

// The form name of the form's first line, lower case, letters, digits and
// "_" only; nullopt for a form that is skipped (data modules).
std::optional<std::string> FormNameOf(std::string_view firstLine);
// "Unit1.dfm_2.qr" and "form1" give "Unit1_dfm_2_form1_QR.fr3".
std::string ReportFileName(std::string_view qrFileName, std::string_view formName);

}  // namespace vexa::report
