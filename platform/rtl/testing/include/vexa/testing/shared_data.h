// Test helper: the shared data beside the project (real projects by others,
// reference lists), found through VEXA_SHARED_DIR.
//
// A test that needs a piece of it is skipped when it is missing on a
// developer's machine, and fails under CI=true, where it must be there: a
// run that skips them would pass without having converted a real project.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace vexa::testing {

inline std::string SharedPath(std::string_view relative) {
  return std::string(VEXA_SHARED_DIR) + "/" + std::string(relative);
}

inline bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace vexa::testing

// Skips the test (fails it under CI=true) when `path` is missing.
#define VEXA_REQUIRE_SHARED(path)                                                                \
  do {                                                                                           \
    const std::string vexa_shared_path_ = (path);                                                \
    if (!std::filesystem::exists(vexa_shared_path_)) {                                           \
      if (::vexa::testing::InContinuousIntegration()) FAIL() << "missing " << vexa_shared_path_; \
      GTEST_SKIP() << "no shared data at " << vexa_shared_path_;                                 \
    }                                                                                            \
  } while (0)
