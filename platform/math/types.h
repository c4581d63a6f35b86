// The engine's vector and rotation types.
//
// Frame: left-handed, y up, z forward, x right. Rotations are unit quaternions; glm's quaternion
// arithmetic is used unchanged on these coordinates, which gives the engine's handedness for free:
// a positive angle about y turns forward (+z) towards right (+x), and a positive angle about z
// turns up (+y) towards left (-x).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

}  // namespace engine
