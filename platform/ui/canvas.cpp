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
  if (fitWholeReference) {
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
  }
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::fitToScreen(int screenWidth, int screenHeight, const SafeAreaInsets& insets) {
  // Insets that would leave no room are ignored rather than collapsing the interface.
  const bool usable = insets.left >= 0 && insets.right >= 0 && insets.top >= 0 && insets.bottom >= 0 &&
                      insets.left + insets.right < screenWidth && insets.top + insets.bottom < screenHeight;
  const SafeAreaInsets in = usable ? insets : SafeAreaInsets{};
  const int width = screenWidth - in.left - in.right;
  const int height = screenHeight - in.top - in.bottom;
  scaleFactor_ = scaleFactorFor(width, height);
  RectTransform& rect = rectTransformOf(*this);
  rect.setAnchors(Vec2(0.5f), Vec2(0.5f));
  rect.setPivot(Vec2(0.5f));
  rect.setSizeDelta(Vec2(static_cast<float>(width), static_cast<float>(height)) / scaleFactor_);
  // y up: the bottom inset lifts the area's centre, the top one lowers it. Values that stand
  // are not written again: a write marks every widget's cached screen matrix stale.
  Transform& t = transform();
  const Vec3 centre{in.left + width * 0.5f, in.bottom + height * 0.5f, 0.0f};
  const Vec3 scale{scaleFactor_, scaleFactor_, 1.0f};
  if (t.localPosition() != centre) t.setLocalPosition(centre);
  if (t.localScale() != scale) t.setLocalScale(scale);
  if (t.localRotation() != identityRotation()) t.setLocalRotation(identityRotation());
}

bool Canvas::isRoot() const { return transform().parent() == nullptr; }

void Canvas::awake() { rectTransformOf(*this); }

void Canvas::onEnable() {
  // A canvas needs the UI system to be drawn and to receive pointers.
  UiSystem::ensure(scene()).noteCanvas(*this);
  if (isRoot()) fitToScreen(screenWidth(scene()), screenHeight(scene()), Display::ensure(scene()).safeArea);
}

}  // namespace engine
