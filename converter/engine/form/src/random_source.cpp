// The seeded and the process-wide pseudo-random sources of generated names.
#include "vexa/engine/random_source.h"

namespace vexa::engine {

int SeededRandom::Next(int upper) {
  if (upper <= 1) return 0;
  return static_cast<int>(engine_() % static_cast<std::uint32_t>(upper));
}

RandomSource& ProcessRandom() {
  static SeededRandom random{std::random_device{}()};
  return random;
}

}  // namespace vexa::engine
