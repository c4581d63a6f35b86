// Euler angles and angle arithmetic in the engine's conventions (all angles in degrees).
//
// Euler composition: a roll about z is applied first, then a pitch about x, then a yaw about y,
// so q = yaw * pitch * roll. Read-back gives each angle in [0, 360).
#pragma once

#include "platform/math/types.h"

namespace engine {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

// Rotation from Euler angles (x = pitch, y = yaw, z = roll), degrees.
Quat fromEuler(const Vec3& degrees);
Quat fromEuler(float pitch, float yaw, float roll);
// fromEuler(0, yaw, 0): a pure turn about the up axis (degrees).
Quat fromYaw(float yaw);

// Euler angles of a rotation, each in [0, 360) degrees. At the poles (pitch of +-90) the roll is
// reported as 0 and the whole turn about the vertical as yaw.
Vec3 toEuler(const Quat& rotation);

// Rotation of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat angleAxis(float degrees, const Vec3& axis);

// `angle` wrapped into [0, 360).
float wrapAngle360(float angle);

// `angle` reduced into (-180, 180].
float reduceAngle(float angle);

// Shortest signed difference from `from` to `to`, in (-180, 180].
float deltaAngle(float from, float to);

// Angle between two directions in [0, 180] degrees; 0 when either is (near) zero.
float angleBetween(const Vec3& a, const Vec3& b);

// Signed angle from `from` to `to` about `axis`, in [-180, 180].
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

// Rotation that turns +z to `forward` with its +y as close to `up` as possible. A zero forward
// gives identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

}  // namespace engine
