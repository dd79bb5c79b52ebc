// Cutting a form text into one QuickReport source text (.qr) per report.
#include <optional>

#include "vexa/engine/text_utils.h"
#include "vexa/report/qr_to_fr.h"
#include "vexa/report/report_controls.h"
#include "vexa/reports/quickreport.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"

namespace vexa::report {
namespace {

using rtl::StringList;

struct LineRange {
  int first, last;  // 1-based, inclusive
};

// The objects of the parsed form whose object line holds ": TQuickRep", at
// any depth, in file order; a report's own children are not searched.
void FindReports(const streaming::ObjectNode& node, const StringList& lines, std::vector<LineRange>& out) {
  const auto lineAt = [&](int n) -> const std::string& { return lines[static_cast<std::size_t>(n - 1)]; };
  if (node.line >= 1 && node.line <= static_cast<int>(lines.size()) &&
      rtl::Contains(lineAt(node.line), ": TQuickRep")) {
    out.push_back({node.line, node.endLine});
    return;
  }
  for (const auto& child : node.children) FindReports(child, lines, out);
}

// The line count that closes each report when the form does not parse:
// lines holding "object " open an object, a trimmed "end" closes one.
std::vector<LineRange> ReportsByLines(const StringList& lines) {
  std::vector<LineRange> ranges;
  bool inside = false;
  int depth = 0, first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!inside && !rtl::Contains(line, ": TQuickRep")) continue;
    if (!inside) first = static_cast<int>(i) + 1;
    inside = true;
    if (rtl::Contains(line, "object ")) ++depth;
    if (rtl::Trim(line) == "end") --depth;
    if (depth == 0) {
      ranges.push_back({first, static_cast<int>(i) + 1});
      inside = false;
    }
  }
  return ranges;
}

// A form whose class derives from TQuickRep holds its bands at the top: only
// a report can hold a band.
bool RootIsReport(const streaming::ObjectNode& root) {
  for (const auto& child : root.children)
    if (reports::IsQuickReportBandClass(child.className)) return true;
  return false;
}

void AllObjects(streaming::ObjectNode& node) {
  node.keyword = streaming::ObjectKeyword::Object;
  for (auto& child : node.children) AllObjects(child);
}

// The text of a report object, written from the tree.
StringList ReportText(streaming::ObjectNode report) {
  AllObjects(report);
  return rtl::SplitLines(streaming::WriteObjectText(report));
}

// A report form as the report: read as a TQuickRep, without the form's
// other components (data sets, data sources), which are not the report's.
StringList ReportFormText(streaming::ObjectNode root) {
  root.className = "TQuickRep";
  std::erase_if(root.children, [](const streaming::ObjectNode& child) { return !FindReportClass(child.className); });
  return ReportText(std::move(root));
}

// The reports of a tree, each one's text: the objects of class TQuickRep, at any depth.
void TreeReports(const streaming::ObjectNode& node, std::vector<StringList>& out) {
  if (node.className == "TQuickRep") {
    out.push_back(ReportText(node));
    return;
  }
  for (const auto& child : node.children) TreeReports(child, out);
}

}  // namespace

std::vector<StringList> QuickRepTexts(const std::string& form, const streaming::ObjectNode* tree) {
  std::vector<StringList> texts;
  if (tree) {
    if (RootIsReport(*tree))
      texts.push_back(ReportFormText(*tree));
    else
      TreeReports(*tree, texts);
    return texts;
  }
  const std::optional<std::string> bytes = rtl::ReadFileBytes(form);
  const StringList lines = bytes ? rtl::SplitLines(*bytes) : StringList{};
  // Reports are cut by the lines the parser gives each object, so text inside
  // values (a caption holding "object ", a collection's "end") never moves a
  // report's end.
  std::vector<LineRange> ranges;
  const streaming::ParseResult parsed = streaming::ParseObjectText(bytes.value_or(""));
  if (parsed.ok() && RootIsReport(parsed.root))
    texts.push_back(ReportFormText(parsed.root));
  else if (parsed.ok())
    FindReports(parsed.root, lines, ranges);
  else
    ranges = ReportsByLines(lines);
  for (const LineRange& range : ranges) {
    StringList& text = texts.emplace_back();
    for (int n = range.first; n <= range.last; ++n) {
      const std::string& line = lines[static_cast<std::size_t>(n - 1)];
      text.push_back(n == range.first ? rtl::Trim(line) : line);
    }
  }
  return texts;
}

void SplitQuickReps(const std::string& form, const std::string& reportFolder, std::vector<std::string>& list,
                    const streaming::ObjectNode* tree) {
  const std::string source = engine::Add_Backslash(reportFolder) + "_VEXA_QR2FR_Source/";
  rtl::ForceDirectories(source);  // makes the report folder too
  const std::string copy = source + rtl::ChangeFileExt(rtl::ExtractFileName(form), ".qr");
  rtl::CopyFileOverwrite(form, copy);

  const std::vector<StringList> texts = QuickRepTexts(form, tree);
  const std::string stem = engine::StrTran(rtl::ExtractFileName(form), ".fmx", "");
  int counter = 1;
  for (const StringList& text : texts) {
    const std::string path = source + stem + (counter == 1 ? "" : "_" + std::to_string(counter)) + ".qr";
    rtl::WriteLines(path, text);
    list.push_back(path);
    ++counter;
  }
  if (texts.empty()) rtl::DeleteFileIfExists(copy);
}

}  // namespace vexa::report
