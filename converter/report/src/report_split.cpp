// Cutting a form text into one QuickReport source text (.qr) per report.
#include <optional>

#include "vexa/engine/text_utils.h"
#include "vexa/report/qr_to_fr.h"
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

}  // namespace

void SplitQuickReps(const std::string& form, const std::string& reportFolder, std::vector<std::string>& list) {
  const std::string source = engine::Add_Backslash(reportFolder) + "_VEXA_QR2FR_Source/";
  rtl::ForceDirectories(source);  // makes the report folder too
  const std::string copy = source + rtl::ChangeFileExt(rtl::ExtractFileName(form), ".qr");
  rtl::CopyFileOverwrite(form, copy);

  const std::optional<std::string> bytes = rtl::ReadFileBytes(form);
  const StringList lines = bytes ? rtl::SplitLines(*bytes) : StringList{};
  // Reports are cut by the lines the parser gives each object, so text inside
  // values (a caption holding "object ", a collection's "end") never moves a
  // report's end.
  std::vector<LineRange> ranges;
  const streaming::ParseResult parsed = streaming::ParseObjectText(bytes.value_or(""));
  if (parsed.ok())
    FindReports(parsed.root, lines, ranges);
  else
    ranges = ReportsByLines(lines);

  const std::string stem = engine::StrTran(rtl::ExtractFileName(form), ".fmx", "");
  int counter = 1;
  for (const LineRange& range : ranges) {
    StringList text;
    for (int n = range.first; n <= range.last; ++n) {
      const std::string& line = lines[static_cast<std::size_t>(n - 1)];
      text.push_back(n == range.first ? rtl::Trim(line) : line);
    }
    const std::string path = source + stem + (counter == 1 ? "" : "_" + std::to_string(counter)) + ".qr";
    rtl::WriteLines(path, text);
    list.push_back(path);
    ++counter;
  }
  if (ranges.empty()) rtl::DeleteFileIfExists(copy);
}

}  // namespace vexa::report
