// Triangle meshes as the renderer draws them: vertices with normals, texture coordinates and a
// colour, and a triangle index list. Meshes are immutable once built and shared between renderers
// (std::shared_ptr<const Mesh>); the GPU copy is made on first draw and dropped with the mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/types.h"

namespace engine {

struct Vertex {
  Vec3 position{0.0f};            // object space (m)
  Vec3 normal{0.0f, 1.0f, 0.0f};  // object space, unit length
  Vec2 uv{0.0f};                  // texture coordinates (texture repeats outside [0, 1])
  Vec3 color{1.0f};               // multiplies the material colour (RGB, 0..1)
};

// Axis-aligned box in object space.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Bounds of all vertices (a zero box for an empty mesh).
  Bounds bounds() const;
  // Appends `other`, moved by `transform` (normals rotated with it), e.g. to merge static meshes.
  void append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
  // Multiplies every vertex colour by `color`.
  void tint(const Vec3& color);
};

}  // namespace engine
