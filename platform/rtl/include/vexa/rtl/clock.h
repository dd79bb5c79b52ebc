// The clock, injectable so that waits and elapsed times can be tested.
#pragma once

#include <chrono>
#include <cstdint>

namespace vexa::rtl {

class Clock {
 public:
  using Duration = std::chrono::nanoseconds;
  using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

  virtual ~Clock() = default;
  // A monotonic reading: differences between two readings are elapsed time.
  virtual TimePoint Now() = 0;
  // Gives the processor away for about `d` (a test clock just advances).
  virtual void SleepFor(Duration d) = 0;

  // The 32-bit millisecond counter: wraps after about 49.7 days.
  std::uint32_t TickCount();
};

class SystemClock final : public Clock {
 public:
  TimePoint Now() override;
  void SleepFor(Duration d) override;
  static SystemClock& Instance();
};

// A clock that moves only when told to, or by each sleep.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimePoint start = TimePoint{}) : now_(start) {}
  TimePoint Now() override { return now_; }
  void SleepFor(Duration d) override { now_ += d; }
  void Advance(Duration d) { now_ += d; }

 private:
  TimePoint now_;
};

// Elapsed milliseconds between two tick counts, correct across a wrap.
inline std::int32_t TicksBetween(std::uint32_t start, std::uint32_t end) {
  return static_cast<std::int32_t>(end - start);
}

}  // namespace vexa::rtl
