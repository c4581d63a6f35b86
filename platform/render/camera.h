// A viewpoint the renderer draws from: a perspective projection set by field of view and clip
// planes, with its aspect taken from the viewport, looking along its object's +z.
//
// The view matrix maps world points into the camera's own left-handed frame (x right, y up,
// z forward); the projection maps that frame into OpenGL clip space (depth -1 at the near plane,
// +1 at the far plane). That projection is the one place where the engine's frame meets GL's.
// Either matrix can be replaced by a custom one (a mirror, an oblique clip) until it is reset.
#pragma once

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

class Scene;

// Normalised viewport: the part of the drawable surface the camera fills (0..1, origin lower left).
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

class Camera : public Component {
 public:
  // The tag that marks the main camera.
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The enabled camera on an active object tagged "MainCamera"; without one, the first enabled
  // camera of the scene; nullptr when there is none.
  static Camera* main(Scene& scene);

  // Vertical field of view (degrees, clamped to [1, 179]); outside (0, 180] it is refused.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Clip plane distances (m); the far plane is kept beyond the near one.
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void setClipPlanes(float nearMetres, float farMetres);
  // Drawing order between cameras: lower draws first.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  const ViewportRect& viewport() const { return viewport_; }
  void setViewport(const ViewportRect& rect) { viewport_ = rect; }

  // Width over height of the camera's part of the drawable surface (1 when it has no area).
  float aspect() const;

  // World to camera frame: the custom matrix when one is set, otherwise the inverse of the
  // object's world position and rotation (scale ignored).
  Mat4 worldToCameraMatrix() const;
  void setWorldToCameraMatrix(const Mat4& matrix);
  void resetWorldToCameraMatrix();
  // Camera frame to GL clip space: the custom matrix when one is set, otherwise the perspective
  // of the field of view, the aspect and the clip planes.
  Mat4 projectionMatrix() const;
  void setProjectionMatrix(const Mat4& matrix);
  void resetProjectionMatrix();
  bool hasCustomProjection() const { return customProjection_; }
  // The projection derived from the settings alone, whatever custom matrix is set.
  Mat4 defaultProjectionMatrix() const;

  // A world point in viewport coordinates: x and y 0..1 across the camera's viewport (origin
  // lower left), z its distance in front of the camera (m; negative behind it).
  Vec3 worldToViewportPoint(const Vec3& world) const;

  void onEnable() override;
  void onDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  ViewportRect viewport_;
  bool customView_ = false;
  bool customProjection_ = false;
  Mat4 view_{1.0f};
  Mat4 projection_{1.0f};
};

}  // namespace engine
