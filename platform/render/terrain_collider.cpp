#include "platform/render/terrain_collider.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/render/terrain.h"

namespace engine {

namespace {

// The collider sits on a child of its own, so that the terrain object keeps the "Terrain" tag that
// cameras look for while the surface carries the "Ground" tag that crash sensors react to.
constexpr const char* kSurfaceName = "Surface";
constexpr const char* kSurfaceTag = "Ground";

}  // namespace

void syncTerrainCollider(Terrain& terrain, const Heightfield& field) {
  Transform* surface = terrain.transform().find(kSurfaceName);
  if (!surface) {
    GameObject& child = terrain.scene().createObject(kSurfaceName, &terrain.transform());
    child.setTag(kSurfaceTag);
    surface = &child.transform();
  }
  auto* collider = surface->gameObject().getComponent<HeightfieldCollider>();
  if (!collider) collider = &surface->gameObject().addComponent<HeightfieldCollider>();
  HeightfieldCollider::Grid grid;
  grid.columns = field.samplesX;
  grid.rows = field.samplesZ;
  grid.cellSpacing = field.spacing;
  grid.heights = field.heights;
  collider->setGrid(std::move(grid));  // a grid the physics layer refuses throws to the caller's boundary
}

}  // namespace engine
