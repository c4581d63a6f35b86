/*
 * Computes a rectangle's size and position from its anchors, pivot and nearest ancestor rectangle,
 * and converts points between its own space and the screen. Sizes are derived on demand by walking
 * up the ancestors, while the position is stored in the Transform. The last anchor reference is
 * remembered next to it, so that a layout pass can move the object by exactly the distance its
 * reference moved.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

void RectTransform::awake() {
  // A rectangle placed before it woke (by a content file) keeps the reference it was placed
  // against, so that the layout pass still moves it when its parent was fitted in between.
  if (haveAnchorReference_) return;
  lastAnchorReference_ = anchorReference();
  haveAnchorReference_ = true;
}

void RectTransform::setAnchors(Vec2 anchorMin, Vec2 anchorMax) {
  setAnchorMin(anchorMin);
  setAnchorMax(anchorMax);
}

void RectTransform::noteLayoutChange() {
  if (!attached()) return;  // a rectangle joining an object is noticed as a new component
  // A scene without a UiSystem has no layout to mark, so the change is simply stored.
  if (auto* ui = scene().services().get<UiSystem>()) ui->noteLayoutChange();
}

RectTransform* RectTransform::parentRect() const {
  // Ancestors without a RectTransform are skipped, so plain grouping objects may sit between two
  // rectangles.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* rect = t->gameObject().getComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

Vec2 RectTransform::size() const {
  const RectTransform* parent = parentRect();
  // Recurses up to the topmost rectangle, whose parent size counts as zero: its size is its
  // sizeDelta alone.
  return sizeIn(parent ? parent->size() : Vec2(0.0f));
}

void RectTransform::setSize(Vec2 size) {
  const RectTransform* parent = parentRect();
  const Vec2 parentSize = parent ? parent->size() : Vec2(0.0f);
  // The inverse of sizeIn: in a parent 800 wide with anchors at 0 and 1, a width of 780 gives a
  // sizeDelta of -20.
  setSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Where the pivot sits, in the parent's space, when the anchored position is zero.
Vec2 RectTransform::anchorReference() const {
  const RectTransform* parent = parentRect();
  return anchorReference(parent, parent ? parent->size() : Vec2(0.0f));
}

Vec2 RectTransform::anchorReference(const RectTransform* parent, Vec2 parentSize) const {
  if (!parent) return Vec2(0.0f);
  // The parent's rectangle in its own space, built from the size passed in rather than through
  // rect(), which would walk up the ancestors again.
  const Rect parentRectangle{-parent->pivot_.x * parentSize.x, -parent->pivot_.y * parentSize.y, parentSize.x,
                             parentSize.y};
  const Vec2 anchorBoxMin = parentRectangle.min() + anchorMin_ * parentRectangle.size();
  const Vec2 anchorBoxMax = parentRectangle.min() + anchorMax_ * parentRectangle.size();
  // With a parent 800 wide and pivot 0.5, the left edge is -400; anchors at 1 put both box edges,
  // and so the reference, at 400.
  return anchorBoxMin + (anchorBoxMax - anchorBoxMin) * pivot_;
}

Vec2 RectTransform::anchoredPosition() const {
  const Vec3 local = transform().localPosition();
  return Vec2(local.x, local.y) - anchorReference();
}

void RectTransform::setAnchoredPosition(Vec2 position) {
  const Vec2 reference = anchorReference();
  const Vec3 local = transform().localPosition();
  transform().setLocalPosition({reference.x + position.x, reference.y + position.y, local.z});
  // Recording the reference used here stops the next layout pass from applying the same shift a
  // second time.
  lastAnchorReference_ = reference;
  haveAnchorReference_ = true;
}

Vec3 RectTransform::localPosition() const { return transform().localPosition(); }

void RectTransform::setLocalPosition(const Vec3& position) { transform().setLocalPosition(position); }

void RectTransform::keepAnchoredPositionOnResize() {
  const RectTransform* parent = parentRect();
  keepAnchoredPositionOnResize(parent, parent ? parent->size() : Vec2(0.0f));
}

void RectTransform::keepAnchoredPositionOnResize(const RectTransform* parent, Vec2 parentSize) {
  const Vec2 reference = anchorReference(parent, parentSize);
  // Without an earlier reference there is nothing to measure a shift from, so the first call only
  // records one. Example: the parent grows from 800 to 1000 wide and the reference from 400 to
  // 500; a local x of 380 becomes 480, still 20 short of it.
  if (haveAnchorReference_ && reference != lastAnchorReference_) {
    const Vec2 shift = reference - lastAnchorReference_;
    const Vec3 local = transform().localPosition();
    transform().setLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
  }
  lastAnchorReference_ = reference;
  haveAnchorReference_ = true;
}

bool RectTransform::anchoredPositionKept(const RectTransform* parent, Vec2 parentSize) const {
  return haveAnchorReference_ && anchorReference(parent, parentSize) == lastAnchorReference_;
}

bool RectTransform::screenPointToLocalPoint(Vec2 screenPoint, const Component* /*camera*/, Vec2& localPoint) const {
  const Mat4 toWorld = transform().localToWorldMatrix();
  // A zero scale on any axis makes the determinant zero; localPoint is then left as it was.
  if (std::abs(glm::determinant(toWorld)) < 1e-12f) return false;
  const Vec4 local = glm::inverse(toWorld) * Vec4(screenPoint.x, screenPoint.y, 0.0f, 1.0f);
  localPoint = Vec2(local.x, local.y);
  return true;
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  return screenPointToLocalPoint(screenPoint, nullptr, local) && rect().contains(local);
}

void RectTransform::worldCorners(Vec3 corners[4]) const {
  const Rect r = rect();
  const Mat4 toWorld = transform().localToWorldMatrix();
  // In the pivot's space, clockwise from the lower left, the order the header promises.
  const Vec2 points[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(toWorld * Vec4(points[i].x, points[i].y, 0.0f, 1.0f));
}

RectTransform& rectTransformOf(Component& component) {
  if (auto* existing = component.getComponent<RectTransform>()) return *existing;
  return component.gameObject().addComponent<RectTransform>();
}

}  // namespace engine
