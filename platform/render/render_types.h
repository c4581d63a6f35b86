// Registration of the render module's component types with the type registry.
#pragma once

namespace engine {

class TypeRegistry;

// Camera, MeshRenderer, Terrain and ParticleSystem (with its "Play" and "Stop" methods).
void registerRenderTypes(TypeRegistry& registry);

}  // namespace engine
