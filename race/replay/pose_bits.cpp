#include "race/replay/pose_bits.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace replay {
namespace {

std::array<float, 7> bikeFloats(const PoseSample& p) {
  return {p.bikePosition.x, p.bikePosition.y, p.bikePosition.z, p.bikeRotation.w,
          p.bikeRotation.x, p.bikeRotation.y, p.bikeRotation.z};
}

// The bits of the floats: "the same pose" means the same bits (-0 and 0 differ, as they would in a
// later step).
std::array<std::uint32_t, 7> bikeBits(const PoseSample& p) {
  const std::array<float, 7> floats = bikeFloats(p);
  std::array<std::uint32_t, 7> bits{};
  std::memcpy(bits.data(), floats.data(), sizeof bits);
  return bits;
}

}  // namespace

std::string poseBits(const PoseSample& pose) {
  std::string text;
  for (const float value : bikeFloats(pose)) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    char word[12];
    std::snprintf(word, sizeof word, "%s%08x", text.empty() ? "" : " ", bits);
    text += word;
  }
  return text;
}

bool sameBikePose(const PoseSample& a, const PoseSample& b) { return bikeBits(a) == bikeBits(b); }

}  // namespace replay
