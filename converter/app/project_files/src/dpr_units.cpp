// The units a Delphi program names with a path outside the top level of its folder, which the pass does not convert.
#include "vexa/app/dpr_units.h"

#include <filesystem>
#include <optional>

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
bool ConvertedByThePass(const fs::path& unit, const std::string& folder) {
  if (!rtl::SamePath(unit.parent_path().string(), folder)) return false;
  const std::optional<std::string> found =
      rtl::FindFileIgnoreCase(rtl::IncludeTrailingSeparator(folder) + unit.filename().string());
  std::error_code ec;
  return found && fs::is_regular_file(*found, ec);
}

}  // namespace

std::vector<DprUnit> UnitsOutsideTheFolder(const std::string& dprText, const std::string& folder) {
  const std::size_t uses = pascal::FindKeyword(dprText, "uses");
  if (uses == std::string::npos) return {};
  const std::string_view clause = std::string_view(dprText).substr(uses + 4);
  std::vector<DprUnit> outside;
  for (const engine::uses::ClauseMember& m : engine::uses::ScanClause(clause)) {
    if (m.inFileStart == std::string::npos) continue;
    const std::string written = Unquoted(clause.substr(m.inFileStart, m.inFileEnd - m.inFileStart));
    const fs::path unit = Resolved(written, folder);
    if (ConvertedByThePass(unit, folder)) continue;
    std::error_code ec;
    outside.push_back({std::string(clause.substr(m.nameStart, m.nameEnd - m.nameStart)), written, unit.string(),
                       fs::exists(unit, ec)});
  }
  return outside;
}

void Dpr_ReportUnitsNotConverted(engine::EngineServices& s, const std::string& sourceDpr, const std::string& copy) {
  std::optional<std::string> text;
  try {
    text = rtl::ReadFileBytes(copy);
  } catch (const rtl::FileError&) {
    return;  // its copy has reported it
  }
  if (!text || engine::IsUtf16Text(*text)) return;
  const std::vector<DprUnit> units = UnitsOutsideTheFolder(*text, rtl::ExtractFilePath(sourceDpr));
  if (units.empty()) return;
  const std::string program = rtl::PrintableName(sourceDpr);
  std::string listed;
  for (const DprUnit& u : units) {
    const std::string unit = rtl::PrintableName(u.name + " in '" + u.written + "' (" + u.resolved +
                                                (u.exists ? "" : ", no such file") + ")");
    s.log.Log_LineIndented("unit of the project neither converted nor copied : " + program + " : " + unit);
    listed += "\n  " + unit;
  }
  s.messages.Show("The project " + program +
                      " names units outside the top level of its folder, which is all a conversion reads: they "
                      "were neither converted nor copied, and the converted project still names them:" +
                      listed,
                  "Warning", ui::MessageIcon::Warning);
}

}  // namespace vexa::app
