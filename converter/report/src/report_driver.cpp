// The report conversion of one form file: form name, split, event lines out,
// reading each report and converting it, one failure at a time.
#include <exception>

#include "vexa/engine/form_text.h"
#include "vexa/engine/text_utils.h"
#include "vexa/report/qr_to_fr.h"
#include "vexa/report/report_controls.h"
#include "vexa/report/vexa_report_qr2fr.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::report {
namespace {

// The classes a report may hold, in the order they are registered.
// clang-format off
constexpr std::string_view kReportClasses[] = {
    "TQRRichText",   "TQRDBRichText",  "TQRPRichtext",   "TQRAngledLabel",   "TQRBand",      "TQRBarCod",
    "TQRBarcode",    "TQRCheckBox",    "TQRChildBand",   "TQRCompositeReport", "TQRDBCheckBox", "TQRDBImage",
    "TQRDBText",     "TQRExpr",        "TQRExprMemo",    "TQRFrameline",     "TQRGroup",     "TQRHRule",
    "TQRHTMLLabel",  "TQRImage",       "TQRLabel",       "TQRLoopBand",      "TQRMemo",      "TQRMyImage",
    "TQRPBand",      "TQRPCheckBox",   "TQRPChildBand",  "TQRPDBImage",      "TQRPDBText",   "TQRPDFShape",
    "TQRPExpr",      "TQRPExprCheckbox", "TQRPGrid",     "TQRPLabel",        "TQRPMemo",     "TQRPQuickrep",
    "TQRPShape",     "TQRShadowRect",  "TQRShape",       "TQRStringsBand",   "TQRSubDetail", "TQRSysData",
    "TQRWildBand",   "TQuickAbstractRep", "TQuickRep",   "TBarCod",          "TDBBarCod",    "TQRBarCod",
    "TQRDBBarCod",
};
// clang-format on

// clang-format off
constexpr std::string_view kEventPrefixes[] = {
    "AfterPreview =",     "AfterPrint =",  "BeforePrint =",   "OnApplyPrinterSettings =", "OnEndPage =",
    "OnGetPrinterSettings =", "OnNeedData =", "OnPreview =",  "OnPrevXEvent =",           "OnStandPrevEvent =",
    "OnStartPage =",      "OnAfterPrint =", "OnPBeforePrint =", "OnPrint =",
};
// clang-format on

}  // namespace

std::optional<std::string> FormNameOf(std::string_view firstLine) {
  if (firstLine.starts_with("\xEF\xBB\xBF")) firstLine.remove_prefix(3);
  const std::string lower = rtl::LowerAscii(firstLine);
  std::string name;
  if (const std::size_t at = lower.find("object "); at != std::string::npos) {
    const std::size_t colon = lower.find(": ", at);
    if (colon != std::string::npos) name = lower.substr(at + 7, colon - at - 7);
  } else if (rtl::Contains(lower, "inherited ") || rtl::Contains(lower, "datamodule ")) {
    return std::nullopt;
  } else {
    name = lower;
  }
  // The name goes into file names.
  std::erase_if(name, [](char c) { return !engine::IsIdentifierChar(c); });
  return name;
}

std::string ReportFileName(std::string_view qrFileName, std::string_view formName) {
  std::string name = engine::StrTran(std::string(qrFileName) + "_" + std::string(formName), ".qr", "");
  return engine::StrTran(name, ".", "_") + "_QR.fr3";
}

void ConvertQuickRepToFastReport(engine::EngineServices& services, const std::string& qrPath,
                                 const reports::TQuickRep& report, const std::string& fr3Path,
                                 const reports::DateTimeSource& clock) {
  reports::FrxReport destination(clock);
  TVexa_Report_QR2FR converter(services);
  converter.FileTestoOrigine = qrPath;
  converter.Original = &report;
  converter.Destination = &destination;
  converter.Convert();
  destination.SaveToFile(fr3Path);
}

void Report_QR_To_FR(engine::EngineServices& services, const std::string& form, const std::string& reportFolder,
                     const reports::DateTimeSource& clock) {
  rtl::ForceDirectories(reportFolder);
  const std::optional<rtl::StringList> formLines = rtl::ReadLines(form);
  const std::optional<std::string> formName =
      FormNameOf(formLines && !formLines->empty() ? std::string_view(formLines->front()) : std::string_view());
  if (!formName) return;

  std::vector<std::string> reports;
  SplitQuickReps(form, reportFolder, reports);
  if (reports.empty()) return;

  // Registrations live as long as this call.
  streaming::ClassRegistry registry(streaming::UnknownProperties::Keep);
  for (std::string_view name : kReportClasses)
    if (const streaming::ClassInfo* cls = FindReportClass(name)) registry.Register(*cls);

  const std::string folder = engine::Add_Backslash(reportFolder);
  for (const std::string& qrPath : reports) {
    for (std::string_view prefix : kEventPrefixes) engine::DeleteLinesByPrefix(qrPath, prefix);
    try {
      const std::string text = rtl::ReadFileBytes(qrPath).value_or("");
      std::unique_ptr<streaming::Component> root = streaming::ReadComponentFromText(text, registry);
      const auto* report = dynamic_cast<const reports::TQuickRep*>(root.get());
      if (!report)
        throw std::runtime_error("the report object is a " + std::string(root->ClassName()) + ", not a TQuickRep");
      const std::string output = folder + ReportFileName(rtl::ExtractFileName(qrPath), *formName);
      services.log.Logga("", "", "Report - QR To FR : " + output, 0);
      ConvertQuickRepToFastReport(services, qrPath, *report, output, clock);
    } catch (const std::exception& e) {
      // One report that cannot be read, converted or saved leaves the others
      // and the pass going.
      services.messages.Show("[QR_TO_FR] Report conversion error\r\nFile : " + *formName +
                                 "\r\nDescription : " + rtl::ExtractFileName(qrPath) + ", " + e.what() + "\r\n",
                             "Vexa", ui::MessageIcon::Error, ui::MessageButtons::Ok);
      services.log.Logga("", "", "Report - QR To FR - ERROR CLASSING : " + qrPath, 0);
    }
  }
}

}  // namespace vexa::report
