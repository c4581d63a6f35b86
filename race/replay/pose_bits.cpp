#include "race/replay/pose_bits.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace replay {
namespace {

std::array<float, 7> bikeFloats(const PoseSample& p) {
  return {p.bikePosition.x, p.bikePosition.y, p.bikePosition.z, p.bikeRotation.w, p.bikeRotation.x, p.bikeRotation.y, p.bikeRotation.z};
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

bool sameBikePose(const PoseSample& a, const PoseSample& b) {
  const auto x = bikeFloats(a), y = bikeFloats(b);
  return std::memcmp(x.data(), y.data(), sizeof(float) * x.size()) == 0;
}

}  // namespace replay
