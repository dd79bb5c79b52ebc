// Test helper: the one golden-file comparison of every test.
//
// The output is compared with the golden file byte for byte, line ends
// included: goldens hold what the program writes (CR LF where it writes CR
// LF). A difference is reported with the first line that differs and both
// texts, or as a difference in the line ends alone. With the environment
// variable VEXA_UPDATE_GOLDENS=1 the output is written as the new golden
// instead, to be read and checked by hand before it is kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/testing/temp_dir.h"

namespace vexa::testing {

inline bool UpdatingGoldens() {
  const char* update = std::getenv("VEXA_UPDATE_GOLDENS");
  return update && std::string_view(update) == "1";
}

namespace golden_detail {
// Lines as written, each with its own line end ("a\r\n"), so that a
// difference in the ends alone shows too.
inline std::vector<std::string> LinesWithEnds(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

inline std::string Shown(const std::vector<std::string>& lines, std::size_t i) {
  if (i >= lines.size()) return "(end of file)";
  std::string s;
  for (char c : lines[i]) {
    if (c == '\r')
      s += "\\r";
    else if (c == '\n')
      s += "\\n";
    else
      s += c;
  }
  return s;
}
}  // namespace golden_detail

// Compares `actual` with the golden file `goldenPath` (see above).
inline void ExpectGolden(std::string_view actual, const std::string& goldenPath) {
  if (UpdatingGoldens()) {
    WriteFile(goldenPath, actual);
    return;
  }
  if (!std::filesystem::exists(goldenPath)) {
    ADD_FAILURE() << "no golden " << goldenPath << " (VEXA_UPDATE_GOLDENS=1 writes it)";
    return;
  }
  const std::string expected = ReadFile(goldenPath);
  if (actual == expected) return;
  const auto want = golden_detail::LinesWithEnds(expected), got = golden_detail::LinesWithEnds(actual);
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  ADD_FAILURE() << "golden " << goldenPath << " differs first at line " << i + 1
                << "\n  expected: " << golden_detail::Shown(want, i)
                << "\n  actual:   " << golden_detail::Shown(got, i);
}

}  // namespace vexa::testing
