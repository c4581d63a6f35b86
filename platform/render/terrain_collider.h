// Keeps a terrain's physics collider in step with its heightfield. Built with the physics layer
// when it is part of the build; without it terrains have no collider.
#pragma once

namespace engine {

class Terrain;
struct Heightfield;

// Gives the terrain a heightfield collider with the same grid, on its child "Surface" tagged
// "Ground" (made if needed).
void syncTerrainCollider(Terrain& terrain, const Heightfield& field);

}  // namespace engine
