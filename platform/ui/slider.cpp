/*
 * Turns pointer positions and navigation steps into a value, and the value into the anchors of the
 * fill and the handle. Every change goes through set, which clamps, stores, redraws and then
 * notifies.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Slider::setRange(float minValue, float maxValue) {
  minValue_ = std::min(minValue, maxValue);
  // Both lines read the parameters, so a range of 10 to 0 is stored as 0 to 10.
  maxValue_ = std::max(minValue, maxValue);
  set(value_, true);
}

void Slider::setValue(float value) { set(value, true); }

void Slider::setValueWithoutNotify(float value) { set(value, false); }

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  return span > 0.0f ? (value_ - minValue_) / span : 0.0f;
}

void Slider::set(float value, bool notify) {
  if (!std::isfinite(value)) return;
  const float clamped = std::clamp(value, minValue_, maxValue_);
  // Redraws even when the value stays, since the range may have changed: a value of 1 moves from
  // the end to the middle when 0 to 1 becomes 0 to 2.
  if (clamped == value_) {
    showValue();
    return;
  }
  value_ = clamped;
  showValue();
  // Comes last, so listeners find the new value stored and shown.
  if (notify) onValueChanged.invoke("Slider.onValueChanged", this, value_);
}

bool Slider::navigateWithin(NavigationMove move) {
  if (move != NavigationMove::Left && move != NavigationMove::Right) return false;
  if (!isInteractive()) return false;
  const float step = stepSize > 0.0f ? stepSize : (maxValue_ - minValue_) / 20.0f;
  setValue(value_ + (move == NavigationMove::Right ? step : -step));
  // Also true at the end of the range, so the focus stays on the slider there.
  return true;
}

void Slider::onPointerDown(const PointerEventData& event) {
  if (!isInteractive()) return;
  setPressed(true);
  setFromPointer(event);
}

void Slider::onDrag(const PointerEventData& event) {
  if (isInteractive() && isPressed()) setFromPointer(event);
}

// Not conditional on being interactive, so a press always ends.
void Slider::onPointerUp(const PointerEventData&) { setPressed(false); }

void Slider::onEnable() {
  Selectable::onEnable();
  showValue();
}

void Slider::setFromPointer(const PointerEventData& event) {
  const RectTransform* track = getComponent<RectTransform>();
  Vec2 local(0.0f);
  if (!track || !track->screenPointToLocalPoint(event.position, event.pressEventCamera.get(), local)) return;
  const Rect r = track->rect();
  if (r.width <= 0.0f) return;
  // For a track 200 wide with a centred pivot, r.x is -100; a local x of 50 gives 0.75, or 7.5 in
  // a range of 0 to 10.
  const float fraction = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  setValue(minValue_ + fraction * (maxValue_ - minValue_));
}

void Slider::showValue() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->setAnchors({0.0f, 0.0f}, {t, 1.0f});
    fill->setSizeDelta({0.0f, 0.0f});
    // Set after the anchors, because the position is measured from the reference they define.
    fill->setAnchoredPosition({0.0f, 0.0f});
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->setAnchors({t, 0.5f}, {t, 0.5f});
    handle->setAnchoredPosition({0.0f, 0.0f});
  }
}

}  // namespace engine
