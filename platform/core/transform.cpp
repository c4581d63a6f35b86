#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform::Transform() { updatable_ = false; }

void Transform::touch() {
  ++version_;
  markWorldStale();
}

void Transform::markWorldStale() {
  if (matrixStale_ && rotationStale_) return;
  matrixStale_ = true;
  rotationStale_ = true;
  for (Transform* c : children_) c->markWorldStale();
}

const Mat4& Transform::cachedLocalToWorld() const {
  if (matrixStale_) {
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->cachedLocalToWorld() * local : local;
    matrixStale_ = false;
  }
  return localToWorld_;
}

const Quat& Transform::cachedRotation() const {
  if (rotationStale_) {
    worldRotation_ = parent_ ? glm::normalize(parent_->cachedRotation() * localRotation_) : localRotation_;
    rotationStale_ = false;
  }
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

void Transform::setLocalScale(const Vec3& scale) {
  localScale_ = scale;
  touch();
}

Vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }

void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

Mat4 Transform::localToWorldMatrix() const { return cachedLocalToWorld(); }

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  return parent_ ? Vec3(parent_->cachedLocalToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat Transform::rotation() const { return cachedRotation(); }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const Vec3& position) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(position, 1.0f)) : position);
}

void Transform::setRotation(const Quat& rotation) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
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

Vec3 Transform::transformPoint(const Vec3& point) const { return Vec3(cachedLocalToWorld() * Vec4(point, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& point) const {
  return Vec3(worldToLocalMatrix() * Vec4(point, 1.0f));
}

Vec3 Transform::transformVector(const Vec3& vector) const { return glm::mat3(cachedLocalToWorld()) * vector; }

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  const Quat turn = angleAxis(degrees, axis);
  if (space == Space::Self) {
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
  if (glm::dot(direction, direction) < 1e-12f) return;
  setRotation(lookRotation(direction, worldUp));
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return true;
  if (parent && (parent == this || parent->isChildOf(*this))) return false;
  GameObject& object = gameObject();
  const bool wasActive = object.activeInHierarchy();
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  detachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  markWorldStale();
  if (keepWorldPose) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    setLocalScale(Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
  }
  touch();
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

Transform& Transform::child(int index) const {
  return *checkedAt(children_, index);
}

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
