// What the bicycle controller read from the rider on one fixed step: the Bike actions' values and
// the frame duration its input smoother ran on. Everything the ride takes from outside the physics
// on a step is here, so a run's record of these re-simulates it exactly.
#pragma once

#include "platform/math/types.h"

struct BikeStepInput {
  engine::Vec2 move{0.0f};        // the Move action (x steers, y leans), -1..1; zero while disabled
  float accelerate = 0.0f;        // the Accelerate action, 0..1; zero while disabled
  float brake = 0.0f;             // the Brake action, 0..1
  float smoothingSeconds = 0.0f;  // the unscaled frame duration of the step (s)
  bool inputEnabled = false;      // whether the bike's actions were enabled
};
