// Friction of a surface, shared by the colliders that use it.
#pragma once

#include "platform/core/object.h"

namespace engine {

// The friction of a contact is the average of its two colliders' values. Values are read on every
// physics step, so a driver may change them every step.
class PhysicsMaterial final : public Asset {
 public:
  // Friction coefficient while the surfaces stick (dimensionless, >= 0).
  float staticFriction = 0.6f;
  // Friction coefficient while the surfaces slide (dimensionless, >= 0).
  float dynamicFriction = 0.6f;
};

}  // namespace engine
