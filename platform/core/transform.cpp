/*
 * Holds each node's pose relative to its parent and derives the world pose from it on demand.
 * Setters write the local values and end in touch, which raises the version and marks the cached
 * world values stale; readers then rebuild them through the chain of parents. World-space setters
 * first convert their argument into the parent's space. Reparenting relinks both sides, can
 * restore the old world pose, and tells the scene when the object's active state changed.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"

namespace engine {

Transform::Transform() { updatable_ = false; }

void Transform::touch() {
  ++version_;
  markWorldStale();
}

// The matrix and the rotation are rebuilt by separate functions, so each needs its own flag:
// refreshing one leaves the other stale.
void Transform::markSubtreeStale() {
  matrixStale_ = true;
  rotationStale_ = true;
  for (Transform* c : children_) c->markWorldStale();
}

// The world matrices are affine (last row 0 0 0 1), so products skip the terms that only add zeros.
// Every sum keeps glm's order, so the values are the ones its full 4x4 products give.
namespace {

// translate(p) x rotate(q) x scale(s), written column by column: the rotation's columns scaled by s
// and p as the translation. Scale is skipped when it is 1, as nearly every bone's is.
Mat4 localMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  glm::mat3 r = glm::mat3_cast(rotation);
  if (scale != Vec3(1.0f)) {
    // Scaling columns applies scale before rotation: with scale (2, 1, 1) and a 90 degree turn
    // about z, the point (1, 0, 0) lands on (0, 2, 0).
    r[0] *= scale.x;
    r[1] *= scale.y;
    r[2] *= scale.z;
  }
  return Mat4(Vec4(r[0], 0.0f), Vec4(r[1], 0.0f), Vec4(r[2], 0.0f), Vec4(position, 1.0f));
}

// parent x local, summed term by term from the left as glm's matrix product does.
Mat4 affineProduct(const Mat4& parent, const Mat4& local) {
  const Vec3 x(parent[0]), y(parent[1]), z(parent[2]), t(parent[3]);
  const auto column = [&](const Vec4& c) { return x * c.x + y * c.y + z * c.z; };
  // Only the last column has w = 1, so only it takes the parent's translation: a child at x = 1
  // under a parent at x = 10 with scale 2 lands at 2 + 10 = 12.
  return Mat4(Vec4(column(local[0]), 0.0f), Vec4(column(local[1]), 0.0f), Vec4(column(local[2]), 0.0f),
              Vec4(column(local[3]) + t, 1.0f));
}

// m x (p, 1), summed in pairs as glm's matrix-vector product does.
Vec3 affinePoint(const Mat4& m, const Vec3& p) {
  return (Vec3(m[0]) * p.x + Vec3(m[1]) * p.y) + (Vec3(m[2]) * p.z + Vec3(m[3]));
}

}  // namespace

const Mat4& Transform::cachedLocalToWorld() const {
  if (matrixStale_) {
    const Mat4 local = localMatrix(localPosition_, localRotation_, localScale_);
    // Climbs only as far as the first ancestor with a fresh matrix, so a change above must reach
    // this node as a stale mark.
    localToWorld_ = parent_ ? affineProduct(parent_->cachedLocalToWorld(), local) : local;
    matrixStale_ = false;
  }
  return localToWorld_;
}

const Quat& Transform::rebuildRotation() const {
  if (parent_) {
    worldRotation_ = glm::normalize(parent_->cachedRotation() * localRotation_);
    // Multiplied axis by axis, ignoring the turn between the two: a child turned 90 degrees about
    // z under scale (2, 1, 1) still reports (2, 1, 1), though its y axis is the stretched one.
    worldScale_ = parent_->worldScale_ * localScale_;  // the parent's is fresh after its rotation
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  rotationStale_ = false;
  return worldRotation_;
}

void Transform::setLocalPosition(const Vec3& position) {
  localPosition_ = position;
  touch();
}

void Transform::setLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  touch();
}

// One touch covers both values, so the version rises once.
void Transform::setLocalPositionAndRotation(const Vec3& position, const Quat& rotation) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  touch();
}

void Transform::setLocalScale(const Vec3& scale) {
  localScale_ = scale;
  touch();
}

Vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }

void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

Mat4 Transform::localToWorldMatrix() const { return cachedLocalToWorld(); }

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(cachedLocalToWorld()); }

Vec3 Transform::position() const {
  // Goes through the parent's matrix, so this node's own matrix need not be rebuilt.
  return parent_ ? affinePoint(parent_->cachedLocalToWorld(), localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& position) {
  // The parent's matrix must be invertible, so no scale above may be zero.
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(position, 1.0f)) : position);
}

void Transform::setRotation(const Quat& rotation) {
  // World is parent times local, so the parent's inverse goes on the left.
  setLocalRotation(parent_ ? glm::inverse(parent_->cachedRotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(const Vec3& position, const Quat& rotation) {
  setPosition(position);
  setRotation(rotation);
}

Vec3 Transform::eulerAngles() const { return toEuler(rotation()); }

void Transform::setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }

Vec3 Transform::forward() const { return cachedRotation() * kForward; }
Vec3 Transform::right() const { return cachedRotation() * kRight; }
Vec3 Transform::up() const { return cachedRotation() * kUp; }

Vec3 Transform::transformDirection(const Vec3& direction) const { return cachedRotation() * direction; }

Vec3 Transform::inverseTransformDirection(const Vec3& direction) const {
  return glm::inverse(cachedRotation()) * direction;
}

Vec3 Transform::transformPoint(const Vec3& point) const { return affinePoint(cachedLocalToWorld(), point); }

Vec3 Transform::inverseTransformPoint(const Vec3& point) const {
  return Vec3(worldToLocalMatrix() * Vec4(point, 1.0f));
}

// The 3x3 part drops the translation but keeps the scale, unlike transformDirection, which only
// rotates.
Vec3 Transform::transformVector(const Vec3& vector) const { return glm::mat3(cachedLocalToWorld()) * vector; }

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  const Quat turn = angleAxis(degrees, axis);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, below, about the
    // world's.
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotateEuler(const Vec3& degrees, Space space) {
  const Quat turn = fromEuler(degrees);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 direction = target - position();
  // A squared length under 1e-12 means closer than 1e-6, too near to give a direction, so the
  // rotation stays.
  if (glm::dot(direction, direction) < 1e-12f) return;
  setRotation(lookRotation(direction, worldUp));
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return true;
  // A cycle would make the walks up the parents endless.
  if (parent && (parent == this || parent->isChildOf(*this))) return false;
  GameObject& object = gameObject();
  // The active state and the world pose depend on the old parent, so they are read before
  // detaching.
  const bool wasActive = object.activeInHierarchy();
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ++object.scene().hierarchyVersion_;
  markWorldStale();
  if (keepWorldPose) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives 3; an axis where the parent's is 0 takes the
    // world value undivided.
    setLocalScale(Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
  }
  // Needed even when the local values are kept, since the new parent changes the world pose.
  touch();
  // Comes last, so that whatever it sets off sees the new parent and the final pose.
  if (wasActive != object.activeInHierarchy()) object.scene().onActiveChanged(object);
  return true;
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  markWorldStale();
}

Transform& Transform::child(int index) const { return *checkedAt(children_, index); }

// Each name is matched against direct children and the first live match is final: if two children
// are called A and only the second holds B, "A/B" gives null. An empty path gives null too.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->gameObject().isAlive() && c->gameObject().name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Strict: a transform is not its own child, hence setParent's separate test.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace engine
