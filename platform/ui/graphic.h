// Base of everything the interface draws (images, text labels): a colour, and whether the
// rectangle catches pointer presses.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace engine {

class RectTransform;
class UiDrawList;

class Graphic : public Component {
 public:
  // Tint multiplied into everything drawn.
  Color color = kWhite;
  // Whether presses on this rectangle are caught (and stop at it).
  bool raycastTarget = true;
  // Set by a button or toggle for its state (pressed, focused, disabled); multiplied into `color`.
  Color stateTint = kWhite;
  // `color` with the state tint.
  Color drawColor() const { return multiply(color, stateTint); }

  const Color& getColor() const { return color; }
  void setColor(const Color& c) { color = c; }

  RectTransform& rectTransform();
  // Adds this graphic's quads, in screen pixels, to `list`.
  virtual void draw(UiDrawList& list) = 0;

  void awake() override;
};

}  // namespace engine
