/*
 * Restores rotations packed by packRotation and finds where a run's ride ends among its poses.
 */
#include "race/replay/run_record.h"

#include <algorithm>
#include <cmath>

namespace replay {
namespace {

constexpr float kLevels = kPackedLevels;
constexpr float kFromLevel = 2.0f * kPackedSmallestRange / kLevels;

float dequantize(std::uint32_t q) { return (static_cast<float>(q) - 0.5f * kLevels) * kFromLevel; }

}  // namespace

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
  // Unit length gives back the omitted component; rounding could otherwise make the root's
  // argument negative.
  c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  return glm::normalize(engine::Quat(c[0], c[1], c[2], c[3]));
}

// Returns 0 for no poses too, so check before indexing. Steps 90, 100, 102 with endStep 100 give
// 1.
std::size_t endPoseIndex(const Run& run) {
  std::size_t i = run.poses.size();
  while (i > 1 && run.poses[i - 1].step > run.header.endStep) --i;
  return i == 0 ? 0 : i - 1;
}

}  // namespace replay
