// Ground made from a heightfield: its surface height below any world point, its look (a mesh with
// grass, dirt and rock coloured by slope), and, where the physics layer is built, its collider.
//
// The grid starts at the object's world position and grows along +x and +z; the object's rotation
// and scale are ignored (terrains stand upright and unscaled). Height queries outside the grid
// read the nearest edge.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/heightfield.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

class MeshRenderer;

// Rolling hills from fractal noise.
struct TerrainNoise {
  float baseHeight = 0.0f;    // height of the mean surface (m)
  float amplitude = 12.0f;    // largest rise or dip from it (m)
  float featureSize = 70.0f;  // width of the largest hills (m)
  int octaves = 4;            // finer detail layers
  int seed = 7;               // picks the landscape
};

class Terrain : public Component {
 public:
  // Replaces the shape; throws EngineError for a grid that is not at least 2 x 2 or has the
  // wrong number of heights. Rebuilds the collider, and the mesh once the terrain has woken
  // (awake makes the first mesh, from the shape and colours content gave it).
  void setHeightfield(Heightfield field);
  const Heightfield& heightfield() const { return field_; }
  // Fills a grid of `samples` x `samples` over `size` x `size` metres with hills.
  void generate(int samples, float size, const TerrainNoise& noise);
  // Pulls the surface to the height of a path (world points) within `halfWidth` of it (m),
  // easing back to the old surface over `falloff` more metres: a bed for a road.
  void flattenAlong(const std::vector<Vec3>& path, float halfWidth, float falloff);

  // World height of the surface below `worldPosition` (its y is not looked at) (m).
  float sampleHeight(const Vec3& worldPosition) const;
  // World up-facing unit normal of the surface below `worldPosition`.
  Vec3 sampleNormal(const Vec3& worldPosition) const;

  // Colours of the surface, blended by slope and height.
  Vec3 grassColor{0.30f, 0.52f, 0.20f};
  Vec3 dryGrassColor{0.55f, 0.58f, 0.30f};
  Vec3 rockColor{0.45f, 0.42f, 0.38f};

  void awake() override;

  // Holds back the mesh and collider rebuilds of a run of edits: `finish` rebuilds once from the
  // final shape, which is what rebuilding after every edit ends with. Heights and samples answer
  // the edited shape meanwhile. Leaving without `finish` (an edit threw) just stops holding.
  class EditBatch {
   public:
    explicit EditBatch(Terrain& terrain);
    ~EditBatch();
    EditBatch(const EditBatch&) = delete;
    EditBatch& operator=(const EditBatch&) = delete;
    void finish();

   private:
    Terrain& terrain_;
    bool wasHolding_;
  };

 private:
  void rebuild();
  void rebuildNow();
  // The drawn surface of the current shape, coloured by slope, height and mottling.
  Mesh colouredMesh() const;

  Heightfield field_;
  bool holdRebuilds_ = false;
  bool rebuildPending_ = false;
  bool awoken_ = false;  // awake ran: the shape read from content is complete
  MeshRenderer* meshRenderer_ = nullptr;
};

}  // namespace engine
