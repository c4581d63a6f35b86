#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/render/heightfield.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"

namespace {

using engine::Heightfield;
using engine::Vec3;

// 3 x 3 samples, 2 m apart, rows along x: z=0: 0 1 2, z=1: 3 4 5, z=2: 6 7 10.
Heightfield ramp() {
  Heightfield field = Heightfield::flat(3, 3, 2.0f);
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x) field.at(x, z) = static_cast<float>(z * 3 + x);
  field.at(2, 2) = 10.0f;
  return field;
}

TEST(Heightfield, ReadsSamplesAtGridPointsAndBlendsBetweenThem) {
  const Heightfield field = ramp();
  struct Case {
    float x, z, height;
  };
  const Case cases[] = {
      {0, 0, 0},    {2, 0, 1},    {4, 4, 10},   {2, 2, 4},  // grid points
      {1, 0, 0.5f}, {0, 1, 1.5f}, {1, 1, 2.0f},             // inside the first cell
      {3, 3, 6.5f},                                         // centre of the last cell: (4 + 5 + 7 + 10) / 4
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(field.heightAt(c.x, c.z), c.height, 1e-5f) << c.x << ", " << c.z;
  }
  // Bilinear: (3.5, 2.5) is 3/4 across and 1/4 up the cell (1,1)-(2,2).
  const float nearRow = 4.0f + (5.0f - 4.0f) * 0.75f;
  const float farRow = 7.0f + (10.0f - 7.0f) * 0.75f;
  EXPECT_NEAR(field.heightAt(3.5f, 2.5f), nearRow + (farRow - nearRow) * 0.25f, 1e-5f);
}

TEST(Heightfield, PointsOutsideReadTheNearestEdge) {
  const Heightfield field = ramp();
  EXPECT_NEAR(field.heightAt(-10.0f, 0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(field.heightAt(100.0f, 2.0f), 5.0f, 1e-6f);
  EXPECT_NEAR(field.heightAt(100.0f, 100.0f), 10.0f, 1e-6f);
  EXPECT_EQ(field.heightAt(std::nanf(""), 1.0f), 0.0f);
}

TEST(Heightfield, NormalLeansAgainstTheSlope) {
  Heightfield field = Heightfield::flat(2, 2, 1.0f);
  field.at(1, 0) = 1.0f;  // rising along +x (45 degrees on the near edge)
  field.at(1, 1) = 1.0f;
  const Vec3 n = field.normalAt(0.5f, 0.5f);
  EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(n.z, 0.0f, 1e-6f);
}

TEST(Heightfield, RefusesShapesItCannotHold) {
  EXPECT_THROW(Heightfield::flat(1, 5, 1.0f), engine::EngineError);
  EXPECT_THROW(Heightfield::flat(5, 5, 0.0f), engine::EngineError);
  EXPECT_THROW(Heightfield::flat(5, 5, std::nanf("")), engine::EngineError);
  Heightfield field = ramp();
  EXPECT_THROW(field.at(3, 0), engine::IndexOutOfRangeError);
  EXPECT_THROW(field.at(0, -1), engine::IndexOutOfRangeError);
}

struct TerrainFixture : ::testing::Test {
  engine::Scene scene;
  engine::GameObject& object = scene.createObject("Terrain");
  engine::Terrain& terrain = object.addComponent<engine::Terrain>();
};

TEST_F(TerrainFixture, SampleHeightIsInWorldSpaceFromTheObjectsPosition) {
  object.transform().setPosition(Vec3(-10.0f, 5.0f, 20.0f));
  terrain.setHeightfield(ramp());
  EXPECT_NEAR(terrain.sampleHeight(Vec3(-10.0f, 999.0f, 20.0f)), 5.0f, 1e-5f);
  EXPECT_NEAR(terrain.sampleHeight(Vec3(-9.0f, -50.0f, 21.0f)), 7.0f, 1e-5f);
  EXPECT_NEAR(terrain.sampleHeight(Vec3(-6.0f, 0.0f, 24.0f)), 15.0f, 1e-5f);
}

TEST_F(TerrainFixture, IsDrawnWithAMeshOfItsGrid) {
  terrain.setHeightfield(ramp());
  const auto* renderer = object.getComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->mesh(), nullptr);
  EXPECT_EQ(renderer->mesh()->vertices.size(), 9u);
  EXPECT_EQ(renderer->mesh()->triangleCount(), 8);
  EXPECT_NEAR(renderer->mesh()->bounds().max.y, 10.0f, 1e-6f);
  // A new shape replaces the mesh rather than adding a second renderer.
  terrain.setHeightfield(Heightfield::flat(4, 4, 1.0f));
  std::vector<engine::MeshRenderer*> renderers;
  object.getComponents(renderers);
  EXPECT_EQ(renderers.size(), 1u);
  EXPECT_EQ(renderers[0]->mesh()->vertices.size(), 16u);
}

TEST_F(TerrainFixture, GeneratedHillsStayWithinTheirAmplitudeAndRepeatForASeed) {
  engine::TerrainNoise noise;
  noise.baseHeight = 3.0f;
  noise.amplitude = 5.0f;
  noise.featureSize = 20.0f;
  terrain.generate(33, 64.0f, noise);
  const Heightfield first = terrain.heightfield();
  EXPECT_NEAR(first.sizeX(), 64.0f, 1e-4f);
  float lowest = 1e9f, highest = -1e9f;
  for (float h : first.heights) {
    lowest = std::min(lowest, h);
    highest = std::max(highest, h);
  }
  EXPECT_GE(lowest, 3.0f - 5.0f * 1.6f);
  EXPECT_LE(highest, 3.0f + 5.0f * 1.6f);
  EXPECT_GT(highest - lowest, 1.0f);  // hills, not a plain
  terrain.generate(33, 64.0f, noise);
  EXPECT_EQ(terrain.heightfield().heights, first.heights);
}

TEST_F(TerrainFixture, FlatteningAlongAPathMakesARoadBed) {
  Heightfield hilly = Heightfield::flat(21, 21, 1.0f);
  for (float& h : hilly.heights) h = 4.0f;
  terrain.setHeightfield(hilly);
  terrain.flattenAlong({Vec3(0.0f, 1.0f, 10.0f), Vec3(20.0f, 3.0f, 10.0f)}, 2.0f, 3.0f);
  EXPECT_NEAR(terrain.sampleHeight(Vec3(0.0f, 0.0f, 10.0f)), 1.0f, 1e-4f);
  EXPECT_NEAR(terrain.sampleHeight(Vec3(10.0f, 0.0f, 11.0f)), 2.0f, 1e-4f);  // half way, inside the bed
  const float shoulder = terrain.sampleHeight(Vec3(10.0f, 0.0f, 13.0f));
  EXPECT_GT(shoulder, 2.0f);
  EXPECT_LT(shoulder, 4.0f);
  EXPECT_NEAR(terrain.sampleHeight(Vec3(10.0f, 0.0f, 16.0f)), 4.0f, 1e-5f);  // beyond the falloff
}

TEST_F(TerrainFixture, RefusesAHeightfieldWithTheWrongNumberOfHeights) {
  Heightfield broken = Heightfield::flat(3, 3, 1.0f);
  broken.heights.pop_back();
  EXPECT_THROW(terrain.setHeightfield(broken), engine::EngineError);
}

// The nearest segment of the whole path, measured the plain way: what a bed is pressed to.
std::vector<float> bedByWholeSearch(Heightfield field, const Vec3& origin, const std::vector<Vec3>& path,
                                    float halfWidth, float falloff) {
  for (int z = 0; z < field.samplesZ; ++z) {
    for (int x = 0; x < field.samplesX; ++x) {
      const engine::Vec2 p(origin.x + static_cast<float>(x) * field.spacing,
                           origin.z + static_cast<float>(z) * field.spacing);
      float best = 1e30f, height = 0.0f;
      for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const engine::Vec2 a(path[i].x, path[i].z), ab = engine::Vec2(path[i + 1].x, path[i + 1].z) - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
          best = d;
          height = path[i].y + (path[i + 1].y - path[i].y) * t - origin.y;
        }
      }
      if (best >= halfWidth + falloff) continue;
      float weight = 1.0f;
      if (best > halfWidth) {
        const float s = (best - halfWidth) / std::max(falloff, 1e-3f);
        weight = 1.0f - s * s * (3.0f - 2.0f * s);
      }
      field.at(x, z) += (height - field.at(x, z)) * weight;
    }
  }
  return field.heights;
}

// A path that winds back across itself, leaves the grid and comes back, with a repeated point
// (a segment of no length): every sample must be pressed to the same nearest segment as a search
// over the whole path finds, bit for bit.
TEST_F(TerrainFixture, FlatteningMeasuresEachSampleAgainstTheNearestSegmentOfTheWholePath) {
  const Vec3 origin(-13.0f, 2.0f, 7.5f);
  object.transform().setPosition(origin);
  Heightfield field = Heightfield::flat(57, 43, 0.7f);
  for (int z = 0; z < field.samplesZ; ++z)
    for (int x = 0; x < field.samplesX; ++x) field.at(x, z) = std::sin(0.3f * x) * 3.0f + std::cos(0.2f * z) * 2.0f;
  terrain.setHeightfield(field);
  std::vector<Vec3> path;
  for (int i = 0; i <= 60; ++i) {
    const float a = 0.21f * static_cast<float>(i);
    path.emplace_back(origin.x + 20.0f + std::cos(a) * (4.0f + 0.5f * i), 1.0f + 0.1f * i,
                      origin.z + 15.0f + std::sin(1.7f * a) * 18.0f);
  }
  path.insert(path.begin() + 30, path[30]);
  path.emplace_back(origin.x - 30.0f, 0.0f, origin.z + 60.0f);  // off the grid
  path.emplace_back(origin.x + 10.0f, 5.0f, origin.z + 10.0f);  // and back
  for (const auto& [halfWidth, falloff] : {std::pair{2.0f, 3.0f}, std::pair{0.5f, 0.0f}, std::pair{6.0f, 9.0f}}) {
    SCOPED_TRACE(halfWidth);
    terrain.setHeightfield(field);
    terrain.flattenAlong(path, halfWidth, falloff);
    EXPECT_EQ(terrain.heightfield().heights, bedByWholeSearch(field, origin, path, halfWidth, falloff));
  }
}

TEST_F(TerrainFixture, AnEditBatchRebuildsOnceForTheFinishedShape) {
  terrain.setHeightfield(Heightfield::flat(21, 21, 1.0f));
  const auto* renderer = object.getComponent<engine::MeshRenderer>();
  const auto flatMesh = renderer->mesh();
  {
    engine::Terrain::EditBatch edits(terrain);
    terrain.flattenAlong({Vec3(0.0f, 3.0f, 10.0f), Vec3(20.0f, 3.0f, 10.0f)}, 2.0f, 1.0f);
    EXPECT_NEAR(terrain.sampleHeight(Vec3(5.0f, 0.0f, 10.0f)), 3.0f, 1e-5f);  // heights answer at once
    EXPECT_EQ(renderer->mesh(), flatMesh);                                    // the mesh waits
    terrain.flattenAlong({Vec3(10.0f, 6.0f, 0.0f), Vec3(10.0f, 6.0f, 20.0f)}, 1.0f, 1.0f);
    edits.finish();
  }
  ASSERT_NE(renderer->mesh(), flatMesh);
  EXPECT_NEAR(renderer->mesh()->bounds().max.y, 6.0f, 1e-5f);
  // A batch left without finishing (an edit threw) stops holding: the next edit rebuilds.
  { engine::Terrain::EditBatch abandoned(terrain); }
  terrain.flattenAlong({Vec3(0.0f, 9.0f, 0.0f), Vec3(20.0f, 9.0f, 0.0f)}, 1.0f, 1.0f);
  EXPECT_NEAR(renderer->mesh()->bounds().max.y, 9.0f, 1e-5f);
}

// Colours of each vertex of the terrain's drawn mesh.
std::vector<Vec3> meshColours(const engine::GameObject& object) {
  std::vector<Vec3> colours;
  for (const engine::Vertex& v : object.getComponent<engine::MeshRenderer>()->mesh()->vertices)
    colours.push_back(v.color);
  return colours;
}

TEST(TerrainColours, DependOnlyOnTheTerrainsOwnGridNotOnTerrainsBuiltBefore) {
  // Same sample counts, different spacings: the mottling lies elsewhere, so the colours differ;
  // building one grid between two builds of the other leaves the other's colours as they were.
  engine::Scene scene;
  auto colours = [&](float spacing) {
    engine::GameObject& object = scene.createObject("Terrain");
    object.addComponent<engine::Terrain>().setHeightfield(Heightfield::flat(33, 33, spacing));
    return meshColours(object);
  };
  const auto fine = colours(2.0f);
  const auto coarse = colours(5.0f);
  EXPECT_NE(fine, coarse);
  EXPECT_EQ(colours(2.0f), fine);
  EXPECT_EQ(colours(5.0f), coarse);
}

TEST(TerrainColours, AreThoseSetBeforeTheTerrainWakes) {
  // Content sets the shape first and the colours after it; the mesh made on waking shows both.
  engine::Scene scene;
  engine::GameObject* object = nullptr;
  {
    engine::Scene::ConstructionBatch batch(scene);
    object = &scene.createObject("Terrain");
    auto& terrain = object->addComponent<engine::Terrain>();
    terrain.setHeightfield(ramp());
    terrain.grassColor = terrain.dryGrassColor = terrain.rockColor = Vec3(0.25f, 0.5f, 1.0f);
  }
  const auto colours = meshColours(*object);
  ASSERT_EQ(colours.size(), 9u);
  for (const Vec3& c : colours) EXPECT_LT(glm::distance(c, Vec3(0.25f, 0.5f, 1.0f)), 1e-6f);
}

}  // namespace
