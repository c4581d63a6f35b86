#include "platform/render/terrain_collider.h"

namespace engine {

// This build has no physics layer: terrains are drawn and answer height queries only.
void syncTerrainCollider(Terrain&, const Heightfield&) {}

}  // namespace engine
