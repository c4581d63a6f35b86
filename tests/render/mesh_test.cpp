/*
 * Checks the procedural mesh builders through measurable geometry: enclosed volume, winding,
 * normals, texture coordinates and triangle counts. signedVolume folds winding and size into one
 * number, and expectWellFormed checks indices and normal lengths for the closed shapes, the ribbon
 * and the heightfield. The remaining tests cover the error text for bad parameters and the merging
 * of one mesh into another.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "platform/core/errors.h"
#include "platform/render/procedural_mesh.h"

namespace {

using engine::Mesh;
using engine::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;

// Signed volume by the divergence theorem. Front faces wind counter-clockwise seen from outside in
// the left-handed frame, so a correctly wound closed mesh has a negative signed volume.
float signedVolume(const Mesh& mesh) {
  // Each triangle adds the signed volume of the tetrahedron it spans with the origin, a . (b x c)
  // / 6. The parts outside the shape cancel only if the mesh is closed, so the result has no
  // meaning for an open strip.
  double sum = 0.0;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vec3& a = mesh.vertices[mesh.indices[i]].position;
    const Vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
    sum += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(sum);
}

// signedVolume reads the indices in threes, which is why their count must divide by 3. A fatal
// assertion here ends this helper only; the calling test carries on.
void expectWellFormed(const Mesh& mesh, const std::string& name) {
  ASSERT_FALSE(mesh.indices.empty()) << name;
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
  for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << name;
  for (const engine::Vertex& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
}

TEST(ProceduralMesh, ClosedShapesEncloseTheirVolumeAndWindOutwards) {
  struct Case {
    const char* name;
    std::function<Mesh()> make;
    float volume;     // (m^3)
    float tolerance;  // fraction, for the faceting of round shapes
  };
  // The tube takes its outer radius first: pi * (2^2 - 1^2) * 1 = 3 pi. The capsule's height of 4
  // includes both caps of radius 1, which leaves a cylinder 2 long plus one whole sphere. The ramp
  // is half of a 2 x 1 x 4 box. Box and ramp have no faceting error, hence their tight tolerance.
  const Case cases[] = {
      {"box", [] { return engine::makeBox(Vec3(1.0f, 2.0f, 3.0f)); }, 6.0f, 1e-5f},
      {"sphere", [] { return engine::makeSphere(2.0f, 48, 24); }, 4.0f / 3.0f * kPi * 8.0f, 0.02f},
      {"cylinder", [] { return engine::makeCylinder(1.0f, 3.0f, 64); }, kPi * 3.0f, 0.01f},
      {"tube", [] { return engine::makeTube(2.0f, 1.0f, 1.0f, 64); }, kPi * 3.0f, 0.01f},
      {"capsule", [] { return engine::makeCapsule(1.0f, 4.0f, 48, 12); }, kPi * 2.0f + 4.0f / 3.0f * kPi, 0.02f},
      {"torus", [] { return engine::makeTorus(3.0f, 0.5f, 64, 24); }, 2.0f * kPi * kPi * 3.0f * 0.25f, 0.02f},
      {"ramp", [] { return engine::makeRamp(2.0f, 1.0f, 4.0f); }, 4.0f, 1e-5f},
  };
  for (const Case& c : cases) {
    const Mesh mesh = c.make();
    expectWellFormed(mesh, c.name);
    EXPECT_NEAR(-signedVolume(mesh), c.volume, c.volume * c.tolerance) << c.name;
  }
}

TEST(ProceduralMesh, NormalsPointAwayFromTheCentre) {
  // These shapes are centred on the origin, so a vertex's position doubles as its direction from
  // the centre.
  for (const Mesh& mesh : {engine::makeSphere(1.0f), engine::makeBox(Vec3(1.0f)), engine::makeCapsule(0.5f, 2.0f)}) {
    for (const engine::Vertex& v : mesh.vertices) ASSERT_GT(glm::dot(v.normal, v.position), 0.0f);
  }
}

TEST(ProceduralMesh, RibbonFollowsItsPathAtItsWidthFacingUp) {
  const std::vector<Vec3> path = {{0, 0, 0}, {0, 0, 10}, {10, 2, 20}};
  const Mesh ribbon = engine::makeRibbon(path, 4.0f);
  expectWellFormed(ribbon, "ribbon");
  // Two vertices per path point, the left one first, so vertex 2 begins the pair at the second
  // point, 10 m along.
  ASSERT_EQ(ribbon.vertices.size(), 6u);
  EXPECT_NEAR(glm::length(ribbon.vertices[0].position - ribbon.vertices[1].position), 4.0f, 1e-4f);
  EXPECT_NEAR(ribbon.vertices[0].position.x, -2.0f, 1e-5f);  // left of a path heading +z
  for (const engine::Vertex& v : ribbon.vertices) EXPECT_GT(v.normal.y, 0.5f);
  EXPECT_NEAR(ribbon.vertices[2].uv.y, 10.0f / 4.0f, 1e-5f);  // distance over width
  // Seen from above, the strip winds counter-clockwise: in the left-handed frame the face's cross
  // product points down.
  for (std::size_t i = 0; i < ribbon.indices.size(); i += 3) {
    const Vec3& a = ribbon.vertices[ribbon.indices[i]].position;
    const Vec3& b = ribbon.vertices[ribbon.indices[i + 1]].position;
    const Vec3& c = ribbon.vertices[ribbon.indices[i + 2]].position;
    EXPECT_LT(glm::cross(b - a, c - a).y, 0.0f);
  }
}

TEST(ProceduralMesh, HeightfieldMeshSitsOnItsSamples) {
  engine::Heightfield field = engine::Heightfield::flat(4, 3, 2.0f);
  field.at(2, 1) = 5.0f;
  const Mesh mesh = engine::makeHeightfieldMesh(field);
  expectWellFormed(mesh, "heightfield");
  // 4 x 3 samples make 3 x 2 cells of two triangles each, 12 in all.
  EXPECT_EQ(mesh.triangleCount(), 3 * 2 * 2);
  bool found = false;
  for (const engine::Vertex& v : mesh.vertices) {
    EXPECT_NEAR(v.position.y, field.heightAt(v.position.x, v.position.z), 1e-5f);
    // The raised sample (2, 1) lies at x = 2 * 2 = 4 and z = 1 * 2 = 2.
    found = found || (v.position == Vec3(4.0f, 5.0f, 2.0f));
  }
  EXPECT_TRUE(found);
}

TEST(ProceduralMesh, BadParametersNameTheShapeAndTheParameter) {
  struct Case {
    std::function<Mesh()> make;
    const char* message;
  };
  // Among the less obvious cases, the tube's inner radius 2 exceeds its outer radius 1, and a
  // capsule of radius 1 needs a height of 2 for its caps alone.
  const Case cases[] = {
      {[] { return engine::makeBox(Vec3(1.0f, -1.0f, 1.0f)); }, "box: size.y"},
      {[] { return engine::makeSphere(1.0f, 2, 8); }, "sphere: segments"},
      {[] { return engine::makeTube(1.0f, 2.0f, 1.0f); }, "tube: innerRadius"},
      {[] { return engine::makeCapsule(1.0f, 1.0f); }, "capsule: height"},
      {[] { return engine::makeRibbon({Vec3(0.0f)}, 1.0f); }, "ribbon: the path"},
      {[] { return engine::makePlane(1.0f, std::nanf(""), 1, 1); }, "plane: sizeZ"},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      // A non-fatal failure, so the cases after this one still run.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const engine::EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(Mesh, AppendMovesTheOtherMeshAndKeepsItsTriangles) {
  Mesh merged = engine::makeBox(Vec3(1.0f));
  // Copied before the append, so the counts below compare against the single box.
  const Mesh box = merged;
  merged.append(box, glm::translate(engine::Mat4(1.0f), Vec3(10.0f, 0.0f, 0.0f)));
  EXPECT_EQ(merged.triangleCount(), 2 * box.triangleCount());
  // The unit box reaches 0.5 from its centre, and the copy is centred at x = 10.
  EXPECT_NEAR(merged.bounds().max.x, 10.5f, 1e-5f);
  EXPECT_NEAR(-signedVolume(merged), 2.0f, 1e-5f);
}

}  // namespace
