#include "platform/core/random.h"

namespace engine {

void Random::setSeed(std::uint64_t seed) {
  // splitmix64 spreads small seeds over the state; xorshift must not start at 0.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  state_ = (z ^ (z >> 31)) | 1ull;
}

std::uint64_t Random::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

float Random::value01() {
  // 24 random bits over 2^24 - 1, so that both ends can come out.
  return static_cast<float>(next() >> 40) / 16777215.0f;
}

float Random::range(float min, float max) { return min + (max - min) * value01(); }

}  // namespace engine
