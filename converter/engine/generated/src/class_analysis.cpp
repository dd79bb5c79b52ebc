// The class analyser files of a form.
#include "vexa/engine/class_analysis.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "vexa/engine/form_text.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

int FM_WriteClassAnalysis(EngineServices& services, const std::string& form, const std::string& csvFile) {
  if (!BoxChecked(services, "cbCreateClassBeforeAfter")) return 0;
  rtl::DeleteFileIfExists(csvFile);

  const auto snapshot = RequireFormSnapshot(form);
  const rtl::StringList& lines = *snapshot->lines;
  const FormScan& scan = snapshot->scan;
  std::vector<std::pair<std::string, int>> classes;  // in the order first met
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!scan.IsObject(i) || !rtl::StartsWithIgnoreCase(rtl::Trim(line), "object ")) continue;
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) continue;
    std::string cls = rtl::Trim(std::string_view(line).substr(colon + 1));
    cls = rtl::Trim(std::string_view(cls).substr(0, cls.find('[')));
    if (cls.empty()) continue;
    auto known = std::find_if(classes.begin(), classes.end(),
                              [&](const auto& c) { return rtl::EqualsIgnoreCase(c.first, cls); });
    if (known != classes.end())
      ++known->second;
    else
      classes.emplace_back(std::move(cls), 1);
  }
  if (classes.empty()) return 0;
  rtl::StringList csv;
  csv.reserve(classes.size());
  for (const auto& [cls, count] : classes) csv.push_back(cls + ";" + form + ";" + std::to_string(count));
  rtl::WriteLines(csvFile, csv);
  return static_cast<int>(classes.size());
}

}  // namespace vexa::engine
