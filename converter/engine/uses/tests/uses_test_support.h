// A unit-converter setting for the source steps: engine services over an
// in-memory rule table and a temporary folder holding the source folder
// "src/" and the destination folder "dst/".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/services.h"
#include "vexa/engine/testing/fake_services.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/testing/temp_dir.h"
#include "vexa/ui/option_controls.h"

namespace vexa::engine::testing {

struct Setting : fakes::FakeServices {
  Setting() {
    services.userDataFolder = dir / "user/";
    services.programFolder = dir / "program/";
    ui::AddEngineControls(options);
    options.SetText("ediDir_Partenza", dir / "src");
    options.SetText("ediDestDir", dir / "dst");
    std::filesystem::create_directories(dir / "src");
    std::filesystem::create_directories(dir / "dst");
    context.K_VEXA_IDE_OUTPUT = "DX103";
    context.K_VEXA_IDE_OUTPUT_FMX = true;
    options.SetChecked("cbUpdateSourceCode", true);
  }

  // Writes `text` as the destination file `name` and returns its path.
  std::string Unit(const std::string& name, std::string_view text) {
    std::string path = dir / ("dst/" + name);
    vexa::testing::WriteFile(path, text);
    return path;
  }
  // A file of the source project, for the project-unit lookup.
  void SourceFile(const std::string& name, std::string_view text = "unit x;\r\n") {
    vexa::testing::WriteFile(dir / ("src/" + name), text);
  }

  vexa::testing::TempDir dir;
};

// Lines joined with CR LF after each, as every rewritten file is.
inline std::string CrLf(const std::vector<std::string>& lines) { return rtl::JoinLines(lines); }

inline std::vector<std::string> LinesOf(const std::string& path) {
  return rtl::SplitLines(vexa::testing::ReadFile(path));
}

// The unit names of the rebuilt Delphi clause: from the line after the uses
// line to the line that ends with ";".
inline std::vector<std::string> ClauseUnits(const std::vector<std::string>& lines) {
  std::vector<std::string> units;
  std::size_t i = 0;
  while (i < lines.size() && rtl::UpperAscii(lines[i]) != "USES") ++i;
  for (++i; i < lines.size(); ++i) {
    std::string text = lines[i];
    const bool last = rtl::EndsWith(rtl::TrimRight(text), ";");
    for (char& c : text)
      if (c == ',' || c == ';') c = ' ';
    std::size_t p = 0;
    while (p < text.size()) {
      while (p < text.size() && text[p] == ' ') ++p;
      std::size_t q = p;
      while (q < text.size() && text[q] != ' ') ++q;
      if (q > p) units.push_back(text.substr(p, q - p));
      p = q;
    }
    if (last) break;
  }
  return units;
}

// Lines of the rebuilt C++ block that are include lines, from the banner to
// the comment label.
inline std::vector<std::string> BlockIncludes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& line : lines) {
    if (rtl::StartsWith(line, "//** Converted with Vexa")) in = true;
    if (rtl::StartsWith(line, "//**   Original")) break;
    if (in && rtl::StartsWith(line, "#include")) out.push_back(line);
  }
  return out;
}

inline bool Has(const std::vector<std::string>& list, std::string_view value) {
  for (const auto& v : list)
    if (v == value) return true;
  return false;
}

}  // namespace vexa::engine::testing
