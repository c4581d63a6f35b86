#include "platform/render/render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/terrain.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) {
  registry.add<Camera>("Camera");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Terrain>("Terrain");
  registry.add<ParticleSystem>("ParticleSystem").method("Play", &ParticleSystem::play).method("Stop", &ParticleSystem::stop);
}

}  // namespace engine
