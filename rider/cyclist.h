// The rider's two modes. While riding, the animator, the animation controller and the procedural
// IK pose the body; the ragdoll's bodies are kinematic (they follow their bones) and its colliders
// are off, so the rider never pushes the bike. After a crash the rider becomes a ragdoll: the posing
// stops, the rider leaves the bike's hierarchy, every body falls from the pose it had with the
// bike's last velocity plus a small upward kick, and the colliders come on. The impact sounds play
// one after another, each at most once in the rider's life.
//
// Its public operations answer game events wired in content: ToggleRagdoll(true) on a crash,
// ToggleRagdoll(false) once after the rider is created (the mode flag starts true), Cleanup() when
// the level is torn down, PlayCyclistImpactSFX() on the ragdoll's impacts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"

namespace engine {
class Collider;
class Rigidbody;
class TypeRegistry;
}  // namespace engine
class BicycleController;

void registerCyclistTypes(engine::TypeRegistry& registry);

class Cyclist final : public engine::Component {
 public:
  // Runs its creation step before components of default order.
  static constexpr int kExecutionOrder = -10;
  // Upward speed added to the bike's last velocity when the ragdoll takes over (m/s).
  static constexpr float kUpwardKick = 2.0f;
  // Least time between two impact sounds (s, game clock).
  static constexpr float kImpactSpacing = 0.4f;

  Cyclist();

  // The animator on the rider's root object (found at creation; empty when there is none).
  engine::Ref<engine::Component> anim;
  // The ProceduralIKHandler on the same object (found at creation).
  engine::Ref<engine::Component> iKHandler;
  // The CyclistAnimController on the same object (found at creation).
  engine::Ref<engine::Component> CyclistAnimController;
  // Every rigid body on the rider's object and its active descendants (found at creation).
  std::vector<engine::Ref<engine::Rigidbody>> ragdollBodies;
  // Every collider on the rider's object and its active descendants (found at creation).
  std::vector<engine::Ref<engine::Collider>> colliders;
  // The bike the rider sits on: the nearest one on this object or its ancestors (found at creation).
  engine::Ref<::BicycleController> BicycleController;
  // Current mode: true = ragdoll, false = riding. A new rider starts true.
  bool RagDollOn = true;
  // Game-clock time of the last impact sound (s).
  float lastImpactTime = 0.0f;
  // Index of the next impact sound; never reset.
  std::int32_t cyclistImpactSfxIdx = 0;

  // true: ragdoll mode; false: riding mode. Asking for the current mode does nothing.
  void ToggleRagdoll(bool val);
  // Plays the next impact sound, if one is left and the last one started 0.4 s ago or more.
  void PlayCyclistImpactSFX();
  // Removes the rider's object (with its descendants) if it is a ragdoll.
  void Cleanup();

  // The impact sounds, played in this order (editor data; riders built in code set them here).
  const std::vector<engine::Ref<engine::AudioSource>>& impactSounds() const { return cyclistImpactSfx; }
  void setImpactSounds(std::vector<engine::Ref<engine::AudioSource>> sounds) { cyclistImpactSfx = std::move(sounds); }

  void awake() override;

 private:
  friend void ::registerCyclistTypes(engine::TypeRegistry&);

  std::vector<engine::Ref<engine::AudioSource>> cyclistImpactSfx;
};
