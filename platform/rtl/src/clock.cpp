// The system clock and the tick count behind the injectable clock.
#include "vexa/rtl/clock.h"

#include <thread>

namespace vexa::rtl {

std::uint32_t Clock::TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

Clock::TimePoint SystemClock::Now() { return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now()); }

void SystemClock::SleepFor(Duration d) { std::this_thread::sleep_for(d); }

SystemClock& SystemClock::Instance() {
  static SystemClock clock;
  return clock;
}

}  // namespace vexa::rtl
