// What the GL is given for a mesh: the compact vertices read back as the mesh's own values, and
// indices at 16 bits only when every index fits.
#include "platform/render/gl/gpu_mesh_data.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using engine::Vertex;

// What the GL reads from the packed fields (normalized integers as the shader sees them).
Vec3 readNormal(const engine::gl::GpuVertex& v) { return Vec3(v.normal[0], v.normal[1], v.normal[2]) / 32767.0f; }
Vec3 readColor(const engine::gl::GpuVertex& v) { return Vec3(v.color[0], v.color[1], v.color[2]) / 255.0f; }

TEST(GpuMeshData, PackedVerticesReadBackAsTheMeshsOwnWithinAStep) {
  const Vertex cases[] = {
      {Vec3(1.5f, -2.25f, 1000.125f), Vec3(0.0f, 1.0f, 0.0f), Vec2(0.0f, 0.0f), Vec3(1.0f)},
      {Vec3(-0.001f, 0.0f, 3.0f), Vec3(0.6f, -0.48f, 0.64f), Vec2(37.5f, -2.0f), Vec3(0.17f, 0.38f, 0.14f)},
      {Vec3(0.0f), Vec3(-1.0f, 0.0f, 0.0f), Vec2(0.25f, 0.75f), Vec3(0.0f, 0.5f, 1.0f)},
  };
  for (const Vertex& v : cases) {
    const engine::gl::GpuVertex packed = engine::gl::packVertex(v);
    EXPECT_EQ(Vec3(packed.position[0], packed.position[1], packed.position[2]), v.position);
    EXPECT_EQ(Vec2(packed.uv[0], packed.uv[1]), v.uv);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(readNormal(packed)[c], v.normal[c], 0.5f / 32767.0f + 1e-6f) << "normal " << c;
      EXPECT_NEAR(readColor(packed)[c], v.color[c], 0.5f / 255.0f + 1e-6f) << "colour " << c;
    }
  }
  // Outside the documented ranges the packed value clamps instead of wrapping around.
  const engine::gl::GpuVertex over =
      engine::gl::packVertex({Vec3(0.0f), Vec3(0.0f, 1.5f, -2.0f), Vec2(0.0f), Vec3(1.2f, -0.3f, 0.5f)});
  EXPECT_EQ(over.normal[1], 32767);
  EXPECT_EQ(over.normal[2], -32767);
  EXPECT_EQ(over.color[0], 255);
  EXPECT_EQ(over.color[1], 0);
}

Mesh meshWithIndices(std::uint32_t vertexCount, std::vector<std::uint32_t> indices) {
  Mesh mesh;
  mesh.vertices.resize(vertexCount);
  mesh.indices = std::move(indices);
  return mesh;
}

TEST(GpuMeshData, IndicesAreShortExactlyWhenEveryOneFits) {
  const engine::gl::GpuMeshData small = engine::gl::packMesh(meshWithIndices(3, {0, 1, 2, 2, 1, 0}));
  ASSERT_TRUE(small.shortIndexed());
  EXPECT_EQ(small.indexCount(), 6u);
  EXPECT_EQ(small.shortIndices, (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 0}));

  const engine::gl::GpuMeshData edge = engine::gl::packMesh(meshWithIndices(65536, {0, 65535, 1}));
  ASSERT_TRUE(edge.shortIndexed());
  EXPECT_EQ(edge.shortIndices[1], 65535);

  const engine::gl::GpuMeshData large = engine::gl::packMesh(meshWithIndices(65537, {0, 65536, 1}));
  ASSERT_FALSE(large.shortIndexed());
  EXPECT_EQ(large.longIndices, (std::vector<std::uint32_t>{0, 65536, 1}));
  EXPECT_EQ(large.indexCount(), 3u);
  EXPECT_EQ(large.vertices.size(), 65537u);
}

}  // namespace
