// One recorded attempt: what the rider asked of the bike on every fixed step, and where the bike
// and its rider were, sampled often enough to draw a ghost or to watch the ride again.
//
// The inputs alone re-simulate the run exactly where the physics is the same (same fixed step, same
// world, same ride model); the poses serve everywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/types.h"

namespace replay {

// The values the bicycle controller read on one fixed step.
struct InputStep {
  engine::Vec2 move{0.0f};     // the Move action (x steers, y leans), -1..1 each
  float accelerate = 0.0f;     // the Accelerate action, 0..1
  float brake = 0.0f;          // the Brake action, 0..1
  float smoothingSeconds = 0;  // the unscaled frame duration the steering smoother used (s)
  bool inputEnabled = false;   // whether the bike's actions were enabled

  bool operator==(const InputStep&) const = default;
};

// Where the bike and the rider were after a fixed step.
struct PoseSample {
  std::uint32_t step = 0;           // fixed steps since the attempt began
  float distance = 0.0f;            // along the track's road from its start (m)
  engine::Vec3 bikePosition{0.0f};  // world (m)
  engine::Quat bikeRotation{1, 0, 0, 0};
  engine::Vec3 riderPosition{0.0f};  // the rider's hips, world (m)
  engine::Quat riderRotation{1, 0, 0, 0};
};

// A rotation packed into 32 bits, "smallest three": the index of the quaternion's largest
// component (2 bits) and the other three (10 bits each, over -1/sqrt2..1/sqrt2), the largest
// made positive. Within a fifth of a degree: plenty for a limb or a wheel on screen, in a
// quarter of the bytes of four floats.
struct PackedRotation {
  std::uint32_t bits = 0x7fdff7fcu;  // the identity: index 0 (w), x = y = z = 0 (level 511 each)

  bool operator==(const PackedRotation&) const = default;
};
// Inline: the recorder packs a couple of dozen a pose, within its share of a fixed step.
inline constexpr float kPackedSmallestRange = 0.70710678f;  // no component but the largest exceeds 1/sqrt2
inline constexpr float kPackedLevels = 1022.0f;             // 10 bits, an odd count of levels so 0 is one
inline PackedRotation packRotation(const engine::Quat& q) {
  constexpr float kToLevel = kPackedLevels / (2.0f * kPackedSmallestRange);
  constexpr int kOthers[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  const float c[4] = {q.w, q.x, q.y, q.z};
  int largest = 0;
  float most = c[0] < 0.0f ? -c[0] : c[0];
  for (int i = 1; i < 4; ++i) {
    const float a = c[i] < 0.0f ? -c[i] : c[i];
    largest = a > most ? i : largest;
    most = a > most ? a : most;
  }
  // q and -q are the same rotation: the largest is made positive and left out. The clamp keeps
  // float rounding (a hair past the range) inside the ten bits.
  const float scale = c[largest] < 0.0f ? -kToLevel : kToLevel;
  const auto level = [&](int i) {
    float v = c[i] * scale + (0.5f * kPackedLevels + 0.5f);
    v = v < 0.0f ? 0.0f : v;
    v = v > kPackedLevels + 0.25f ? kPackedLevels + 0.25f : v;
    return static_cast<std::uint32_t>(v);
  };
  const int* others = kOthers[largest];
  return {static_cast<std::uint32_t>(largest) | level(others[0]) << 2 | level(others[1]) << 12 |
          level(others[2]) << 22};
}
engine::Quat unpackRotation(PackedRotation packed);

// How an attempt ended.
enum class RunOutcome : std::uint8_t { Unfinished = 0, Finished = 1, Crashed = 2 };

struct RunHeader {
  std::string gameVersion;           // the game that recorded it ("0.3.1")
  std::uint64_t physicsVersion = 0;  // changes with the ride model and with the track's collision
  std::int32_t track = 0;            // counted from 1; 0 for a scene without a track
  std::string scene;                 // the scene it was ridden in ("testground", "trackride", ...)
  std::uint64_t seed = 1;            // the run's --seed
  double frameSeconds = 0.0;         // fixed frame duration of a headless run; 0 for a window (s)
  RunOutcome outcome = RunOutcome::Unfinished;
  std::uint32_t endStep = 0;    // fixed steps from the start to the end (finish, crash or stop)
  float finishSeconds = 0.0f;   // time ridden to the finish (s); 0 unless finished
  std::int64_t recordedAt = 0;  // when it was recorded (seconds since 1970, UTC)
};

// Longest the poses go on after a crash, while the rider falls (fixed steps; 6 s at 50 Hz).
inline constexpr std::uint32_t kMaxAftermathSteps = 300;

struct Run {
  RunHeader header;
  std::vector<InputStep> inputs;  // one per fixed step, from step 0
  // Increasing steps. The pose at header.endStep is the end pose (finish, crash, stop); after a
  // crash more follow, up to kMaxAftermathSteps later, while the ragdoll falls.
  std::vector<PoseSample> poses;
  // The parts of the bike and rider whose local rotations are recorded with every pose: their
  // paths below the bike's root object ("Rider/Hips/Spine", "Rear Wheel").
  std::vector<std::string> rigParts;
  // rigParts.size() rotations per pose, pose after pose; empty when rigParts is (a run of the
  // first file format).
  std::vector<PackedRotation> rig;
  // Parts that also move within their parent (the pedals, which the crank carries round): their
  // paths, and their local positions with every pose, pose after pose (m).
  std::vector<std::string> moverParts;
  std::vector<engine::Vec3> moverPositions;
};

// The index in Run::poses of the end pose (the last at or before header.endStep).
std::size_t endPoseIndex(const Run& run);

}  // namespace replay
