// The units a Delphi program names with a path outside the top level of its folder, which the pass does not convert.
#include "vexa/app/dpr_units.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

#include "vexa/engine/pascal_text.h"
#include "vexa/engine/uses_clause.h"
#include "vexa/engine/utf16_text.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::app {

namespace {

namespace fs = std::filesystem;
namespace pascal = engine::pascal;

// A quoted string as it stands in the source ('it''s.pas'): its quotes taken
// off and each doubled quote made one.
std::string Unquoted(std::string_view quoted) {
  if (!quoted.empty()) quoted.remove_prefix(1);
  if (quoted.ends_with('\'')) quoted.remove_suffix(1);
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    out += quoted[i];
    if (quoted[i] == '\'' && i + 1 < quoted.size() && quoted[i + 1] == '\'') ++i;
  }
  return out;
}

// Where the program's folder finds the unit: a path written for Windows, taken
// from that folder when relative.
fs::path Resolved(const std::string& written, const std::string& folder) {
  fs::path path(rtl::NormalizePath(written));
  if (!path.is_absolute()) path = fs::path(rtl::IncludeTrailingSeparator(folder)) / path;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

// The pass converts every unit at the top level of the folder, its name
// found ignoring case.
bool AtTheTopLevel(const fs::path& unit, const std::string& folder) {
  return rtl::SamePath(unit.parent_path().string(), folder);
}
bool ConvertedByThePass(const fs::path& unit, const std::string& folder) {
  const std::optional<std::string> found =
      rtl::FindFileIgnoreCase(rtl::IncludeTrailingSeparator(folder) + unit.filename().string());
  std::error_code ec;
  return found && fs::is_regular_file(*found, ec);
}

constexpr std::string_view kUses = "uses";

// A unit's line in the log and the warning: as the program names it, and
// where that is.
std::string Described(const DprUnit& u) {
  return rtl::PrintableName(u.name + " in '" + u.written + "' (" + u.resolved +
                            (u.outside && !u.exists ? ", no such file" : "") + ")");
}

}  // namespace

std::vector<DprUnit> UnitsNotConverted(const std::string& dprText, const std::string& folder) {
  std::vector<DprUnit> units;
  std::set<std::string> listed;
  for (std::size_t uses = pascal::FindKeyword(dprText, kUses); uses != std::string::npos;
       uses = pascal::FindKeyword(dprText, kUses, uses + kUses.size())) {
    const std::string_view clause = std::string_view(dprText).substr(uses + kUses.size());
    for (const engine::uses::ClauseMember& m : engine::uses::ScanClause(clause)) {
      if (m.inFileStart == std::string::npos) continue;
      const std::string written = Unquoted(clause.substr(m.inFileStart, m.inFileEnd - m.inFileStart));
      const fs::path unit = Resolved(written, folder);
      const bool outside = !AtTheTopLevel(unit, folder);
      if (!outside && ConvertedByThePass(unit, folder)) continue;
      std::string name(clause.substr(m.nameStart, m.nameEnd - m.nameStart));
      if (!listed.insert(rtl::UpperAscii(name) + '\n' + unit.string()).second) continue;
      std::error_code ec;
      units.push_back({std::move(name), written, unit.string(), outside, fs::exists(unit, ec)});
    }
  }
  return units;
}

void Dpr_ReportUnitsNotConverted(engine::EngineServices& s, const std::string& sourceDpr, const std::string& copy) {
  std::optional<std::string> text;
  try {
    text = rtl::ReadFileBytes(copy);
  } catch (const rtl::FileError&) {
    return;  // its copy has reported it
  }
  if (!text || engine::IsUtf16Text(*text)) return;
  const std::vector<DprUnit> units = UnitsNotConverted(*text, rtl::ExtractFilePath(sourceDpr));
  if (units.empty()) return;
  const std::string program = rtl::PrintableName(sourceDpr);
  std::string outside, missing;
  for (const DprUnit& u : units) {
    const std::string unit = Described(u);
    s.log.Log_LineIndented(
        (u.outside ? "unit of the project neither converted nor copied : " : "unit of the project missing : ") +
        program + " : " + unit);
    (u.outside ? outside : missing) += "\n  " + unit;
  }
  std::vector<std::string> paragraphs;
  if (!outside.empty())
    paragraphs.push_back("The project " + program +
                         " names units outside the top level of its folder, which is all a conversion reads: they "
                         "were neither converted nor copied, and the converted project still names them:" +
                         outside);
  if (!missing.empty())
    paragraphs.push_back("The project " + program +
                         " names units whose files are missing, and the converted project still names them:" + missing);
  const std::string message = rtl::Join(paragraphs, "\n");
  s.messages.Show(message, "Warning", ui::MessageIcon::Warning);
}

}  // namespace vexa::app
