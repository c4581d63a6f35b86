/*
 * Scales a collider's description by the absolute world scale and makes the matching Bullet shape.
 * A call leaves its result in the public members: shape, offset, volume and the concave flag.
 * Convex hulls and triangle meshes carry their position in their points, so their offset stays at
 * identity; the two concave kinds leave the volume at zero. Mesh and heightfield shapes read
 * arrays held by this builder, so it must outlive their use.
 */
#include "platform/physics/internal/shape_builder.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/bullet_convert.h"

namespace engine::detail {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void ShapeBuilder::box(const Vec3& center, const Vec3& halfExtents) {
  const Vec3 h = halfExtents * scale_;
  shape = std::make_unique<btBoxShape>(toBt(h));
  offset.setOrigin(toBt(center * scale_));
  volume = 8.0f * h.x * h.y * h.z;
}

void ShapeBuilder::sphere(const Vec3& center, float radius) {
  // A Bullet sphere has one radius, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
  // becomes 1.5.
  const float r = radius * std::max({scale_.x, scale_.y, scale_.z});
  shape = std::make_unique<btSphereShape>(r);
  offset.setOrigin(toBt(center * scale_));
  volume = 4.0f / 3.0f * kPi * r * r * r;
}

void ShapeBuilder::capsule(const Vec3& center, float radius, float height, int axis) {
  // The radius scales with the two axes across the capsule, the length with its own axis.
  const float across = axis == 0   ? std::max(scale_.y, scale_.z)
                       : axis == 1 ? std::max(scale_.x, scale_.z)
                                   : std::max(scale_.x, scale_.y);
  const float r = radius * across;
  // `height` includes the round caps, Bullet's argument does not. Radius 0.5 and height 2 under
  // scale (1, 2, 1) on axis 1 give length 4 and cylinder 3; a height below the diameter gives
  // cylinder 0, a sphere.
  const float length = std::max(height * scale_[axis], 2.0f * r);
  const float cylinder = length - 2.0f * r;
  if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  offset.setOrigin(toBt(center * scale_));
  volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
}

void ShapeBuilder::convex(const std::vector<Vec3>& points) {
  auto hull = std::make_unique<btConvexHullShape>();
  // Bounds start at the first point, since starting at zero would count the gap between a distant
  // hull and the origin.
  Vec3 low = points.empty() ? Vec3(0.0f) : points[0] * scale_;
  Vec3 high = low;
  for (const Vec3& p : points) {
    const Vec3 s = p * scale_;
    hull->addPoint(toBt(s), false);
    low = glm::min(low, s);
    high = glm::max(high, s);
  }
  // Bullet's default margin (4 cm) would grow the hull visibly past its points.
  hull->setMargin(0.005f);
  // The points were added without updating the bounds, and the bounds include the margin, so this
  // follows both.
  hull->recalcLocalAabb();
  const Vec3 extent = high - low;
  volume = extent.x * extent.y * extent.z;  // the bounding box: enough to split a body's mass
  shape = std::move(hull);
}

void ShapeBuilder::triangleMesh(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices) {
  meshVertices.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) {
    const Vec3 s = v * scale_;
    meshVertices.insert(meshVertices.end(), {s.x, s.y, s.z});
  }
  meshIndices.assign(indices.begin(), indices.end());
  // Bullet keeps these addresses, not copies: fill both arrays first and do not resize them
  // afterwards.
  btIndexedMesh mesh;
  mesh.m_numTriangles = static_cast<int>(meshIndices.size() / 3);
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(meshIndices.data());
  mesh.m_triangleIndexStride = 3 * sizeof(int);
  mesh.m_numVertices = static_cast<int>(vertices.size());
  mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(meshVertices.data());
  mesh.m_vertexStride = 3 * sizeof(btScalar);
  meshInterface = std::make_unique<btTriangleIndexVertexArray>();
  meshInterface->addIndexedMesh(mesh, PHY_INTEGER);
  shape = std::make_unique<btBvhTriangleMeshShape>(meshInterface.get(), true);
  concave = true;
}

void ShapeBuilder::heightfield(int columns, int rows, float spacing, const std::vector<float>& heights,
                               const Vec3& origin) {
  heightData.resize(heights.size());
  // Needs at least one height; Bullet reads columns * rows of them.
  float low = heights[0] * scale_.y, high = low;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    heightData[i] = heights[i] * scale_.y;
    low = std::min(low, heightData[i]);
    high = std::max(high, heightData[i]);
  }
  // Bullet's grid runs its width along x and its length along z (up axis 1), row-major like ours.
  auto field = std::make_unique<btHeightfieldTerrainShape>(columns, rows, heightData.data(), 1.0f, low, high, 1,
                                                           PHY_FLOAT, false);
  // The heights are already scaled, so y stays 1.
  field->setLocalScaling(btVector3(spacing * scale_.x, 1.0f, spacing * scale_.z));
  // Bullet centres the field on the middle of its bounds.
  const Vec3 middle(0.5f * (columns - 1) * spacing * scale_.x, 0.5f * (low + high),
                    0.5f * (rows - 1) * spacing * scale_.z);
  // Puts the first column and row at `origin`: at scale 1, 3 columns 2 m apart shift x by 2, and
  // heights from 1 to 5 shift y by 3.
  offset.setOrigin(toBt(origin * scale_ + middle));
  shape = std::move(field);
  concave = true;
}

}  // namespace engine::detail
