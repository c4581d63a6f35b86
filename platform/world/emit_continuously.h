// Keeps the particle system on its object playing (a smoke plume, a fire): plays it every frame,
// and the system's own burst interval paces the puffs.
#pragma once

#include "platform/core/component.h"

namespace engine {

class EmitContinuously final : public Component {
 public:
  void update() override;
};

}  // namespace engine
