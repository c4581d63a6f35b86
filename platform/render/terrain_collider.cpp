#include "platform/render/terrain_collider.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/colliders.h"
#include "platform/render/terrain.h"

namespace engine {

void syncTerrainCollider(Terrain& terrain, const Heightfield& field) {
  auto* collider = terrain.getComponent<HeightfieldCollider>();
  if (!collider) collider = &terrain.gameObject().addComponent<HeightfieldCollider>();
  HeightfieldCollider::Grid grid;
  grid.columns = field.samplesX;
  grid.rows = field.samplesZ;
  grid.cellSpacing = field.spacing;
  grid.heights = field.heights;
  if (!collider->setGrid(std::move(grid))) {
    Log::error("Terrain '" + terrain.gameObject().name() + "': the physics layer refused its heightfield");
  }
}

}  // namespace engine
