// Mirrors what the camera on its object renders, left-right, top-bottom or both, by flipping the
// camera's projection, and inverts face culling while that mirrored image is drawn so surfaces
// still face the right way (a mirror turns the winding of every triangle on screen).
//
// The projection is built on the first render and rebuilt when the camera's aspect ratio drifts
// by more than 0.01 from the one it was built for, or when a flag is set through its setters.
// Culling is inverted only between the before-render and after-render calls of its own camera,
// so the other cameras of the frame draw as they would without it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

class MirrorFlipCamera final : public engine::Component {
 public:
  // The most the aspect ratio may drift before the projection is rebuilt.
  static constexpr float kAspectTolerance = 0.01f;

  // The camera on the same object, looked up once (again if the kept one was destroyed). A
  // MirrorFlipCamera adds one to its object at creation when there is none.
  engine::Camera& Camera();

  bool FlipHorizontal() const { return flipHorizontal; }
  void SetFlipHorizontal(bool flip);
  bool FlipVertical() const { return flipVertical; }
  void SetFlipVertical(bool flip);
  // Key and button responses (a KeyShortcut in content): turn one flip over.
  void ToggleFlipHorizontal() { SetFlipHorizontal(!flipHorizontal); }
  void ToggleFlipVertical() { SetFlipVertical(!flipVertical); }

  // Resets the camera's view and projection, then sets the projection to the reset one times
  // the scaling diag(sx, sy, 1, 1), -1 on each flipped axis.
  void UpdateCameraMatrix();

  // A flag set from content: stored, and the projection rebuilt when the camera already exists.
  void setFlagFromContent(bool horizontal, bool flip);

  // The aspect ratio the projection was last built for (0 before the first render).
  float builtAspectRatio() const { return aspectRatio; }

  void awake() override;
  void onDestroy() override;

 private:
  void BeforeRender(const engine::Camera& rendered);
  void AfterRender();
  bool aliveAndActive() const;

  engine::Ref<engine::Camera> _camera;
  bool flipHorizontal = false;  // mirror left and right
  bool flipVertical = false;    // mirror top and bottom
  float aspectRatio = 0.0f;     // width over height the projection was built for
  int beforeRenderId_ = 0;      // the renderer's ids of the two handlers
  int afterRenderId_ = 0;
};
