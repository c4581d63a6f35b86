#include "race/replay/run_record.h"

#include <algorithm>
#include <cmath>

namespace replay {
namespace {

constexpr float kSmallestRange = 0.70710678f;  // no component but the largest exceeds 1/sqrt2
constexpr float kLevels = 1022.0f;             // 10 bits, an odd count of levels so 0 is one
constexpr float kToLevel = kLevels / (2.0f * kSmallestRange);
constexpr float kFromLevel = 1.0f / kToLevel;

// Recording packs some two dozen rotations a pose: no library rounding, no branches but the
// choice of the largest component and the clamp (float rounding may pass the range by a hair).
std::uint32_t quantize(float v, float scale) {
  const float level = std::min(std::max(v * scale + (0.5f * kLevels + 0.5f), 0.0f), kLevels + 0.25f);
  return static_cast<std::uint32_t>(level);
}

float dequantize(std::uint32_t q) { return (static_cast<float>(q) - 0.5f * kLevels) * kFromLevel; }

}  // namespace

PackedRotation packRotation(const engine::Quat& q) {
  const float c[4] = {q.w, q.x, q.y, q.z};
  int largest = 0;
  float most = std::abs(c[0]);
  for (int i = 1; i < 4; ++i) {
    const float a = std::abs(c[i]);
    largest = a > most ? i : largest;
    most = a > most ? a : most;
  }
  // q and -q are the same rotation: the largest is made positive and left out.
  const float scale = c[largest] < 0.0f ? -kToLevel : kToLevel;
  std::uint32_t bits = static_cast<std::uint32_t>(largest);
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    bits |= quantize(c[i], scale) << shift;
    shift += 10;
  }
  return {bits};
}

engine::Quat unpackRotation(PackedRotation packed) {
  const int largest = static_cast<int>(packed.bits & 3u);
  float c[4];
  float sum = 0.0f;
  int shift = 2;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    c[i] = dequantize((packed.bits >> shift) & 0x3FFu);
    sum += c[i] * c[i];
    shift += 10;
  }
  c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  return glm::normalize(engine::Quat(c[0], c[1], c[2], c[3]));
}

std::size_t endPoseIndex(const Run& run) {
  std::size_t i = run.poses.size();
  while (i > 1 && run.poses[i - 1].step > run.header.endStep) --i;
  return i == 0 ? 0 : i - 1;
}

}  // namespace replay
