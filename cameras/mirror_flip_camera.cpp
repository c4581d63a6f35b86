/*
 * Flips a camera's image through its projection matrix and inverts face culling to match. awake()
 * makes sure a camera exists and hooks two handlers into the renderer, which onDestroy() removes
 * by their ids. The setters rebuild the projection at once, while BeforeRender() rebuilds it when
 * the aspect ratio has drifted.
 */
#include "cameras/mirror_flip_camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"

engine::Camera& MirrorFlipCamera::Camera() {
  if (!_camera) _camera = getComponent<engine::Camera>();
  return *_camera;
}

void MirrorFlipCamera::SetFlipHorizontal(bool flip) {
  flipHorizontal = flip;
  UpdateCameraMatrix();
}

void MirrorFlipCamera::SetFlipVertical(bool flip) {
  flipVertical = flip;
  UpdateCameraMatrix();
}

void MirrorFlipCamera::setFlagFromContent(bool horizontal, bool flip) {
  (horizontal ? flipHorizontal : flipVertical) = flip;
  // While there is no camera the flag is only stored. The first BeforeRender() then builds the
  // projection with it, because aspectRatio starts at 0.
  if (getComponent<engine::Camera>()) UpdateCameraMatrix();
}

void MirrorFlipCamera::UpdateCameraMatrix() {
  engine::Camera& camera = Camera();
  // The reset must come before the scaling. Without it a second call would scale an already
  // flipped projection, and -1 times -1 would undo the flip.
  camera.resetWorldToCameraMatrix();
  camera.resetProjectionMatrix();
  const engine::Vec3 flip(flipHorizontal ? -1.0f : 1.0f, flipVertical ? -1.0f : 1.0f, 1.0f);
  camera.setProjectionMatrix(camera.projectionMatrix() * glm::scale(engine::Mat4(1.0f), flip));
}

void MirrorFlipCamera::awake() {
  // Camera() dereferences what it finds, so the camera has to exist before a handler can run.
  if (!getComponent<engine::Camera>()) gameObject().addComponent<engine::Camera>();
  // The handlers hold a weak reference: once this component is gone they return at once.
  engine::Renderer& renderer = engine::Renderer::ensure(scene());
  const engine::Ref<MirrorFlipCamera> self(*this);
  beforeRenderId_ = renderer.addBeforeCameraRender([self](engine::Camera& rendered) {
    if (MirrorFlipCamera* mirror = self.get()) mirror->BeforeRender(rendered);
  });
  afterRenderId_ = renderer.addAfterCameraRender([self](engine::Camera&) {
    if (MirrorFlipCamera* mirror = self.get()) mirror->AfterRender();
  });
}

void MirrorFlipCamera::onDestroy() {
  if (auto* renderer = scene().services().get<engine::Renderer>()) {
    renderer->removeCameraCallback(beforeRenderId_);
    renderer->removeCameraCallback(afterRenderId_);
  }
}

bool MirrorFlipCamera::aliveAndActive() const { return isAlive() && gameObject().activeInHierarchy(); }

// Runs before every camera's render, not just its own. Flipping one axis reverses the triangle
// winding, but flipping both restores it, so culling is inverted only when the two flags differ.
void MirrorFlipCamera::BeforeRender(const engine::Camera& rendered) {
  if (!aliveAndActive()) return;
  engine::Camera& own = Camera();
  // Only its own image is mirrored, so only its own drawing culls the other faces.
  if (&rendered == &own) engine::Renderer::of(scene()).setInvertCulling(flipHorizontal != flipVertical);
  const float aspect = own.aspect();
  if (std::abs(aspectRatio - aspect) > kAspectTolerance) {
    aspectRatio = aspect;
    UpdateCameraMatrix();
  }
}

void MirrorFlipCamera::AfterRender() {
  if (aliveAndActive()) engine::Renderer::of(scene()).setInvertCulling(false);
}
