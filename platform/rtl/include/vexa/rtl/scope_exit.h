// Runs a function when the scope is left, by return or by exception, so that
// a state set for the length of an operation is always restored.
#pragma once

#include <utility>

namespace vexa::rtl {

template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() {
    if (active_) f_();
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  void Release() { active_ = false; }

 private:
  F f_;
  bool active_ = true;
};

}  // namespace vexa::rtl
