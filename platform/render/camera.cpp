/*
 * Turns a camera's settings and its object's pose into the matrices the renderer draws with, and
 * finds the scene's main camera. A camera is in its scene's Renderer list from onEnable to
 * onDisable, and main() searches that list. Matrices are worked out at each call, so a moved
 * object or resized surface counts at once.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/value_range.h"
#include "platform/core/window_events.h"
#include "platform/math/angles.h"
#include "platform/render/renderer.h"

namespace engine {

Camera* Camera::main(Scene& scene) {
  Camera* fallback = nullptr;
  for (Camera* camera : Renderer::ensure(scene).cameras()) {
    if (camera->gameObject().compareTag(kMainCameraTag)) return camera;
    if (!fallback) fallback = camera;
  }
  return fallback;
}

void Camera::onEnable() { Renderer::ensure(scene()).add(*this); }
void Camera::onDisable() { Renderer::ensure(scene()).remove(*this); }

void Camera::setFieldOfView(float degrees) {
  ranges::kFieldOfView.require(degrees, [this] { return "Camera '" + gameObject().name() + "'"; });
  // The clamp keeps the tangent of half the angle finite and above zero: 180 passes the range
  // check and is stored as 179.
  fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setClipPlanes(float nearMetres, float farMetres) {
  ranges::kLength.require(nearMetres, [this] { return "Camera '" + gameObject().name() + "'"; });
  ranges::kLength.require(farMetres, [this] { return "Camera '" + gameObject().name() + "'"; });
  near_ = std::max(nearMetres, 1e-4f);
  // The projection divides by far minus near, so the two must differ: near 0.3 with far 0.1 gives
  // a far plane of 0.3004.
  far_ = std::max(farMetres, near_ * 1.001f + 1e-4f);
}

float Camera::aspect() const {
  const Display& surface = Display::ensure(scene());
  const float w = static_cast<float>(surface.widthPixels) * viewport_.width;
  const float h = static_cast<float>(surface.heightPixels) * viewport_.height;
  return (w > 0.0f && h > 0.0f) ? w / h : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  if (customView_) return view_;
  const Transform& t = transform();
  const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

void Camera::setWorldToCameraMatrix(const Mat4& matrix) {
  view_ = matrix;
  customView_ = true;
}

void Camera::resetWorldToCameraMatrix() { customView_ = false; }

Mat4 Camera::defaultProjectionMatrix() const {
  // Left-handed perspective with GL's -1..1 depth: camera +z maps to increasing clip depth.
  return glm::perspectiveLH_NO(fieldOfView_ * kDegToRad, aspect(), near_, far_);
}

Mat4 Camera::projectionMatrix() const { return customProjection_ ? projection_ : defaultProjectionMatrix(); }

void Camera::setProjectionMatrix(const Mat4& matrix) {
  projection_ = matrix;
  customProjection_ = true;
}

void Camera::resetProjectionMatrix() { customProjection_ = false; }

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Vec4 eye = worldToCameraMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * eye;
  // For a point level with the camera w is about 0, and 1e-12 stands in to avoid dividing by zero.
  // Behind the camera w is negative and x and y come out mirrored, so callers check z first.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, eye.z);
}

}  // namespace engine
