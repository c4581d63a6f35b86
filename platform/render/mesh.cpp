/*
 * Measures, merges and recolours meshes by working directly on their vertex and index arrays.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace engine {

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Bounds b{vertices.front().position, vertices.front().position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

void Mesh::append(const Mesh& other, const Mat4& transform) {
  // Taken before the vertices grow: with 10 vertices already here, the other mesh's index 0
  // becomes 10.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling; their
  // length changes, so each is normalized again below.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (Vertex v : other.vertices) {
    v.position = Vec3(transform * Vec4(v.position, 1.0f));
    const Vec3 n = normalMatrix * v.normal;
    const float length = glm::length(n);
    v.normal = length > 0.0f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
    vertices.push_back(v);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

void Mesh::tint(const Vec3& color) {
  for (Vertex& v : vertices) v.color *= color;
}

}  // namespace engine
