/*
 * Describes the render module's records and components to the type registry under string names, so
 * that their values can be set and read by name. The plain records are registered first, then the
 * components whose properties take such a record as one value. Limits sit in two places: ranges
 * attached to single fields, and check functions that look at a whole value and return a message,
 * or an empty string when it is acceptable. Several setters build something from the value, a mesh
 * or a grid of heights, instead of storing it.
 */
#include "platform/render/render_types.h"

#include <string>

#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"
#include "platform/render/camera.h"
#include "platform/render/material_description.h"
#include "platform/render/mesh_description.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/terrain.h"

namespace engine {

namespace {

// What a content file sets to give a terrain its hills: the grid and the noise it is filled from.
struct TerrainGeneration {
  int samples = 65;     // grid points per side (2 to 1025)
  // With the defaults, neighbouring grid points lie 128 / (65 - 1) = 2 m apart.
  float size = 128.0f;  // side of the square (m)
  TerrainNoise noise;
};

// Reports the first limit that is broken, so a value with two mistakes shows them one at a time.
// The lower bound of 2 matches Terrain::setHeightfield, which throws for a smaller grid. The upper
// bound caps the work: 1025 per side is already 1,050,625 heights. The size is not looked at here;
// its range is attached to the field below.
std::string terrainGenerationProblem(const TerrainGeneration& g) {
  if (g.samples < 2 || g.samples > 1025) return "expected between 2 and 1025 samples per side";
  if (g.noise.octaves < 1 || g.noise.octaves > 12) return "expected between 1 and 12 noise octaves";
  return {};
}

std::string viewportProblem(const Vec4& r) {
  // Written as what must hold, so a NaN in any component fails a comparison and is refused.
  // Touching the far edge is allowed: x 0.5 with width 0.5 gives 1.0 and passes, while x 0.75 with
  // width 0.5 gives 1.25 and does not.
  const bool inside = r.x >= 0.0f && r.y >= 0.0f && r.z > 0.0f && r.w > 0.0f && r.x + r.z <= 1.0f && r.y + r.w <= 1.0f;
  return inside ? std::string()
                : std::string("expected [x, y, width, height] within the screen (0..1), with some area");
}

// Covers the two counts, which are registered without a range, and the lifetime. A burst count of
// 0 is accepted, and the burst is not compared with the pool size.
std::string particleProblem(const ParticleSettings& s) {
  if (s.maxParticles < 1 || s.maxParticles > 100000) return "expected between 1 and 100000 particles in the pool";
  if (s.burstCount < 0) return "expected a burst count of 0 or more";
  // The negated test refuses NaN as well as zero and negative lifetimes; a plain "<= 0" would let
  // NaN through.
  if (!(s.lifetime > 0.0f)) return "expected a positive particle lifetime (s)";
  return {};
}

}  // namespace

// Fields are reached directly through member pointers, properties through a getter and a setter.
// The camera's "near" and "far" share one setter, so each passes the other plane's current value
// along: setting both calls setClipPlanes twice, the first time with one new and one old plane.
void registerRenderTypes(TypeRegistry& registry) {
  // No field has a range of its own; the description is checked as a whole by
  // meshDescriptionProblem, on the MeshRenderer's "mesh" property.
  registry.addRecord<MeshDescription>("MeshDescription")
      .field("shape", &MeshDescription::shape)
      .field("size", &MeshDescription::size)
      .field("radius", &MeshDescription::radius)
      .field("innerRadius", &MeshDescription::innerRadius)
      .field("majorRadius", &MeshDescription::majorRadius)
      .field("minorRadius", &MeshDescription::minorRadius)
      .field("height", &MeshDescription::height)
      .field("width", &MeshDescription::width)
      .field("length", &MeshDescription::length)
      .field("segments", &MeshDescription::segments)
      .field("rings", &MeshDescription::rings)
      .field("cellsX", &MeshDescription::cellsX)
      .field("cellsZ", &MeshDescription::cellsZ)
      .field("path", &MeshDescription::path)
      .field("up", &MeshDescription::up);
  registry.addRecord<TextureDescription>("TextureDescription")
      .field("kind", &TextureDescription::kind)
      .field("size", &TextureDescription::size)
      .field("cells", &TextureDescription::cells)
      .field("colorA", &TextureDescription::colorA)
      .field("colorB", &TextureDescription::colorB);
  registry.addRecord<MaterialDescription>("MaterialDescription")
      .field("baseColor", &MaterialDescription::baseColor, ranges::kColor)
      .field("texture", &MaterialDescription::texture)
      .field("textureScale", &MaterialDescription::textureScale)
      .field("specular", &MaterialDescription::specular)
      .field("unlit", &MaterialDescription::unlit)
      .field("opacity", &MaterialDescription::opacity, ranges::kFraction);
  registry.addRecord<ParticleSettings>("ParticleSettings")
      .field("maxParticles", &ParticleSettings::maxParticles)
      .field("burstCount", &ParticleSettings::burstCount)
      .field("burstInterval", &ParticleSettings::burstInterval, ranges::kDuration)
      .field("lifetime", &ParticleSettings::lifetime, ranges::kDuration)
      .field("lifetimeJitter", &ParticleSettings::lifetimeJitter, ranges::kFraction)
      .field("startSize", &ParticleSettings::startSize, ranges::kLengthOrZero)
      .field("endSize", &ParticleSettings::endSize, ranges::kLengthOrZero)
      .field("riseSpeed", &ParticleSettings::riseSpeed)
      .field("spreadSpeed", &ParticleSettings::spreadSpeed)
      .field("drag", &ParticleSettings::drag, ranges::kDrag)
      .field("color", &ParticleSettings::color, ranges::kColor)
      .field("startAlpha", &ParticleSettings::startAlpha, ranges::kFraction);
  // The octaves have no range here; terrainGenerationProblem limits them when the noise arrives as
  // part of a TerrainGeneration.
  registry.addRecord<TerrainNoise>("TerrainNoise")
      .field("baseHeight", &TerrainNoise::baseHeight, ranges::kOffset)
      .field("amplitude", &TerrainNoise::amplitude, ranges::kLengthOrZero)
      .field("featureSize", &TerrainNoise::featureSize, ranges::kLength)
      .field("octaves", &TerrainNoise::octaves)
      .field("seed", &TerrainNoise::seed);
  registry.addRecord<TerrainGeneration>("TerrainGeneration")
      .field("samples", &TerrainGeneration::samples)
      .field("size", &TerrainGeneration::size, ranges::kLength)
      .field("noise", &TerrainGeneration::noise);

  // The main camera is chosen by the object's tag ("MainCamera"), not by a field.
  registry.add<Camera>("Camera")
      .property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView, ranges::kFieldOfView)
      .property(
          "near", &Camera::nearClipPlane, [](Camera& c, float near) { c.setClipPlanes(near, c.farClipPlane()); },
          ranges::kLength)
      .property(
          "far", &Camera::farClipPlane, [](Camera& c, float far) { c.setClipPlanes(c.nearClipPlane(), far); },
          ranges::kLength)
      .property("depth", &Camera::depth, &Camera::setDepth)
      // [x, y, width, height] of the screen, 0..1 from the lower left (insets, split screens).
      .property(
          "viewport",
          [](const Camera& c) { return Vec4(c.viewport().x, c.viewport().y, c.viewport().width, c.viewport().height); },
          [](Camera& c, const Vec4& r) {
            // The vector's z and w carry width and height, so [0.5, 0.5, 0.5, 0.5] is the upper
            // right quarter of the screen.
            c.setViewport(ViewportRect{r.x, r.y, r.z, r.w});
          },
          viewportProblem);
  // The mesh is generated when the description is set; the renderer keeps only the mesh, so the
  // description reads back as the default one.
  registry.add<MeshRenderer>("MeshRenderer")
      .property(
          "mesh", [](const MeshRenderer&) { return MeshDescription{}; },
          [](MeshRenderer& r, const MeshDescription& d) { r.setMesh(buildMesh(d)); }, meshDescriptionProblem)
      .property(
          "material", [](const MeshRenderer& r) { return describeMaterial(r.material()); },
          [](MeshRenderer& r, const MaterialDescription& d) { r.setMaterial(buildMaterial(d)); },
          materialDescriptionProblem)
      .property("castShadows", &MeshRenderer::castShadows, &MeshRenderer::setCastShadows);
  // The terrain keeps the generated heights, not the recipe, so "generation" reads back as the
  // defaults. The colours are plain fields: writing one rebuilds nothing, and it shows at the next
  // mesh rebuild. Awake makes the first mesh, so before then content may give colours and
  // generation in either order.
  registry.add<Terrain>("Terrain")
      .property(
          "generation", [](const Terrain&) { return TerrainGeneration{}; },
          [](Terrain& t, const TerrainGeneration& g) { t.generate(g.samples, g.size, g.noise); },
          terrainGenerationProblem)
      .field("grassColor", &Terrain::grassColor, ranges::kColor)
      .field("dryGrassColor", &Terrain::dryGrassColor, ranges::kColor)
      .field("rockColor", &Terrain::rockColor, ranges::kColor);
  // The settings are exchanged as one record, so a change to one value has to start from the
  // current settings to keep the others.
  registry.add<ParticleSystem>("ParticleSystem")
      .method("Play", &ParticleSystem::play)
      .method("Stop", &ParticleSystem::stop)
      .property("settings", &ParticleSystem::settings, &ParticleSystem::setSettings, particleProblem);
}

}  // namespace engine
