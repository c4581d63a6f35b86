/*
 * Shapes the terrain of its object, then creates the props as child objects. The land steps run in
 * a fixed order of tilt, level areas and road, each working on the heights the step before it
 * left. Props come last, so one placed on the ground samples the finished shape. Without a Terrain
 * the tilt, the level areas and the road are all skipped, while props still appear at their given
 * positions.
 */
#include "platform/world/ground_layout.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/render/material_description.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
#include "platform/world/prop_meshes.h"

namespace engine {

namespace {

const char* usualName(const std::string& kind) {
  if (kind == "crate") return "Crate";
  if (kind == "ramp") return "Ramp";
  if (kind == "tree") return "Tree";
  return "Post";
}

// Throws for an unknown kind. The awake loop calls this before it creates the prop's object, so
// such a prop leaves no half-made child behind.
Mesh propMesh(const PlacedProp& prop) {
  if (prop.kind == "crate") return makeBox(prop.size);
  if (prop.kind == "ramp") return makeRamp(prop.size.x, prop.size.y, prop.size.z);
  if (prop.kind == "tree") return makeTreeMesh(prop.size.y, prop.shade);
  if (prop.kind == "post") return makeCapsule(prop.size.x, prop.size.y, 10, 3);
  throw EngineError("GroundLayout: unknown prop kind \"" + prop.kind + "\"");
}

// Props of the same kind, size and shade share one mesh.
std::string meshKey(const PlacedProp& p) {
  // Six decimals are written, so sizes closer than that can share a mesh: 1.0000001 and 1 both
  // give 1.000000.
  return p.kind + " " + std::to_string(p.size.x) + " " + std::to_string(p.size.y) + " " + std::to_string(p.size.z) +
         " " + std::to_string(p.shade);
}

}  // namespace

void GroundLayout::awake() {
  Terrain* terrain = getComponent<Terrain>();
  if (terrain) {
    // One mesh and collider for the finished shape, not one per edit.
    Terrain::EditBatch edits(*terrain);
    // Tilting after the flattening would slant the level areas again.
    if (landSlope != Vec2(0.0f)) tiltLand(*terrain);
    for (const FlatArea& area : flatAreas) terrain->flattenAlong(area.points, area.halfWidth, area.blend);
    if (road.points.size() >= 2) layRoad(*terrain);
    edits.finish();
  }
  Scene::ConstructionBatch batch(scene());
  std::map<std::string, std::shared_ptr<const Mesh>> meshes;
  for (const PlacedProp& prop : props) {
    // A reference into the map: the first prop with a key fills the entry and later ones find it
    // set.
    std::shared_ptr<const Mesh>& mesh = meshes[meshKey(prop)];
    if (!mesh) mesh = std::make_shared<const Mesh>(propMesh(prop));
    GameObject& object = scene().createObject(prop.name.empty() ? usualName(prop.kind) : prop.name, &transform());
    object.setTag(prop.tag);
    Vec3 at = prop.position;
    if (prop.onGround && terrain) at.y += terrain->sampleHeight(at);
    object.transform().setPosition(at);
    object.transform().setRotation(fromEuler(0.0f, prop.yaw, 0.0f));
    Material material;
    material.baseColor = prop.color;
    object.addComponent<MeshRenderer>(mesh, material);
    if (!prop.solid) continue;
    if (prop.kind == "crate") {
      object.addComponent<BoxCollider>().setSize(prop.size);
    } else {
      // Ramps, trees and posts take their collider from the mesh's vertices, so a tree's trunk and
      // crown become one convex shape.
      std::vector<Vec3> points;
      for (const Vertex& v : mesh->vertices) points.push_back(v.position);
      object.addComponent<ConvexMeshCollider>().setPoints(std::move(points));
    }
  }
}

void GroundLayout::tiltLand(Terrain& terrain) const {
  Heightfield field = terrain.heightfield();
  const Vec3 origin = terrain.transform().position();
  for (int z = 0; z < field.samplesZ; ++z) {
    for (int x = 0; x < field.samplesX; ++x) {
      const float wx = origin.x + static_cast<float>(x) * field.spacing;
      const float wz = origin.z + static_cast<float>(z) * field.spacing;
      // The rise is measured from world zero, not from the terrain's corner: a landSlope of (0,
      // -0.1) lowers a sample at wz = 50 by 5 m and leaves one at wz = 0 as it was.
      field.at(x, z) += landSlope.x * wx + landSlope.y * wz;
    }
  }
  terrain.setHeightfield(std::move(field));
}

// The road's heights follow the land, smoothed (or are the points' own); its bed is pressed into
// the terrain and the drawn surface lies just above it.
void GroundLayout::layRoad(Terrain& terrain) {
  std::vector<Vec3> path = road.points;
  if (road.followLand) {
    for (Vec3& p : path) p.y = terrain.sampleHeight(p);
  }
  for (int pass = 0; road.followLand && pass < road.smoothingPasses; ++pass) {
    std::vector<Vec3> smoothed = path;
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
      // Reads path and writes the copy, so a pass works only on the heights from before it.
      // Heights 0, 4, 0 give (0 + 8 + 0) / 4 = 2 in the middle; the two end points keep theirs.
      smoothed[i].y = (path[i - 1].y + 2.0f * path[i].y + path[i + 1].y) / 4.0f;
    }
    path = std::move(smoothed);
  }
  terrain.flattenAlong(path, road.flattenHalfWidth, road.flattenBlend);
  // Stored before the lift is added, so roadCentreLine gives the height of the bed.
  roadLine_ = path;
  for (Vec3& p : path) p.y += road.lift;

  Scene::ConstructionBatch batch(scene());
  GameObject& surface = scene().createObject("Road", &transform());
  // The ribbon is built from world points, so an offset here would shift the surface off its bed.
  surface.transform().setPosition(Vec3(0.0f));
  Material asphalt;
  asphalt.texture = sharedRoadTexture();
  asphalt.specular = 0.1f;
  auto& renderer =
      surface.addComponent<MeshRenderer>(std::make_shared<const Mesh>(makeRibbon(path, road.width)), asphalt);
  renderer.setCastShadows(false);
}

}  // namespace engine
