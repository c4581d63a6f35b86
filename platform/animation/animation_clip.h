// A keyframed animation clip: named (the asset's name), with a length, looping or not, and one
// curve per animated bone. A curve names its bone by a path below the animator's object ("" is the
// animator's own object) and holds local rotations (Euler degrees, as the editor shows them) and,
// optionally, local positions at key times. Sampling interpolates between the two keys around the
// time: slerp for rotations, linear for positions; before the first key the first is held, after
// the last the last.
//
// Limitations: no tangents (keys are joined by straight segments) and no scale curves.
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/slerp.h"
#include "platform/math/types.h"

namespace engine {

struct RotationKey {
  float time = 0.0f;  // (s) from the clip's start
  Vec3 euler{0.0f};   // local rotation: pitch x, yaw y, roll z (degrees)
};

struct PositionKey {
  float time = 0.0f;    // (s)
  Vec3 position{0.0f};  // local position (m)
};

struct BoneCurve {
  std::string path;                    // bone below the animator's object, "A/B/C"; "" for itself
  std::vector<RotationKey> rotations;  // at least one key for the bone to be animated
  std::vector<PositionKey> positions;  // optional
};

// A bone's sampled local pose; `hasPosition` is false when its curve has no position keys.
struct BonePose {
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 position{0.0f};
  bool hasRotation = false;
  bool hasPosition = false;
};

// Where the previous sample of a curve found its keys. A playing clip's next sample nearly always
// lies between the same two keys or the next two, so a caller that keeps one per curve spares the
// search; the result is the same either way.
struct KeyCursor {
  std::size_t rotation = 0;
  std::size_t position = 0;
};

class AnimationClip final : public Asset {
 public:
  // --- Set in the editor ---
  float length = 1.0f;  // (s), positive
  bool loop = true;     // wraps past the end (and before the start when played backwards)
  std::vector<BoneCurve> curves;

  // Why the clip cannot play (an empty text when it can): a length that is not positive or a key
  // outside [0, length].
  std::string problem() const;

  // Time (s) inside the clip for a play time `seconds` since the clip started: wrapped for a
  // looping clip, held at the ends otherwise.
  float clipTime(double seconds) const;
  // The same, for a play time that grows frame by frame: `cycleStart` (0 at first, kept by the
  // caller per playing clip) holds the start of the loop the time was last in, a whole number of
  // lengths, so the usual frame subtracts it (exactly what fmod returns) instead of calling fmod.
  float clipTime(double seconds, double& cycleStart) const;
  // The pose of curve `curve` at clip time `time` (s). Allocates nothing once prepared.
  BonePose sample(std::size_t curve, float time) const;
  // The same, starting the key search where `cursor` points and moving it.
  BonePose sample(std::size_t curve, float time, KeyCursor& cursor) const;

  // Builds the rotation keys' quaternions and sorts keys by time; done once before the first
  // sample (sample prepares a clip that was not).
  void prepare() const;
  // Content calls this after setting the fields.
  void onEnable() override { prepare(); }

 private:
  struct PreparedCurve {
    std::vector<float> rotationTimes;
    std::vector<Quat> rotations;
    std::vector<SlerpArc> arcs;  // arcs[i] joins rotations[i] and rotations[i + 1]
    std::vector<float> positionTimes;
    std::vector<Vec3> positions;
  };
  mutable std::vector<PreparedCurve> prepared_;
  mutable bool isPrepared_ = false;
};

}  // namespace engine
