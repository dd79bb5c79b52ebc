// The user's source-line rules applied to a converted unit, line by line.
#include "vexa/engine/user_source.h"

#include <algorithm>

#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

std::string UpdateUserSourceLine(const std::vector<UserSourceRow>& rules, const std::string& line) {
  const std::string trimmed = rtl::Trim(line);
  for (const auto& rule : rules) {
    if (!rule.active || rule.originalLine.empty()) continue;
    if (!rule.partial) {
      const bool match =
          rule.caseSensitive ? trimmed == rule.originalLine : rtl::EqualsIgnoreCase(trimmed, rule.originalLine);
      if (!match) continue;
      // The trimmed line is the one occurrence of the text: replace it there,
      // so the line's own blanks stay and a match by locale folding (beyond
      // a-z) is replaced as well.
      const std::size_t lead = line.find(trimmed);
      return line.substr(0, lead) + rule.destinationLine + line.substr(lead + trimmed.size());
    }
    if (rule.caseSensitive) {
      if (rtl::Contains(trimmed, rule.originalLine)) return StrTran(line, rule.originalLine, rule.destinationLine);
    } else if (rtl::ContainsUpper(trimmed, rule.originalLine)) {
      return StrTran_CASE_INSENS(line, rule.originalLine, rule.destinationLine);
    }
  }
  return line;
}

void UpdateUserSource(EngineServices& services, const std::string& unitPath) {
  if (!services.options.Checked("cbCustomConversion_Attiva")) return;
  std::vector<UserSourceRow> rules;
  services.rules.WalkUserSource([&](const UserSourceRow& row) { rules.push_back(row); });
  if (rules.empty()) return;
  std::stable_sort(rules.begin(), rules.end(),
                   [](const UserSourceRow& a, const UserSourceRow& b) { return a.id < b.id; });

  auto lines = rtl::ReadLines(unitPath);
  if (!lines) return;
  int changed = 0;
  for (auto& line : *lines) {
    std::string result = UpdateUserSourceLine(rules, line);
    if (result != line) {
      ++changed;
      line = std::move(result);
    }
  }
  if (changed == 0) return;
  services.log.Logga("", unitPath, "USER SOURCE UPDATE - LINES: " + std::to_string(changed), 0);
  rtl::WriteLines(unitPath, *lines);
}

}  // namespace vexa::engine
