// Turns a collider's description into a Bullet shape, with the data Bullet keeps pointers into.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/types.h"

namespace engine::detail {

class ShapeBuilder {
 public:
  // `scale` is the collider object's world scale; sizes are multiplied by its absolute value.
  explicit ShapeBuilder(const Vec3& scale) : scale_(glm::abs(scale)) {}

  void box(const Vec3& center, const Vec3& halfExtents);
  void sphere(const Vec3& center, float radius);
  void capsule(const Vec3& center, float radius, float height, int axis);
  void convex(const std::vector<Vec3>& points);
  void triangleMesh(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices);
  void heightfield(int columns, int rows, float spacing, const std::vector<float>& heights, const Vec3& origin);

  // The result; shape is null when the description was empty or invalid.
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();  // shape frame in the collider object's frame
  float volume = 0.0f;                              // (m³) for the mass split between the children of a body
  bool concave = false;                             // triangle mesh or heightfield: static only
  // Data Bullet refers to but does not own.
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::vector<float> heightData;

 private:
  Vec3 scale_;
};

}  // namespace engine::detail
