// The scene's seeded random numbers: the game draws from here, so that a headless run with the
// same seed repeats exactly. A small generator (splitmix64 seeding a xorshift64*) that allocates
// nothing.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }

  // Restarts the sequence; the same seed gives the same draws.
  void setSeed(std::uint64_t seed);
  // Uniform in the closed interval [min, max] (either order).
  float range(float min, float max);
  // Uniform in [0, 1].
  float value01();

 private:
  std::uint64_t next();
  std::uint64_t state_ = 1;
};

}  // namespace engine
