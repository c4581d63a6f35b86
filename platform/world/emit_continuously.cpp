/*
 * Looks the particle system up on each update; an object without one does nothing.
 */
#include "platform/world/emit_continuously.h"

#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

namespace engine {

void EmitContinuously::update() {
  if (auto* particles = getComponent<ParticleSystem>()) particles->play();
}

}  // namespace engine
