// Assembles the ridden bicycle in code: the root with its rigid body, vehicle core, sounds and
// controller; the raycast wheels and the rear-wheel ground test; two physics wheels with their
// friction materials; the skid smoke; a crash sensor; and the visible parts as procedural meshes in
// the hierarchy the posing expects.
//
// The rear raycast wheel is the one ground test of the bike (it is flagged IsRearWheel and the
// controller refuses unflagged wheel casts), so which test is asked does not depend on the order in
// which components start.
//
// Limitations: the physics wheels are spheres fixed to the body (they do not roll or lean), so
// they are kept smaller than the tyres and clear of the ground at any riding lean, and their
// friction is kept low: they are bump stops for landings and crashes. The grip, drive and brakes
// come from the vehicle core.
#pragma once

#include <memory>

#include "events/float_variable.h"
#include "events/game_event.h"
#include "platform/audio/audio_clip.h"
#include "platform/math/types.h"
#include "platform/physics/physics_material.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// The shared data a bike refers to: they must outlive every bike built with them.
struct BikeAssets {
  // Receives the bike's speed (m/s).
  FloatVariable speed;
  // Raised when the crash sensor touches a "Ground" collider.
  Vorlo::GameEvents::GameEvent crashEvent;
  // Friction materials of the front and rear physics wheels.
  engine::PhysicsMaterial frontTyre;
  engine::PhysicsMaterial rearTyre;
  // The two looping sounds.
  engine::AudioClipRef pedallingLoop;
  engine::AudioClipRef freewheelLoop;

  BikeAssets();
};

// Where the bike's parts sit, in the root's frame (m). The root is at axle height between the axles.
namespace bike_layout {
inline constexpr float kWheelRadius = 0.34f;
inline constexpr float kHalfWheelbase = 0.55f;
inline constexpr float kSpringTravel = 0.5f;
// The springs push along the leaning frame, so at a lean of θ the bike settles lower by
// kSpringTravel × (1 − cos θ): 6 cm at the full 30°. Physics wheels as big as the tyres would then
// drag on the ground beside the centre of mass and yaw the bike out of its turn; these stay 4 cm
// clear at full lean (11 cm upright).
inline constexpr float kPhysicsWheelRadius = 0.25f;
}  // namespace bike_layout

// Builds a bike whose root has this world pose, tagged "Player". Its action set starts disabled
// and its brakes forced on, as for every new bike: the ride starts with AllowInputActions(true)
// and ForceBrake(false). The crash sensor needs the events types registered (registerEventsTypes).
engine::GameObject& buildBike(engine::Scene& scene, BikeAssets& assets, const engine::Vec3& position,
                              const engine::Quat& rotation);
