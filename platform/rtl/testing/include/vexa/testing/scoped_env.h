// Test helper: an environment variable set or unset for the life of an
// object, and put back as it was when the object goes.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace vexa::testing {

// Sets the variable to `value`, or unsets it for std::nullopt; the old value
// (or its absence) comes back on destruction.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vexa::testing
