/*
 * Holds the dimensions of each collider shape and hands them to a ShapeBuilder when the shape is
 * built. Setters store the new values and then call shapeChanged, which registers an already
 * registered collider again. Box, sphere, capsule, triangle mesh and heightfield setters check
 * numeric input before storing it, while a convex mesh takes what it is given and is checked only
 * when described.
 */
#include "platform/physics/colliders.h"

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/value_range.h"
#include "platform/math/vectors.h"
#include "platform/physics/internal/shape_builder.h"

namespace engine {

namespace {
bool positiveFinite(float v) { return std::isfinite(v) && v > 0.0f; }

std::string who(const Collider& collider) { return collider.typeName() + " on '" + collider.gameObject().name() + "'"; }

// Throws, so a setter that calls it never reaches its assignments.
[[noreturn]] void refuse(const Collider& collider, const char* what) {
  throw EngineError(who(collider) + " refused " + what);
}
}  // namespace

void BoxCollider::setCenter(const Vec3& local) {
  ranges::kOffset.require(local, [this] { return who(*this); });
  center_ = local;
  shapeChanged();
}

void BoxCollider::setSize(const Vec3& metres) {
  ranges::kLength.require(metres, [this] { return who(*this); });
  size_ = metres;
  shapeChanged();
}

// The builder takes half extents: a size of (2, 1, 4) is passed as (1, 0.5, 2).
void BoxCollider::describeShape(detail::ShapeBuilder& builder) const { builder.box(center_, size_ * 0.5f); }

void SphereCollider::setCenter(const Vec3& local) {
  ranges::kOffset.require(local, [this] { return who(*this); });
  center_ = local;
  shapeChanged();
}

void SphereCollider::setRadius(float metres) {
  ranges::kLength.require(metres, [this] { return who(*this); });
  radius_ = metres;
  shapeChanged();
}

void SphereCollider::describeShape(detail::ShapeBuilder& builder) const { builder.sphere(center_, radius_); }

void CapsuleCollider::setCenter(const Vec3& local) {
  ranges::kOffset.require(local, [this] { return who(*this); });
  center_ = local;
  shapeChanged();
}

void CapsuleCollider::setRadius(float metres) {
  ranges::kLength.require(metres, [this] { return who(*this); });
  radius_ = metres;
  shapeChanged();
}

void CapsuleCollider::setHeight(float metres) {
  // Zero is allowed here, unlike for the radius, because a capsule with no height of its own still
  // has its caps.
  ranges::kLengthOrZero.require(metres, [this] { return who(*this); });
  height_ = metres;
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  direction_ = axis;
  shapeChanged();
}

void CapsuleCollider::describeShape(detail::ShapeBuilder& builder) const {
  builder.capsule(center_, radius_, height_, static_cast<int>(direction_));
}

void ConvexMeshCollider::setPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  shapeChanged();
}

void ConvexMeshCollider::describeShape(detail::ShapeBuilder& builder) const {
  bool ok = points_.size() >= 4;
  for (const Vec3& p : points_) ok = ok && isFinite(p);
  if (ok) {
    // Reject a flat cloud: the solver needs a volume.
    const Vec3 a = points_[0];
    Vec3 normal(0.0f);
    bool volume = false;
    // Looks for two neighbouring points that are not in line with the first one. With (0,0,0),
    // (1,0,0), (2,0,0), (0,1,0) the first cross product is zero and the second is (0,0,2), which
    // ends the search.
    for (std::size_t i = 1; i + 1 < points_.size() && glm::length(normal) < 1e-9f; ++i) {
      normal = glm::cross(points_[i] - a, points_[i + 1] - a);
    }
    // The normal is not unit length, so the value compared is six times the volume of a
    // tetrahedron, not a distance. A point (0,0,1) added to the example above gives 2 and passes;
    // without it every product is 0 and the cloud is refused.
    for (const Vec3& p : points_) volume = volume || std::fabs(glm::dot(p - a, normal)) > 1e-9f;
    ok = volume;
  }
  if (!ok) {
    Log::error("Physics: a convex mesh needs at least 4 finite points that span a volume; '" + gameObject().name() +
               "' has no shape");
    return;
  }
  builder.convex(points_);
}

void TriangleMeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  // An empty index list is refused as well, so this call cannot clear a mesh. Both lists are
  // checked before either is moved, which keeps the stored vertices and indices a matching pair.
  bool ok = !indices.empty() && indices.size() % 3 == 0;
  for (std::uint32_t i : indices) ok = ok && i < vertices.size();
  for (const Vec3& v : vertices) ok = ok && isFinite(v);
  if (!ok) refuse(*this, "a triangle mesh with a bad index or vertex");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

void TriangleMeshCollider::describeShape(detail::ShapeBuilder& builder) const {
  if (!indices_.empty()) builder.triangleMesh(vertices_, indices_);
}

void HeightfieldCollider::setGrid(Grid grid) {
  // The side counts are tested first, so a negative one never reaches the cast to an unsigned
  // type. Widening before the product avoids int overflow; 3 columns by 4 rows need exactly 12
  // heights.
  bool ok = grid.columns >= 2 && grid.rows >= 2 && positiveFinite(grid.cellSpacing) && isFinite(grid.origin) &&
            grid.heights.size() == static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
  for (float h : grid.heights) ok = ok && std::isfinite(h);
  if (!ok) refuse(*this, "a heightfield grid of the wrong size or with non-finite values");
  grid_ = std::move(grid);
  shapeChanged();
}

void HeightfieldCollider::describeShape(detail::ShapeBuilder& builder) const {
  // No heights means that no grid has been accepted yet, since an accepted one has at least four.
  if (grid_.heights.empty()) return;
  builder.heightfield(grid_.columns, grid_.rows, grid_.cellSpacing, grid_.heights, grid_.origin);
}

}  // namespace engine
