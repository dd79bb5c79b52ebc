// Pseudo-random numbers for generated names, injectable so that tests can
// script the draws.
#pragma once

#include <cstdint>
#include <random>

namespace vexa::engine {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // An integer from 0 to `upper` - 1 (`upper` > 0).
  virtual int Next(int upper) = 0;
};

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
  int Next(int upper) override;

 private:
  std::mt19937 engine_;
};

// The program's generator, seeded once from the system's entropy on first use.
RandomSource& ProcessRandom();

}  // namespace vexa::engine
