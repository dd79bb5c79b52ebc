// The report conversion of one form file: form name, split, event lines out,
// reading each report and converting it, one failure at a time.
#include <exception>

#include "vexa/engine/form_text.h"
#include "vexa/engine/text_utils.h"
#include "vexa/report/qr_to_fr.h"
#include "vexa/report/report_ancestry.h"
#include "vexa/report/report_controls.h"
#include "vexa/report/report_value_ranges.h"
#include "vexa/report/vexa_report_qr2fr.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::report {
namespace {

// A path or name as messages and the log quote it.
std::string Shown(const std::string& text) { return rtl::PrintableName(text); }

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

// Whether any object of the tree is of a class that reports hold.
bool HoldsQuickReportObjects(const streaming::ObjectNode& node) {
  if (FindReportClass(node.className)) return true;
  for (const auto& child : node.children)
    if (HoldsQuickReportObjects(child)) return true;
  return false;
}

// A report folder that cannot be made (a file has its name): one error for
// the pass, naming the folder and the cause, and a log line for each form
// whose reports it would have held.
void FolderNotMade(engine::EngineServices& services, const std::string& form, const std::string& reportFolder,
                   const std::string& why, ReportPass* pass) {
  if (!pass || pass->foldersNotMade.insert(reportFolder).second) {
    services.messages.Show("[QR_TO_FR] Report not converted\r\nFolder : " + Shown(reportFolder) +
                               "\r\nDescription : " + Shown(why) + "\r\n",
                           "Vexa", ui::MessageIcon::Error, ui::MessageButtons::Ok);
    services.log.Logga("", "", "Report - QR To FR - FOLDER NOT MADE : " + Shown(reportFolder) + " : " + Shown(why), 0);
  }
  services.log.Logga("", "",
                     "Report - QR To FR - NOT CONVERTED : " + Shown(form) + " : the report folder cannot be made", 0);
}

}  // namespace

std::optional<std::string> FormNameOf(std::string_view firstLine) {
  if (firstLine.starts_with("\xEF\xBB\xBF")) firstLine.remove_prefix(3);
  const std::string lower = rtl::LowerAscii(firstLine);
  std::string name;
  std::size_t at = lower.find("object ");
  std::size_t keyword = 7;
  if (at == std::string::npos) {
    at = lower.find("inherited ");
    keyword = 10;
  }
  if (at != std::string::npos) {
    const std::size_t colon = lower.find(": ", at);
    if (colon != std::string::npos) name = lower.substr(at + keyword, colon - at - keyword);
  } else if (rtl::Contains(lower, "datamodule ")) {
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
                     const reports::DateTimeSource& clock, const std::string& projectFolder, ReportPass* pass) {
  // The report folders are real folders of the destination: a link left in
  // the place of one would carry the reports and the form's copy elsewhere.
  std::vector<rtl::ReplacedLink> replaced;
  std::string why;
  const bool made = rtl::ForceFoldersWithoutLinks(engine::Add_Backslash(reportFolder) + "_VEXA_QR2FR_Source/",
                                                  rtl::ExtractFilePath(form), &replaced, &why);
  for (const rtl::ReplacedLink& link : replaced)
    services.log.Logga("", "",
                       "Report - QR To FR - LINK REPLACED BY A FOLDER : " + Shown(link.path) + " (it pointed at " +
                           Shown(link.target) + ")",
                       0);
  const std::optional<rtl::StringList> formLines = rtl::ReadLines(form);
  const std::optional<std::string> formName =
      FormNameOf(formLines && !formLines->empty() ? std::string_view(formLines->front()) : std::string_view());
  if (!formName) return;

  // An inherited form holds only what differs from its ancestor: its reports
  // are read from both, as the class library loads them.
  std::optional<streaming::ObjectNode> merged;
  const streaming::ParseResult parsed = streaming::ParseObjectTextFile(form);
  if (parsed.ok() && parsed.root.keyword == streaming::ObjectKeyword::Inherited) {
    MergedForm ancestry =
        MergeWithAncestors(form, parsed.root, projectFolder.empty() ? rtl::ExtractFilePath(form) : projectFolder);
    if (!ancestry.tree) {
      // Only a form with something of a report is worth a word.
      if (!HoldsQuickReportObjects(parsed.root)) return;
      services.messages.Show("[QR_TO_FR] Report not converted\r\nFile : " + Shown(form) +
                                 "\r\nDescription : " + Shown(ancestry.why) + "\r\n",
                             "Vexa", ui::MessageIcon::Warning, ui::MessageButtons::Ok);
      services.log.Logga("", "", "Report - QR To FR - NOT CONVERTED : " + Shown(form) + " : " + Shown(ancestry.why), 0);
      return;
    }
    merged = std::move(ancestry.tree);
  }

  if (!made) {
    // Only a form with a report has lost anything.
    if (!QuickRepTexts(form, merged ? &*merged : nullptr).empty())
      FolderNotMade(services, form, reportFolder, why, pass);
    return;
  }

  std::vector<std::string> reports;
  SplitQuickReps(form, reportFolder, reports, merged ? &*merged : nullptr);
  if (reports.empty()) return;

  // Registrations live as long as this call.
  streaming::ClassRegistry registry(streaming::UnknownProperties::Keep);
  for (std::string_view name : kReportClasses)
    if (const streaming::ClassInfo* cls = FindReportClass(name)) registry.Register(*cls);

  const std::string folder = engine::Add_Backslash(reportFolder);
  for (const std::string& qrPath : reports) {
    for (std::string_view prefix : kEventPrefixes) engine::DeleteLinesByPrefix(qrPath, prefix);
    try {
      streaming::ParseResult parsed = streaming::ParseObjectText(rtl::ReadFileBytes(qrPath).value_or(""));
      if (!parsed.ok()) throw streaming::ReadError(parsed.error->line, parsed.error->message);
      // A number the controls cannot compute with is named and left to its default.
      for (const ValueOutOfRange& v : RemoveValuesOutOfRange(parsed.root, registry))
        services.log.Logga("", "",
                           "Report - QR To FR - VALUE OUT OF RANGE : " + Shown(form) + " : " + v.object + " : " +
                               v.property + " = " + v.value + " outside " + v.range + ", the default taken",
                           0);
      std::unique_ptr<streaming::Component> root = streaming::ReadComponent(parsed.root, registry);
      const auto* report = dynamic_cast<const reports::TQuickRep*>(root.get());
      if (!report)
        throw std::runtime_error("the report object is a " + std::string(root->ClassName()) + ", not a TQuickRep");
      const std::string output = folder + ReportFileName(rtl::ExtractFileName(qrPath), *formName);
      services.log.Logga("", "", "Report - QR To FR : " + Shown(output), 0);
      ConvertQuickRepToFastReport(services, qrPath, *report, output, clock);
    } catch (const std::exception& e) {
      // One report that cannot be read, converted or saved leaves the others
      // and the pass going.
      services.messages.Show("[QR_TO_FR] Report conversion error\r\nFile : " + Shown(*formName) + "\r\nDescription : " +
                                 Shown(rtl::ExtractFileName(qrPath)) + ", " + Shown(e.what()) + "\r\n",
                             "Vexa", ui::MessageIcon::Error, ui::MessageButtons::Ok);
      services.log.Logga("", "", "Report - QR To FR - ERROR CLASSING : " + Shown(qrPath), 0);
    }
  }
}

}  // namespace vexa::report
