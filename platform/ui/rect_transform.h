// The screen rectangle of a user-interface object: anchors in its parent's rectangle, a pivot, a
// size and a position, laid out in canvas units (y up).
//
// The position itself lives in the object's Transform (local x, y), so tweens and code that move
// local positions move widgets too. The anchored position is the pivot's offset from the anchor
// reference point (the anchors' box in the parent, interpolated by the pivot); with the default
// centred anchors and pivot it equals the local position. When the parent's rectangle changes size
// (a new screen size), the next layout pass keeps each child's anchored position, so widgets pinned
// to a corner stay in that corner.
#pragma once

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
  float x = 0.0f;       // left edge
  float y = 0.0f;       // bottom edge
  float width = 0.0f;   // (canvas units)
  float height = 0.0f;  // (canvas units)

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform final : public Component {
 public:
  // Fractions of the parent's rectangle ((0,0) lower left, (1,1) upper right).
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMin(Vec2 anchor) { setLayoutValue(anchorMin_, anchor); }
  void setAnchorMax(Vec2 anchor) { setLayoutValue(anchorMax_, anchor); }
  void setAnchors(Vec2 anchorMin, Vec2 anchorMax);
  // The point the rectangle is placed and scaled about, as a fraction of its own size.
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot) { setLayoutValue(pivot_, pivot); }
  // Size beyond the anchors' box (canvas units); the whole size when both anchors coincide.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 size) { setLayoutValue(sizeDelta_, size); }
  // Width and height (canvas units).
  Vec2 size() const;
  // Width and height inside a parent rectangle of that size (canvas units).
  Vec2 sizeIn(Vec2 parentSize) const { return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_; }
  // Sets the size by adjusting sizeDelta for the current anchors and parent.
  void setSize(Vec2 size);

  // Pivot offset from the anchor reference point (canvas units).
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 position);
  // Shortcut for the transform's local position (canvas units).
  Vec3 localPosition() const;
  void setLocalPosition(const Vec3& position);

  // The rectangle in this object's own space, relative to its pivot.
  Rect rect() const;
  // The rectangle's parent-space reference: the nearest ancestor RectTransform, or nullptr.
  RectTransform* parentRect() const;

  // Screen pixels (y up, origin lower left) to a point of this rectangle's own space; false when
  // the transform cannot be inverted (zero scale). `camera` is the canvas camera of the press, kept
  // for callers that pass it along; overlay canvases map straight to the screen and ignore it.
  bool screenPointToLocalPoint(Vec2 screenPoint, const Component* camera, Vec2& localPoint) const;
  // Whether the screen point lies on this rectangle.
  bool containsScreenPoint(Vec2 screenPoint) const;
  // Corners in screen pixels: lower left, upper left, upper right, lower right.
  void worldCorners(Vec3 corners[4]) const;

  // Layout pass (run by the UI system, parents first): re-applies the anchored position when the
  // parent's size has changed since the last pass.
  void keepAnchoredPositionOnResize();
  // The same, for a pass that walks down the hierarchy and so knows the parent (parentRect()) and
  // its size already: each rectangle costs the same whatever its depth.
  void keepAnchoredPositionOnResize(const RectTransform* parent, Vec2 parentSize);
  // Whether that pass would leave this rectangle where it is (the layout's self-check).
  bool anchoredPositionKept(const RectTransform* parent, Vec2 parentSize) const;

  void awake() override;

 private:
  Vec2 anchorReference() const;
  Vec2 anchorReference(const RectTransform* parent, Vec2 parentSize) const;
  // Writes a value the layout depends on; a real change tells the UI system to lay out again.
  void setLayoutValue(Vec2& value, Vec2 to) {
    if (value == to) return;
    value = to;
    noteLayoutChange();
  }
  void noteLayoutChange();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 lastAnchorReference_{0.0f, 0.0f};
  bool haveAnchorReference_ = false;
};

// The RectTransform of a component's object, added when missing.
RectTransform& rectTransformOf(Component& component);

}  // namespace engine
