#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/noise.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/terrain_collider.h"

namespace engine {

void Terrain::setHeightfield(Heightfield field) {
  if (field.samplesX < 2 || field.samplesZ < 2 ||
      field.heights.size() != static_cast<std::size_t>(field.samplesX) * static_cast<std::size_t>(field.samplesZ) ||
      !(field.spacing > 0.0f)) {
    throw EngineError(
        "Terrain: a heightfield needs at least 2 x 2 samples, one height per sample and a positive spacing");
  }
  field_ = std::move(field);
  rebuild();
}

void Terrain::generate(int samples, float size, const TerrainNoise& noise) {
  Heightfield field = Heightfield::flat(samples, samples, size / static_cast<float>(std::max(samples - 1, 1)));
  const float feature = std::max(noise.featureSize, 1e-3f);
  // The grid is square: one list of sample coordinates (in noise periods) serves both axes.
  std::vector<float> at;
  at.reserve(static_cast<std::size_t>(field.samplesX));
  for (int i = 0; i < field.samplesX; ++i) at.push_back(static_cast<float>(i) * field.spacing / feature);
  const std::vector<float> hills = fractalNoiseGrid(at, at, noise.octaves, noise.seed);
  for (std::size_t i = 0; i < hills.size(); ++i) field.heights[i] = noise.baseHeight + noise.amplitude * hills[i];
  setHeightfield(std::move(field));
}

namespace {

// Road segments near each block of samples, so a sample is measured only against the segments
// that can reach it. Lists keep the path's order, so the nearest segment (first of equals) is the
// one a search over the whole path finds.
class SegmentBuckets {
 public:
  static constexpr int kBlock = 8;  // samples per block side

  SegmentBuckets(const std::vector<Vec3>& path, const Heightfield& field, const Vec3& origin, float reach)
      : blocksX_((field.samplesX + kBlock - 1) / kBlock), blocksZ_((field.samplesZ + kBlock - 1) / kBlock) {
    lists_.resize(static_cast<std::size_t>(blocksX_) * static_cast<std::size_t>(blocksZ_));
    // A sample spacing of slack keeps rounding at the box edges from dropping a segment in reach.
    const float margin = reach + field.spacing;
    const float blockSize = field.spacing * static_cast<float>(kBlock);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const float lowX = std::min(path[i].x, path[i + 1].x) - margin - origin.x;
      const float highX = std::max(path[i].x, path[i + 1].x) + margin - origin.x;
      const float lowZ = std::min(path[i].z, path[i + 1].z) - margin - origin.z;
      const float highZ = std::max(path[i].z, path[i + 1].z) + margin - origin.z;
      const int bx0 = blockIndex(lowX / blockSize, blocksX_), bx1 = blockIndex(highX / blockSize, blocksX_);
      const int bz0 = blockIndex(lowZ / blockSize, blocksZ_), bz1 = blockIndex(highZ / blockSize, blocksZ_);
      if (highX < 0.0f || highZ < 0.0f || bx0 > bx1 || bz0 > bz1) continue;
      for (int bz = bz0; bz <= bz1; ++bz) {
        for (int bx = bx0; bx <= bx1; ++bx) lists_[index(bx, bz)].push_back(i);
      }
    }
  }

  const std::vector<std::size_t>& near(int x, int z) const { return lists_[index(x / kBlock, z / kBlock)]; }

 private:
  std::size_t index(int blockX, int blockZ) const {
    return static_cast<std::size_t>(blockZ) * static_cast<std::size_t>(blocksX_) + static_cast<std::size_t>(blockX);
  }
  static int blockIndex(float at, int blocks) {
    if (!(at > 0.0f)) return 0;
    if (at >= static_cast<float>(blocks)) return blocks - 1;
    return static_cast<int>(at);
  }

  int blocksX_, blocksZ_;
  std::vector<std::vector<std::size_t>> lists_;
};

}  // namespace

void Terrain::flattenAlong(const std::vector<Vec3>& path, float halfWidth, float falloff) {
  if (path.size() < 2 || field_.samplesX < 2) return;
  const Vec3 origin = transform().position();
  const float reach = halfWidth + falloff;
  const SegmentBuckets buckets(path, field_, origin, std::max(reach, 0.0f));
  for (int z = 0; z < field_.samplesZ; ++z) {
    for (int x = 0; x < field_.samplesX; ++x) {
      const Vec2 p(origin.x + static_cast<float>(x) * field_.spacing,
                   origin.z + static_cast<float>(z) * field_.spacing);
      float bestDistance = 1e30f;
      float pathHeight = 0.0f;
      for (std::size_t i : buckets.near(x, z)) {
        const Vec2 a(path[i].x, path[i].z), b(path[i + 1].x, path[i + 1].z);
        const Vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        if (d < bestDistance) {
          bestDistance = d;
          pathHeight = path[i].y + (path[i + 1].y - path[i].y) * t - origin.y;
        }
      }
      if (bestDistance >= reach) continue;
      float weight = 1.0f;
      if (bestDistance > halfWidth) {
        const float s = (bestDistance - halfWidth) / std::max(falloff, 1e-3f);
        weight = 1.0f - s * s * (3.0f - 2.0f * s);
      }
      float& h = field_.at(x, z);
      h += (pathHeight - h) * weight;
    }
  }
  rebuild();
}

float Terrain::sampleHeight(const Vec3& worldPosition) const {
  const Vec3 origin = transform().position();
  return origin.y + field_.heightAt(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

Vec3 Terrain::sampleNormal(const Vec3& worldPosition) const {
  const Vec3 origin = transform().position();
  return field_.normalAt(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

void Terrain::awake() {
  awoken_ = true;
  if (field_.samplesX >= 2) rebuild();
}

Terrain::EditBatch::EditBatch(Terrain& terrain) : terrain_(terrain), wasHolding_(terrain.holdRebuilds_) {
  terrain_.holdRebuilds_ = true;
}

Terrain::EditBatch::~EditBatch() { terrain_.holdRebuilds_ = wasHolding_; }

void Terrain::EditBatch::finish() {
  terrain_.holdRebuilds_ = wasHolding_;
  if (terrain_.rebuildPending_) terrain_.rebuild();
}

void Terrain::rebuild() {
  if (holdRebuilds_) {
    rebuildPending_ = true;
    return;
  }
  rebuildPending_ = false;
  rebuildNow();
}

namespace {

// The mottling of the colours depends only on where a vertex lies, not on the heights: it is
// worked out once per grid shape and reused by every rebuild, and by the next terrain of the same
// shape (each track's level load). One value per sample, in the heights' order.
const std::vector<float>& mottleOf(const Heightfield& field) {
  struct Shape {
    int samplesX = 0, samplesZ = 0;
    float spacing = 0.0f;
    std::vector<float> values;
  };
  thread_local Shape cached;
  if (cached.samplesX == field.samplesX && cached.samplesZ == field.samplesZ && cached.spacing == field.spacing) {
    return cached.values;
  }
  // The mesh's uv is the vertex's local x and z (m); the noise runs at 9 m features.
  auto along = [&](int samples) {
    std::vector<float> at;
    at.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) at.push_back(static_cast<float>(i) * field.spacing / 9.0f);
    return at;
  };
  cached.values = fractalNoiseGrid(along(field.samplesX), along(field.samplesZ), 2, 91);
  for (float& value : cached.values) value = 0.5f + 0.5f * value;
  cached.samplesX = field.samplesX;
  cached.samplesZ = field.samplesZ;
  cached.spacing = field.spacing;
  return cached.values;
}

}  // namespace

void Terrain::rebuildNow() {
  if (!isAlive()) return;
  if (!meshRenderer_ || !meshRenderer_->isAlive()) {
    meshRenderer_ = getComponent<MeshRenderer>();
    if (!meshRenderer_) meshRenderer_ = &gameObject().addComponent<MeshRenderer>();
    meshRenderer_->setCastShadows(false);
  }
  // Before awake the shape is still being read from content, and awake rebuilds the mesh from
  // the finished shape and colours: only the collider is made now, where the physics world
  // expects it in the order of creation.
  if (awoken_) meshRenderer_->setMesh(std::make_shared<const Mesh>(colouredMesh()));
  syncTerrainCollider(*this, field_);
}

Mesh Terrain::colouredMesh() const {
  Mesh mesh = makeHeightfieldMesh(field_);
  float lowest = 1e30f, highest = -1e30f;
  for (float h : field_.heights) {
    lowest = std::min(lowest, h);
    highest = std::max(highest, h);
  }
  const float range = std::max(highest - lowest, 1e-3f);
  const std::vector<float>& mottle = mottleOf(field_);  // the mesh has one vertex per sample, in order
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    Vertex& v = mesh.vertices[i];
    const float steep = std::clamp((1.0f - v.normal.y) * 4.0f, 0.0f, 1.0f);
    const float high = std::clamp((v.position.y - lowest) / range, 0.0f, 1.0f);
    // Slight mottling breaks up large flat areas.
    const Vec3 grass =
        glm::mix(grassColor, dryGrassColor, std::clamp(high * 0.6f + mottle[i] * 0.5f - 0.2f, 0.0f, 1.0f));
    v.color = glm::mix(grass, rockColor, steep);
  }
  return mesh;
}

}  // namespace engine
