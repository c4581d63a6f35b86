// The game camera's chase of the bike. Once per frame, after all other frame work, it turns its
// heading smoothly towards the followed object's heading, eases its height towards a fixed height
// above it, pulls back to a distance that grows with the followed body's speed, keeps at least one
// unit above the terrain, and aims at a point above the followed object.
//
// Every enable looks up the bike afresh by the tag "Player" (and the rider's hips by "CyclistHips");
// with no bike, the component switches itself off until something enables it again. The crash
// response FollowCyclist() switches it to the hips until the next enable. The camera's own heading
// and height are read back from its object every frame, so anything else that moves the camera is
// taken as the new starting point.
//
// A watched replay takes the camera over with FollowReplay(): it follows the replayed model (which
// has no body; the player gives its speed) on the unscaled clock, since the game's clock stands
// still while a ride is watched, until EndReplay() puts back what it followed and where it stood.
//
// Limitations: the scene must hold an object tagged "Terrain" with a terrain; without one the camera
// only keeps its own height rules (an error is logged when it is enabled with a bike to follow).
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/types.h"

namespace engine {
class Rigidbody;
class Terrain;
class TypeRegistry;
}  // namespace engine

class BicycleCamera final : public engine::Component {
 public:
  // Tags the camera looks up.
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kCyclistHipsTag = "CyclistHips";
  static constexpr const char* kTerrainTag = "Terrain";
  // Least height above the terrain (m).
  static constexpr float kTerrainClearance = 1.0f;

  // --- Editor settings ---
  float distance = 20.0f;           // base distance behind the target (m)
  float height = 5.0f;              // height of the camera above the target (m)
  float heightDamping = 2.0f;       // height easing; times the fixed step gives the share closed per frame
  float lookAtHeight = 0.0f;        // height of the aim point above the target (m)
  float rotationSnapTime = 0.3f;    // smooth time of the heading (s)
  float distanceSnapTime = 0.0f;    // smooth time of the distance (s)
  float distanceMultiplier = 0.0f;  // extra distance per unit of speed (m per m/s)

  // --- Run-time state ---
  engine::Ref<engine::GameObject> target;               // the followed object
  engine::Ref<engine::Rigidbody> parentRigidbody;       // whose speed lengthens the distance
  engine::Vec3 lookAtVector{0.0f};                      // target to aim point (m)
  float usedDistance = 0.0f;                            // current, smoothed distance (m)
  float wantedRotationAngle = 0.0f;                     // the target's heading this frame (degrees)
  float wantedHeight = 0.0f;                            // height the camera eases towards (m)
  float currentRotationAngle = 0.0f;                    // the camera's heading (degrees)
  float currentHeight = 0.0f;                           // the camera's height (m)
  engine::Vec3 wantedPosition{0.0f};                    // the place worked out this frame (m)
  float yVelocity = 0.0f;                               // rate state of the heading smoothing
  float zVelocity = 0.0f;                               // rate state of the distance smoothing
  engine::Ref<engine::GameObject> cyclistHips;          // the rider's hips object
  engine::Ref<engine::Rigidbody> cyclistHipsRigidbody;  // the rigid body on it
  engine::Ref<engine::Terrain> terrain;                 // the terrain under the track

  // Follows the rider's hips (and their body's speed) instead of the bike, until the next enable.
  void FollowCyclist();

  // Follows `model`, a replayed bike or rider, until EndReplay(); enables the camera if need be.
  void FollowReplay(engine::GameObject& model);
  // The followed model's speed this frame, which lengthens the distance (m/s).
  void ReplaySpeed(float metresPerSecond) { replaySpeed_ = metresPerSecond; }
  // Back to what was followed before FollowReplay(), from where the camera stood then.
  void EndReplay();
  bool followingReplay() const { return replaying_; }

  void onEnable() override;
  void lateUpdate() override;

 private:
  void SetupBicycleCamera();

  // What FollowReplay() found, for EndReplay().
  struct Before {
    bool enabled = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Rigidbody> body;
    float usedDistance = 0.0f, yVelocity = 0.0f, zVelocity = 0.0f;
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1, 0, 0, 0};
  };
  Before before_;
  float replaySpeed_ = 0.0f;
  bool replaying_ = false;
};
