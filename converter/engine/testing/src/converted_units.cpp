// Converted units judged against their sources: under every choice of the
// conditions that leaves a source well formed, its converted unit is too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vexa/engine/testing/pascal_structure.h"

namespace vexa::pascal_check {
namespace {

namespace fs = std::filesystem;

std::string TruthText(bool value) { return value ? "true" : "false"; }

// The faults of a converted unit, each with the choices it shows under, in
// the order first found.
struct Judgement {
  struct Finding {
    Fault fault;
    std::vector<std::string> choices;
  };
  std::vector<Finding> findings;
  bool sourceRead = false;  // the source is well formed under some choice
  std::string sourceFault;  // the source's fault under the first choice, as text

  void Add(const Fault& fault, const std::string& choice) {
    auto it = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.fault.line == fault.line && f.fault.cause == fault.cause;
    });
    if (it == findings.end()) it = findings.insert(findings.end(), {fault, {}});
    if (!choice.empty()) it->choices.push_back(choice);
  }

  std::string Text(const std::string& name) const {
    std::string text;
    for (const Finding& f : findings) {
      text += name + " line " + std::to_string(f.fault.line) + ": " + f.fault.cause;
      constexpr std::size_t kShown = 4;
      for (std::size_t k = 0; k < f.choices.size() && k < kShown; ++k)
        text += (k == 0 ? " under " : ", ") + f.choices[k];
      if (f.choices.size() > kShown) text += " and " + std::to_string(f.choices.size() - kShown) + " more choices";
      text += "\n";
    }
    return text;
  }
};

Judgement Judge(std::string_view source, std::string_view converted) {
  const Unit from(source);
  const Unit to(converted);
  Judgement judgement;
  if (!from.TextFault())
    if (const auto fault = to.TextFault()) judgement.Add(*fault, "");
  std::vector<std::string> conditions = from.Conditions();
  for (const std::string& key : to.Conditions())
    if (std::find(conditions.begin(), conditions.end(), key) == conditions.end()) conditions.push_back(key);
  bool first = true;
  for (const Choice& choice : Choices(conditions)) {
    const auto sourceFault = from.BlockFault(choice);
    if (first && sourceFault)
      judgement.sourceFault =
          "line " + std::to_string(sourceFault->line) + ": " + sourceFault->cause + " under " + choice.description;
    first = false;
    if (sourceFault) continue;
    judgement.sourceRead = true;
    if (const auto fault = to.BlockFault(choice)) judgement.Add(*fault, choice.description);
  }
  return judgement;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool IsPascalUnit(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".pas" || extension == ".dpr" || extension == ".dpk";
}

}  // namespace

std::vector<Choice> Choices(const std::vector<std::string>& conditions, std::size_t bound) {
  if (conditions.empty()) return {{false, "", "{no conditions}"}};
  if (conditions.size() == 1) {
    const std::string& key = conditions[0];
    return {{false, "", "{" + key + "=false}"}, {true, "", "{" + key + "=true}"}};
  }
  std::vector<Choice> choices = {{false, "", "{all false}"}, {true, "", "{all true}"}};
  for (std::size_t k = 0; k < conditions.size() && k < bound; ++k)
    for (const bool base : {false, true})
      choices.push_back(
          {base, conditions[k], "{" + conditions[k] + "=" + TruthText(!base) + ", others " + TruthText(base) + "}"});
  return choices;
}

std::string ConvertedUnitFaults(const std::string& name, std::string_view source, std::string_view converted) {
  return Judge(source, converted).Text(name);
}

FolderReport CheckConvertedFolder(const std::string& sourceFolder, const std::string& convertedFolder) {
  std::vector<fs::path> units;
  for (const auto& entry : fs::directory_iterator(sourceFolder))
    if (entry.is_regular_file() && IsPascalUnit(entry.path())) units.push_back(entry.path());
  std::sort(units.begin(), units.end());
  FolderReport report;
  for (const fs::path& unit : units) {
    const std::string name = unit.filename().string();
    const fs::path converted = fs::path(convertedFolder) / name;
    if (!fs::is_regular_file(converted)) continue;
    ++report.units;
    const Judgement judgement = Judge(ReadBytes(unit), ReadBytes(converted));
    report.faults += judgement.Text(name);
    if (!judgement.sourceRead) report.unread += name + " " + judgement.sourceFault + "\n";
  }
  return report;
}

}  // namespace vexa::pascal_check
