#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactorFor(int screenWidth, int screenHeight) const {
  if (!scaleWithScreenSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::fitToScreen(int screenWidth, int screenHeight) {
  scaleFactor_ = scaleFactorFor(screenWidth, screenHeight);
  RectTransform& rect = rectTransformOf(*this);
  rect.setAnchors(Vec2(0.5f), Vec2(0.5f));
  rect.setPivot(Vec2(0.5f));
  rect.setSizeDelta(Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)) / scaleFactor_);
  transform().setLocalPosition({screenWidth * 0.5f, screenHeight * 0.5f, 0.0f});
  transform().setLocalScale({scaleFactor_, scaleFactor_, 1.0f});
  transform().setLocalRotation(identityRotation());
}

bool Canvas::isRoot() const { return transform().parent() == nullptr; }

void Canvas::awake() { rectTransformOf(*this); }

void Canvas::onEnable() {
  // A canvas needs the UI system to be drawn and to receive pointers.
  UiSystem::ensure(scene());
  if (isRoot()) fitToScreen(screenWidth(scene()), screenHeight(scene()));
}

}  // namespace engine
