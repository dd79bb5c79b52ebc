// Runs of the built program, headless, for the end-to-end tests of the pass:
// folder pairs as a batch, or the command line, in a test's own folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pass_test_support.h"
#include "vexa/testing/headless_run.h"

namespace vexa::app::pass_test {

inline const std::string kExamples = std::string(VEXA_SOURCE_DIR) + "/examples/";

struct Outcome {
  int code = -1;
  std::string output;  // standard output and error
};

// Runs Vexa with `args` in `dir`, its per-user folders there too.
inline Outcome RunVexa(const TempDir& dir, const std::vector<std::string>& args) {
  Outcome run;
  run.code =
      vexa::testing::RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", args, dir.path(), dir.path(), dir / "output.txt");
  run.output = ReadFile(dir / "output.txt");
  return run;
}

// Converts the pairs (source, destination; relative to `dir`) as one batch.
// `settings` adds keys to [Vexa_Setting].
inline Outcome ConvertPairs(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& pairs,
                            const std::string& settings = {}) {
  std::string batch = "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n" + settings + "[Vexa_Path]\r\n";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::string n = "00" + std::to_string(i + 1);
    batch += "Source_Path_" + n + "=" + pairs[i].first + "\r\nDestination_Path_" + n + "=" + pairs[i].second + "\r\n";
  }
  WriteFile(dir / "batch.ini", batch);
  return RunVexa(dir, {"/CONFIG:" + (dir / "batch.ini")});
}

// How often `what` stands in `text`.
inline std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace vexa::app::pass_test
