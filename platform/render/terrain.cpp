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
  for (int z = 0; z < samples; ++z) {
    for (int x = 0; x < samples; ++x) {
      const float wx = static_cast<float>(x) * field.spacing;
      const float wz = static_cast<float>(z) * field.spacing;
      field.at(x, z) =
          noise.baseHeight + noise.amplitude * fractalNoise2(wx / feature, wz / feature, noise.octaves, noise.seed);
    }
  }
  setHeightfield(std::move(field));
}

void Terrain::flattenAlong(const std::vector<Vec3>& path, float halfWidth, float falloff) {
  if (path.size() < 2 || field_.samplesX < 2) return;
  const Vec3 origin = transform().position();
  for (int z = 0; z < field_.samplesZ; ++z) {
    for (int x = 0; x < field_.samplesX; ++x) {
      const Vec2 p(origin.x + static_cast<float>(x) * field_.spacing,
                   origin.z + static_cast<float>(z) * field_.spacing);
      float bestDistance = 1e30f;
      float pathHeight = 0.0f;
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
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
      if (bestDistance >= halfWidth + falloff) continue;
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
  if (field_.samplesX >= 2) rebuild();
}

void Terrain::rebuild() {
  if (!isAlive()) return;
  Mesh mesh = makeHeightfieldMesh(field_);
  float lowest = 1e30f, highest = -1e30f;
  for (float h : field_.heights) {
    lowest = std::min(lowest, h);
    highest = std::max(highest, h);
  }
  const float range = std::max(highest - lowest, 1e-3f);
  for (Vertex& v : mesh.vertices) {
    const float steep = std::clamp((1.0f - v.normal.y) * 4.0f, 0.0f, 1.0f);
    const float high = std::clamp((v.position.y - lowest) / range, 0.0f, 1.0f);
    // Slight mottling from the uv (metres) breaks up large flat areas.
    const float mottle = 0.5f + 0.5f * fractalNoise2(v.uv.x / 9.0f, v.uv.y / 9.0f, 2, 91);
    const Vec3 grass = glm::mix(grassColor, dryGrassColor, std::clamp(high * 0.6f + mottle * 0.5f - 0.2f, 0.0f, 1.0f));
    v.color = glm::mix(grass, rockColor, steep);
  }
  if (!meshRenderer_ || !meshRenderer_->isAlive()) {
    meshRenderer_ = getComponent<MeshRenderer>();
    if (!meshRenderer_) meshRenderer_ = &gameObject().addComponent<MeshRenderer>();
    meshRenderer_->setCastShadows(false);
  }
  meshRenderer_->setMesh(std::make_shared<const Mesh>(std::move(mesh)));
  syncTerrainCollider(*this, field_);
}

}  // namespace engine
