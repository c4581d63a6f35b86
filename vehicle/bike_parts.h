// The records edited inside the bicycle controller: the friction of its two physics wheels, the
// visible parts that it poses and the geometry of the crank and pedals.
#pragma once

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/physics/physics_material.h"

// Friction of the two physics wheels, written into their materials on every fixed step.
struct WheelFrictionSettings {
  // Material of the front physics wheel's collider.
  engine::Ref<engine::PhysicsMaterial> fPhysicMaterial;
  // Material of the rear physics wheel's collider.
  engine::Ref<engine::PhysicsMaterial> rPhysicMaterial;
  // x: static, y: dynamic friction of the front material (dimensionless).
  engine::Vec2 fFriction{0.0f};
  // x: static, y: dynamic friction of the rear material (dimensionless).
  engine::Vec2 rFriction{0.0f};
};

// The posed parts of the bike model.
struct CycleGeometry {
  // Handlebars: yawed by the steering.
  engine::Ref<engine::Transform> handles;
  // Lower fork: yawed by the steering and tilted by the axis angle.
  engine::Ref<engine::Transform> lowerFork;
  // Front wheel pivot: world rotation from the steering and tilt; its first child copies the rear
  // wheel's world rotation as its local rotation.
  engine::Ref<engine::Transform> fWheelVisual;
  // Rear wheel: its spin is read to drive the crank.
  engine::Ref<engine::Transform> RWheel;
  // Crank: turned about its local x axis by the crank angle.
  engine::Ref<engine::Transform> crank;
  // Left pedal: on the crank circle, half a turn behind the crank.
  engine::Ref<engine::Transform> lPedal;
  // Right pedal: on the crank circle at the crank angle.
  engine::Ref<engine::Transform> rPedal;
  // Front gear: copies the crank's world rotation.
  engine::Ref<engine::Transform> fGear;
  // Rear gear: copies the rear physics wheel's world rotation.
  engine::Ref<engine::Transform> rGear;
};

// Crank and pedal geometry.
struct PedalAdjustments {
  // Radius of the pedal circle (m).
  float crankRadius = 0.0f;
  // Centre of the left pedal's circle in the pedal's parent frame (m).
  engine::Vec3 lPedalOffset{0.0f};
  // Centre of the right pedal's circle in the pedal's parent frame (m).
  engine::Vec3 rPedalOffset{0.0f};
  // Gain from rear-wheel spin to crank spin.
  float pedalingSpeed = 0.0f;
};
