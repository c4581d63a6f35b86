// Conversions between our math types and Bullet's; the frames are the same, only the types differ.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/math/types.h"

namespace engine::detail {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& position, const Quat& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

}  // namespace engine::detail
