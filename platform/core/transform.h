// Position, rotation and scale of a GameObject, relative to its parent, and the hierarchy.
//
// World values are derived from the parent chain. The local-to-world matrix, the world rotation
// and the world scale are cached: a write to a transform's local values (or its parent) marks its
// cache and its descendants' stale, and the next read rebuilds from the root down, computing
// exactly what a walk up the chain would. Setting a world value writes the local value that
// produces it.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform();

  // --- Local (relative to the parent) ---
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& position);
  void setLocalRotation(const Quat& rotation);
  void setLocalScale(const Vec3& scale);
  // Both at once, with one mark of the descendants' caches (an animator writes every bone so).
  void setLocalPositionAndRotation(const Vec3& position, const Quat& rotation);
  // The same writes for a rotation the caller knows to be of unit length to rounding (a product or
  // a slerp of unit quaternions, as the animator and the rig constraints compose every frame): it
  // is stored as given, without the square root and the division of the normalisation above.
  // Inline with touch()'s bookkeeping, so that the rotation goes from the caller's registers to the
  // field and no call is made unless the descendants' caches need marking.
  void setLocalUnitRotation(const Quat& unitRotation) {
    localRotation_ = unitRotation;
    ++version_;
    markWorldStale();
  }
  void setLocalPositionAndUnitRotation(const Vec3& position, const Quat& unitRotation) {
    localPosition_ = position;
    localRotation_ = unitRotation;
    ++version_;
    markWorldStale();
  }
  // Local Euler angles (x pitch, y yaw, z roll), degrees in [0, 360).
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  // --- World ---
  Vec3 position() const;
  Quat rotation() const { return cachedRotation(); }
  Vec3 lossyScale() const {
    cachedRotation();
    return worldScale_;
  }
  void setPosition(const Vec3& position);
  void setRotation(const Quat& rotation);
  void setPositionAndRotation(const Vec3& position, const Quat& rotation);
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& degrees);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // Directions ignore position and scale; points use the whole transform.
  Vec3 transformDirection(const Vec3& direction) const;
  Vec3 inverseTransformDirection(const Vec3& direction) const;
  Vec3 transformPoint(const Vec3& point) const;
  Vec3 inverseTransformPoint(const Vec3& point) const;
  // Vectors are scaled and rotated but not moved.
  Vec3 transformVector(const Vec3& vector) const;

  // Turns by `degrees` about `axis`, an own axis (Space::Self) or a world axis.
  void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  // Turns by Euler angles, composed as fromEuler does.
  void rotateEuler(const Vec3& degrees, Space space = Space::Self);
  // Turns so that +z points at `target`, with +y towards `worldUp`.
  void lookAt(const Vec3& target, const Vec3& worldUp = kUp);

  // --- Hierarchy ---
  Transform* parent() const { return parent_; }
  // Re-parents; with keepWorldPose the world pose is unchanged, otherwise the local one is.
  // Refuses (returns false) to make a transform its own ancestor.
  bool setParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Child by index; throws IndexOutOfRangeError outside [0, childCount).
  Transform& child(int index) const;
  // Direct child by name, or a path "A/B/C" of names below this one; nullptr when absent.
  Transform* find(std::string_view path) const;
  Transform& root();
  bool isChildOf(const Transform& ancestor) const;
  int siblingIndex() const;

  // Bumped on every write to this transform's local values (not its parents'). Lets systems that
  // mirror poses (physics) notice outside writes cheaply.
  unsigned long long version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;
  void detachFromParent();
  // Every write to the local values or the parent goes through here.
  void touch();
  // Marks this cache and the descendants' stale; the check is inline, as most writes find a
  // cache that is stale already.
  void markWorldStale() {
    if (!(matrixStale_ && rotationStale_)) markSubtreeStale();
  }
  void markSubtreeStale();
  const Mat4& cachedLocalToWorld() const;
  // Refreshes the world rotation and the world scale together; fresh reads stay inline.
  const Quat& cachedRotation() const { return rotationStale_ ? rebuildRotation() : worldRotation_; }
  const Quat& rebuildRotation() const;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned long long version_ = 0;
  // A stale cache implies stale caches in every descendant, so marking can stop at a stale node.
  mutable Mat4 localToWorld_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // The product of the scales up the chain (lossyScale), refreshed with the world rotation: the
  // constraints ask for it on every bone they place.
  mutable Vec3 worldScale_{1.0f};
  mutable bool matrixStale_ = true;
  mutable bool rotationStale_ = true;  // covers worldRotation_ and worldScale_
};

}  // namespace engine
