// Where ground tests register when they start: the bicycle controller implements it, and each
// WheelCast or WheelOnGround under it stores itself there (the last to start wins).
#pragma once

#include "vehicle/i_on_ground.h"

namespace engine {
class Component;
}

class IGroundTestRegistry {
 public:
  virtual ~IGroundTestRegistry() = default;
  // `test` is implemented by `component`, which a holder may keep a weak reference to.
  virtual void RegisterGroundTest(IOnGround& test, engine::Component& component) = 0;
};
