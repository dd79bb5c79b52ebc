// Marks the window busy for the length of an operation (a pass, a batch, the
// start-up exchange): the named controls are disabled and the busy flag is
// set. Leaving the scope, by return or by exception, restores each control's
// enabled state and clears the flag, so a failure never leaves the window
// half-locked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vexa/ui/option_controls.h"

namespace vexa::ui {

class BusyGuard {
 public:
  BusyGuard(OptionControls& controls, const std::vector<std::string>& names, bool& busy)
      : controls_(controls), busy_(busy), wasBusy_(busy) {
    for (const auto& n : names) {
      saved_.emplace_back(n, controls_.Enabled(n));
      controls_.SetEnabled(n, false);
    }
    busy_ = true;
  }
  ~BusyGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) controls_.SetEnabled(it->first, it->second);
    busy_ = wasBusy_;
  }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  OptionControls& controls_;
  bool& busy_;
  bool wasBusy_;
  std::vector<std::pair<std::string, bool>> saved_;
};

}  // namespace vexa::ui
