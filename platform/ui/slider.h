// A value picked along a horizontal track: pressing or dragging on the track sets the value under
// the finger or the mouse, and while the slider has keyboard or gamepad focus, left and right step
// it (the other moves still move the focus). Setting it from code notifies onValueChanged whenever
// the value really changes, as a drag does.
//
// The slider's own rectangle is the track. `fillRect` (stretched from the left edge to the value)
// and `handleRect` (placed at the value) are optional children that show it.
#pragma once

#include "platform/core/listener_list.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  // Called with the new value after every real change.
  ListenerList<float> onValueChanged;
  // Shows the part of the track up to the value; optional.
  Ref<RectTransform> fillRect;
  // Sits at the value; optional.
  Ref<RectTransform> handleRect;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Sets the range (swapped when given backwards) and keeps the value inside it.
  void setRange(float minValue, float maxValue);
  // One step of the arrow keys and the D-pad, in value units; a twentieth of the range when 0.
  float stepSize = 0.0f;

  float value() const { return value_; }
  // Sets the value (clamped to the range) and notifies when it changes.
  void setValue(float value);
  // The same without notifying (for loading saved state).
  void setValueWithoutNotify(float value);
  // The value as a fraction of the range, 0 to 1.
  float normalizedValue() const;

  // Left and right step the value; other moves return false so that the focus moves on.
  bool navigateWithin(NavigationMove move) override;
  // A slider has nothing to press.
  bool press() override { return false; }

  void onPointerDown(const PointerEventData& event) override;
  void onDrag(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;

  void onEnable() override;

 private:
  void set(float value, bool notify);
  void setFromPointer(const PointerEventData& event);
  void showValue();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace engine
