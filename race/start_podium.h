// Marks the start podium of a track (its object carries the tag "StartPodium") and the place where
// each attempt's bike is created.
#pragma once

#include "platform/core/component.h"
#include "platform/core/transform.h"

class StartPodium : public engine::Component {
 public:
  // The position and orientation at which the bike is created.
  engine::Ref<engine::Transform> bikeStart;
};
