// The collider shapes. Sizes are in the collider object's frame and are multiplied by its scale
// when the shape is built. Triangle meshes and heightfields are for static colliders only (a body
// ignores them, as the solver cannot integrate a hollow shape).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collision.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  // Centre of the box in the object's frame (m).
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& local);
  // Edge lengths (m), each > 0.
  Vec3 size() const { return size_; }
  void setSize(const Vec3& metres);

 private:
  void describeShape(detail::ShapeBuilder& builder) const override;
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  // Centre in the object's frame (m).
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& local);
  // (m), > 0.
  float radius() const { return radius_; }
  void setRadius(float metres);

 private:
  void describeShape(detail::ShapeBuilder& builder) const override;
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  // Centre in the object's frame (m).
  Vec3 center() const { return center_; }
  void setCenter(const Vec3& local);
  // Radius of the caps (m), > 0.
  float radius() const { return radius_; }
  void setRadius(float metres);
  // Whole length including both caps (m); a height below 2 * radius gives a sphere.
  float height() const { return height_; }
  void setHeight(float metres);
  Axis direction() const { return direction_; }
  void setDirection(Axis axis);

 private:
  void describeShape(detail::ShapeBuilder& builder) const override;
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

// The convex hull of a point cloud in the object's frame.
class ConvexMeshCollider final : public Collider {
 public:
  const std::vector<Vec3>& points() const { return points_; }
  // At least 4 finite points that are not all on one plane; otherwise the collider stays empty and
  // an error is logged when the shape is built.
  void setPoints(std::vector<Vec3> points);

 private:
  void describeShape(detail::ShapeBuilder& builder) const override;
  std::vector<Vec3> points_;
};

// A static triangle soup (track pieces, podiums).
class TriangleMeshCollider final : public Collider {
 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }
  // Three indices per triangle.
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  // Refuses (throws EngineError, keeps the old mesh) a count not a multiple of 3, an index out of
  // range, or a non-finite vertex.
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

 private:
  void describeShape(detail::ShapeBuilder& builder) const override;
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

// A static height grid (terrain). Grid point (column c, row r) sits at
// origin + (c * cellSpacing, heights[r * columns + c], r * cellSpacing) in the object's frame:
// columns run along +x, rows along +z.
class HeightfieldCollider final : public Collider {
 public:
  struct Grid {
    int columns = 0;             // grid points along x, >= 2
    int rows = 0;                // grid points along z, >= 2
    float cellSpacing = 1.0f;    // (m) between neighbouring points, > 0
    std::vector<float> heights;  // (m) row-major, columns * rows values
    Vec3 origin{0.0f};           // (m) position of point (0, 0) at height 0, object frame
  };

  const Grid& grid() const { return grid_; }
  // Refuses (throws EngineError, keeps the old grid) a grid with fewer than 2 points a side, a
  // wrong number of heights, a non-positive spacing or non-finite values.
  void setGrid(Grid grid);

 private:
  void describeShape(detail::ShapeBuilder& builder) const override;
  Grid grid_;
};

}  // namespace engine
