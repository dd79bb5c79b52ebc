// Shared pieces of the form-editor tests: engine services with a chosen
// target, fixtures, golden comparison and the well-formedness check.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "vexa/engine/random_source.h"
#include "vexa/engine/services.h"
#include "vexa/engine/testing/fake_services.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/golden.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::engine::testsupport {

inline std::string FixturePath(std::string_view name) {
  return std::string(VEXA_SOURCE_DIR) + "/converter/engine/form/tests/fixtures/" + std::string(name);
}

inline std::string ReadFixture(std::string_view name) { return vexa::testing::ReadFile(FixturePath(name)); }

// Golden files are stored with LF line ends; the editors write CR LF.
inline std::string Crlf(std::string_view lf) {
  std::string r;
  r.reserve(lf.size() + lf.size() / 16);
  for (char c : lf) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

inline std::string Lf(std::string_view crlf) {
  std::string r;
  for (std::size_t i = 0; i < crlf.size(); ++i)
    if (!(crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n')) r += crlf[i];
  return r;
}

// The output against its golden in fixtures/ (vexa/testing/golden.h).
inline void ExpectGolden(const std::string& actual, std::string_view goldenName) {
  vexa::testing::ExpectGolden(actual, FixturePath(goldenName));
}

// Every form text an editor writes must still read as object text.
inline void ExpectWellFormed(const std::string& text, std::string_view what) {
  std::string error;
  EXPECT_TRUE(vexa::streaming::IsWellFormedObjectText(text, &error)) << what << ": " << error;
}

// Draws from a script, then zeros.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
  int Next(int upper) override {
    ++calls;
    if (draws_.empty()) return 0;
    int v = draws_.front();
    draws_.pop_front();
    return v % upper;
  }
  int calls = 0;

 private:
  std::deque<int> draws_;
};

// Engine services for a target code; the rest stays idle.
struct Services : fakes::FakeServices {
  explicit Services(std::string target = "DX103") {
    context.K_VEXA_IDE_OUTPUT = std::move(target);
    context.K_VEXA_IDE_OUTPUT_FMX = true;
  }
};

// A form edit on a copy of an input: the file before and after.
struct EditResult {
  std::string before;
  std::string after;
};

inline EditResult RunOnCopy(const std::string& inputBytes, const std::function<void(const std::string&)>& edit) {
  vexa::testing::TempDir dir;
  std::string path = dir / "Form.dfm";
  vexa::testing::WriteFile(path, inputBytes);
  edit(path);
  return {inputBytes, vexa::testing::ReadFile(path)};
}

// One row of a golden table: an input fixture, the edit, and the golden
// output (nullptr: the file must keep its bytes).
struct GoldenCase {
  const char* name;
  const char* input;
  std::function<void(const std::string& path)> edit;
  const char* golden;
};

inline void RunGoldenCase(const GoldenCase& c) {
  SCOPED_TRACE(c.name);
  EditResult r = RunOnCopy(ReadFixture(c.input), c.edit);
  if (c.golden == nullptr) {
    EXPECT_EQ(r.after, r.before) << c.name << ": an unmatched file keeps its bytes";
    return;
  }
  ExpectGolden(r.after, c.golden);
  ExpectWellFormed(r.after, c.name);
}

// Whether `text` holds `part` anywhere.
inline bool Holds(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace vexa::engine::testsupport
