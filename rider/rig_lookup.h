// Finds the rig constraint that a rider's rig object carries. The rig objects are required editor
// references: an empty one, or one without the expected constraint, is a missing reference.
#pragma once

#include <string>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

template <class Constraint>
Constraint& constraintOn(const engine::Ref<engine::GameObject>& rigObject) {
  engine::GameObject& object = *rigObject;
  if (auto* constraint = object.getComponent<Constraint>()) return *constraint;
  throw engine::MissingReferenceError("no " + engine::demangledName(typeid(Constraint)) + " on " + object.name());
}

// clamp(v, lo, hi) as the rider's routines write it: lo when v < lo, else hi when v > hi, else v
// (defined for any bounds, even lo > hi).
inline float clampLoHi(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
