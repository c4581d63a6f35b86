/*
 * Turns window events into calls on UI components, and the scene's canvases into a list of things
 * to draw. Hit tests, drags, navigation and drawing start with updateLayout, which refills
 * canvases_ in drawing order; walking that list backwards finds what is on top. A press records
 * its targets in a Pointer slot, moves go to the recorded drag target, and a release clicks when
 * the same click target is under the pointer again. Keyboard and gamepad input acts on one focused
 * control instead. While a modal canvas shows content, hit tests, navigation and submitting are
 * limited to it.
 */
#include "platform/ui/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/window_events.h"
#include "platform/files/content_files.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/touch_size.h"
#include "platform/ui/ui_renderer.h"

namespace engine {

namespace {

// The nearest object, from `object` up its parents, with a live component that implements H.
template <class H>
GameObject* findHandler(GameObject* object) {
  // A disabled handler does not end the search, which goes on to the parents. A graphic without a
  // handler of its own thus leads to the control that contains it.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &t->gameObject();
    }
  }
  return nullptr;
}

// Calls every live H on the target object; false when none was there to receive it.
template <class H, class Call>
bool deliver(const Ref<GameObject>& target, const char* operation, Call call) {
  GameObject* object = target.get();
  // The target was picked when the pointer went down, so by now it may have been destroyed or
  // hidden.
  if (!object || !object->activeInHierarchy()) return false;
  bool received = false;
  // By index: a handler may add components to its own object.
  const auto& components = object->components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    H* handler = dynamic_cast<H*>(c);
    if (!handler || !c->isActiveAndEnabled()) continue;
    // Set before the call: the result says that a live handler was there, not that its work
    // succeeded.
    received = true;
    runGuarded(operation, c, [&] { call(*handler); });
    if (!target) break;  // the object was destroyed by the handler
  }
  return received;
}

// The midpoint of corners 0 and 2 is the centre as long as worldCorners goes round the rectangle,
// which makes those two opposite, and it holds for a rotated rectangle too. Objects without a
// RectTransform count as a point.
Vec2 screenCenter(const Component& component) {
  auto* rect = component.getComponent<RectTransform>();
  if (!rect) return Vec2(component.transform().position());
  Vec3 corners[4];
  rect->worldCorners(corners);
  return Vec2((corners[0] + corners[2]) * 0.5f);
}

// The font entry of the scene's content folder; the system's copy when the scene has none.
std::unique_ptr<Font> loadFont(Scene& scene, std::string& error) {
  // 32 << 20 is 33,554,432 bytes (32 MiB), the limit handed to either way of reading.
  constexpr std::size_t kMaxFontBytes = 32u << 20;
  // The system's font stands in for a missing ContentFiles service, not for a missing entry: when
  // the service exists but the read fails, that is reported as an error.
  const ContentFiles* content = scene.services().get<ContentFiles>();
  const FileRead file = content ? content->read(kDefaultFontEntry, kMaxFontBytes)
                                : readCheckedFile(kSystemFontFolder, kSystemFontFile, kMaxFontBytes);
  if (!file.ok) {
    error = "cannot read the font: " + file.error;
    return nullptr;
  }
  return Font::fromBytes(file.bytes, content ? kDefaultFontEntry : kSystemFontFile, error);
}

}  // namespace

// The display is made first, so it outlives this system; kept at hand, as every frame asks for it.
UiSystem::UiSystem(Scene& scene) : scene_(scene), display_(Display::ensure(scene)) {
  std::string error;
  font_ = loadFont(scene, error);
  if (!font_) {
    Log::error("UI: " + error + "; text is measured with fallback metrics and not drawn");
    font_ = Font::fallback();
  }
  // The listener captures `this`, so the id is kept for the destructor to remove it.
  listenerId_ = WindowEvents::ensure(scene).addListener([this](const SDL_Event& event) { handleEvent(event); });
  // Room for eight pointers before the vector has to move its elements, which would invalidate any
  // Pointer reference still in use.
  pointers_.reserve(8);
}

// WindowEvents may have left the services before this system does, hence the lookup that tolerates
// its absence.
UiSystem::~UiSystem() {
  if (auto* events = scene_.services().get<WindowEvents>()) events->removeListener(listenerId_);
  // Textures belong to the window's GL context; it is current only while the display says so.
  if (renderer_ && !display_.hasGraphics) renderer_->abandon();
}

UiSystem& UiSystem::of(const Scene& scene) { return scene.services().require<UiSystem>(); }

// The services own the system; the scene's list of systems just refers to it. Registering happens
// on creation alone, so repeated calls neither make a second one nor add it twice.
UiSystem& UiSystem::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<UiSystem>()) return *existing;
  UiSystem* system = scene.services().add(std::make_unique<UiSystem>(scene));
  scene.addSystem(*system, system_order::kUi);
  return *system;
}

// --- Layout --------------------------------------------------------------------------------------

void UiSystem::noteCanvas(Canvas& canvas) {
  // A canvas may be announced more than once; a second entry would have it laid out and drawn
  // twice.
  for (const Ref<Canvas>& known : knownCanvases_) {
    if (known.get() == &canvas) return;
  }
  knownCanvases_.emplace_back(canvas);
}

namespace {
// Drawn first: the lower sorting order, then the object made first (the scene's search order).
bool drawnBefore(const Canvas& a, const Canvas& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return a.gameObject().creationIndex() < b.gameObject().creationIndex();
}
}  // namespace

// Rebuilds canvases_ from the known ones. Nested canvases are left out because collectGraphics
// reaches their graphics through the root canvas. The list holds raw pointers, so it has to be
// rebuilt before use once canvases may have been destroyed.
void UiSystem::collectCanvases() {
  // Dropping dead references first is what lets the loop below dereference `known` unchecked.
  std::erase_if(knownCanvases_, [](const Ref<Canvas>& c) { return !c.get() || !c->isAlive(); });
  canvases_.clear();
  for (const Ref<Canvas>& known : knownCanvases_) {
    if (known->isActiveAndEnabled() && known->isRoot()) canvases_.push_back(known.get());
  }
  // An insertion sort: the few canvases are mostly in order already, and unlike std::sort's
  // fallbacks it needs no buffer, so a frame allocates nothing here.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    std::size_t j = i;
    // Moves later canvases one place up until the gap is right. With sorting orders 0, 5, 2 the
    // last step shifts 5 into the third place and puts 2 in the second.
    for (; j > 0 && drawnBefore(*canvas, *canvases_[j - 1]); --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = canvas;
  }
}

namespace {
// Parents first, handing each child its nearest rectangle above and that one's size: the pass
// moves positions only, so the sizes it hands down stay true while it runs.
void keepAnchors(Transform& t, const RectTransform* parent, Vec2 parentSize) {
  if (auto* rect = t.gameObject().getComponent<RectTransform>()) {
    rect->keepAnchoredPositionOnResize(parent, parentSize);
    parent = rect;
    parentSize = rect->sizeIn(parentSize);
  }
  // A transform without a rectangle passes on what it was given, so a plain grouping object
  // between two rectangles does not break the chain.
  for (Transform* child : t.children()) keepAnchors(*child, parent, parentSize);
}

// The same walk, only asking whether it would move anything.
bool anchorsKept(const Transform& t, const RectTransform* parent, Vec2 parentSize) {
  // Has to hand down the same parent and size as keepAnchors; if the two walks differ, the debug
  // check compares against the wrong rectangle.
  if (auto* rect = t.gameObject().getComponent<RectTransform>()) {
    if (!rect->anchoredPositionKept(parent, parentSize)) return false;
    parent = rect;
    parentSize = rect->sizeIn(parentSize);
  }
  for (const Transform* child : t.children()) {
    if (!anchorsKept(*child, parent, parentSize)) return false;
  }
  return true;
}
}  // namespace

// Called freely, several times a frame if need be. Collecting and fitting run each time, while the
// walk over all children is skipped when layoutHolds finds nothing new.
void UiSystem::updateLayout() {
  collectCanvases();
  const Display& surface = display_;
  // Fitting writes only what differs, so a steady screen leaves the canvases untouched.
  for (Canvas* canvas : canvases_) canvas->fitToScreen(surface.widthPixels, surface.heightPixels, surface.safeArea);
  if (layoutHolds()) {
    checkSkippedLayout();
    return;
  }
  for (Canvas* canvas : canvases_) {
    // The canvas itself was handled by fitToScreen, so the walk begins with its children, measured
    // against the nearest rectangle found from the canvas upwards. With none there, they get a
    // null parent and a zero size.
    const RectTransform* top = canvas->gameObject().getComponentInParent<RectTransform>();
    const Vec2 topSize = top ? top->size() : Vec2(0.0f);
    for (Transform* child : canvas->transform().children()) keepAnchors(*child, top, topSize);
  }
  noteLayoutDone();
}

// Compares what the last full pass saw with the present state. The canvas list is compared in
// order, so a canvas that was shown, hidden or re-sorted also forces a pass. A change to a
// rectangle that alters none of these has to set layoutStale_, or it goes unnoticed.
bool UiSystem::layoutHolds() const {
  return !layoutStale_ && laidOutComponents_ == scene_.componentsMade() &&
         laidOutHierarchy_ == scene_.hierarchyVersion() && laidOutCanvases_ == canvases_;
}

// Runs after the pass, so that changes the pass itself makes to the scene's counters do not call
// for another one.
void UiSystem::noteLayoutDone() {
  layoutStale_ = false;
  laidOutComponents_ = scene_.componentsMade();
  laidOutHierarchy_ = scene_.hierarchyVersion();
  laidOutCanvases_ = canvases_;  // reuses its room: the list of shown canvases rarely grows
}

// Debug builds verify each skipped pass by walking the tree anyway, and stop the program if a
// rectangle would have moved. Builds with NDEBUG do nothing here. An abort means some change got
// past the conditions in layoutHolds.
void UiSystem::checkSkippedLayout() const {
#ifndef NDEBUG
  for (Canvas* canvas : canvases_) {
    const RectTransform* top = canvas->gameObject().getComponentInParent<RectTransform>();
    const Vec2 topSize = top ? top->size() : Vec2(0.0f);
    for (const Transform* child : canvas->transform().children()) {
      if (anchorsKept(*child, top, topSize)) continue;
      Log::error("UI: the layout missed a change under canvas \"" + canvas->gameObject().name() + "\"");
      std::abort();
    }
  }
#endif
}

// Depth first, an object's own graphics before those of its children, which is drawing order:
// later entries cover earlier ones. An inactive object hides its whole subtree. Results are
// appended, so the caller clears `out`.
void UiSystem::collectGraphics(GameObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled())
      out.push_back(graphic);
  }
  for (Transform* child : object.transform().children()) collectGraphics(child->gameObject(), out);
}

// --- Pointers ------------------------------------------------------------------------------------

Graphic* UiSystem::raycast(Vec2 screenPosition) {
  // Besides placing the rectangles tested below, this refreshes canvases_, which topmostModal
  // reads without collecting it again.
  updateLayout();
  // A press that misses a control smaller than a fingertip by a little still reaches it, unless
  // it lands squarely on another control: the widened areas beat backdrops and panels below
  // them, never a real hit on a control.
  const float minimum = minimumTouchPixels(display_);
  Graphic* nearControl = nullptr;
  const Canvas* modal = topmostModal();
  for (auto canvas = canvases_.rbegin(); canvas != canvases_.rend(); ++canvas) {
    // Other canvases are skipped rather than tested last, so a press beside the modal canvas's
    // graphics hits nothing instead of falling through to what lies under it.
    if (modal && *canvas != modal) continue;
    graphics_.clear();
    collectGraphics((*canvas)->gameObject(), graphics_);
    for (auto g = graphics_.rbegin(); g != graphics_.rend(); ++g) {
      if (!(*g)->raycastTarget) continue;
      const bool control = (*g)->getComponent<Selectable>() != nullptr;
      // The first true hit from the top ends the search. A control wins outright; anything else
      // yields to a control above it that was narrowly missed. A press just beside a small button
      // on a panel first records the button through its touch area, then hits the panel, and
      // returns the button.
      if ((*g)->rectTransform().containsScreenPoint(screenPosition)) return control || !nearControl ? *g : nearControl;
      if (control && !nearControl && touchArea(**g, minimum).contains(screenPosition)) nearControl = *g;
    }
  }
  return nearControl;
}

// A released pointer keeps its slot and id, so a result that is not null may still be up; callers
// check `down`. The result is good until pointers_ grows.
UiSystem::Pointer* UiSystem::findPointer(long long id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Tries the id's own slot, then any released one, and grows the vector only when all slots are
// held. A slot found by id comes back with its old contents, while a slot taken over from another
// id is wiped.
UiSystem::Pointer& UiSystem::pointerSlot(long long id) {
  if (Pointer* existing = findPointer(id)) return *existing;
  for (Pointer& p : pointers_) {
    if (!p.down) {
      p = Pointer{};
      p.id = id;
      return p;
    }
  }
  pointers_.push_back(Pointer{});
  pointers_.back().id = id;
  return pointers_.back();
}

bool UiSystem::isPointerDown(long long pointerId) const {
  for (const Pointer& p : pointers_) {
    if (p.id == pointerId) return p.down;
  }
  return false;
}

// Leaves `delta` at its default and fills in the last known position; move and release overwrite
// both. The camera is the one recorded at the press, even if the pointer is over another canvas by
// now.
PointerEventData UiSystem::eventFor(const Pointer& pointer) const {
  PointerEventData event;
  event.pointerId = pointer.id;
  event.position = pointer.position;
  event.pressPosition = pointer.pressPosition;
  event.pressEventCamera = pointer.camera;
  return event;
}

bool UiSystem::injectPointerDown(long long pointerId, Vec2 screenPosition) {
  // A second press without a release in between ends the first one at its last position, so its
  // targets still get their pointer up, and perhaps a click, before the new press begins.
  if (Pointer* held = findPointer(pointerId); held && held->down) injectPointerUp(pointerId, held->position);
  Pointer& pointer = pointerSlot(pointerId);
  // Marked as down before any handler runs: a handler that presses with another id cannot be given
  // this slot.
  pointer.down = true;
  pointer.position = screenPosition;
  pointer.pressPosition = screenPosition;
  pointer.pressTarget.reset();
  pointer.clickTarget.reset();
  pointer.dragTarget.reset();
  pointer.camera.reset();

  Graphic* hit = raycast(screenPosition);
  // The pointer stays down with no targets. Dragging from empty space onto a button and releasing
  // there therefore does not click it.
  if (!hit) return false;
  GameObject* object = &hit->gameObject();
  // Each kind of handler is searched for on its own, so the targets may differ: a button inside a
  // scrolling list can take the press and the click while the list takes the drag.
  pointer.pressTarget = findHandler<PointerDownHandler>(object);
  pointer.clickTarget = findHandler<PointerClickHandler>(object);
  pointer.dragTarget = findHandler<DragHandler>(object);
  if (Canvas* canvas = hit->gameObject().getComponentInParent<Canvas>()) pointer.camera = canvas->worldCamera;

  PointerEventData event = eventFor(pointer);
  const bool pressed = deliver<PointerDownHandler>(pointer.pressTarget, "pointer down",
                                                   [&](PointerDownHandler& h) { h.onPointerDown(event); });
  // True means that the interface claims the press. A click or drag target is enough, even when
  // nothing handled the press itself.
  return pressed || pointer.clickTarget || pointer.dragTarget;
}

bool UiSystem::injectPointerMove(long long pointerId, Vec2 screenPosition) {
  Pointer* pointer = findPointer(pointerId);
  if (!pointer || !pointer->down) return false;
  PointerEventData event = eventFor(*pointer);
  // Must be taken before the stored position is overwritten. Going from (100, 100) to (104, 98)
  // gives (4, -2), the step since the last event and not since the press.
  event.delta = screenPosition - pointer->position;
  event.position = screenPosition;
  pointer->position = screenPosition;
  updateLayout();
  return deliver<DragHandler>(pointer->dragTarget, "drag", [&](DragHandler& h) { h.onDrag(event); });
}

bool UiSystem::injectPointerUp(long long pointerId, Vec2 screenPosition) {
  Pointer* pointer = findPointer(pointerId);
  if (!pointer || !pointer->down) return false;
  PointerEventData event = eventFor(*pointer);
  event.delta = screenPosition - pointer->position;
  event.position = screenPosition;
  pointer->position = screenPosition;
  // Cleared before handlers run; otherwise a handler pressing the same id again would make
  // injectPointerDown release this press a second time.
  pointer->down = false;
  // Copies: a handler may press again with the same id, reusing the slot.
  const Ref<GameObject> pressTarget = pointer->pressTarget;
  const Ref<GameObject> clickTarget = pointer->clickTarget;
  pointer->pressTarget.reset();
  pointer->clickTarget.reset();
  pointer->dragTarget.reset();

  bool received =
      deliver<PointerUpHandler>(pressTarget, "pointer up", [&](PointerUpHandler& h) { h.onPointerUp(event); });
  if (clickTarget) {
    // Looked up after the pointer-up handlers, which may have hidden or moved what was under the
    // pointer.
    Graphic* hit = raycast(screenPosition);
    GameObject* under = hit ? findHandler<PointerClickHandler>(&hit->gameObject()) : nullptr;
    // Compares the objects that handle the click, not the graphics hit: pressing a button's label
    // and releasing on its frame still counts as one click.
    if (under && under == clickTarget.get()) {
      // `received` stands on the right of || because on the left a handled pointer up would keep
      // the click from being delivered.
      received = deliver<PointerClickHandler>(clickTarget, "pointer click",
                                              [&](PointerClickHandler& h) { h.onPointerClick(event); }) ||
                 received;
    }
  }
  return received;
}

// --- Programmatic presses ------------------------------------------------------------------------

namespace {

// Splits "A/B/C" into its names.
std::vector<std::string_view> pathNames(std::string_view path) {
  // The names are views into `path`, which must outlive them. Empty parts are kept: "A//B" gives
  // "A", "" and "B", and an empty path gives one empty name.
  std::vector<std::string_view> names;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    names.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return names;
    start = slash + 1;
  }
}

// Whether the object's path from its root ends with `names`.
bool pathEndsWith(const Transform& object, const std::vector<std::string_view>& names) {
  // Compares from the last name upwards, one parent per name with no gaps. "Menu/Ok" matches an
  // object at "Root/Menu/Ok" but not one at "Menu/Panel/Ok". Running out of parents before names
  // is a mismatch.
  const Transform* t = &object;
  for (auto name = names.rbegin(); name != names.rend(); ++name, t = t->parent()) {
    if (!t || t->gameObject().name() != *name) return false;
  }
  return true;
}

// Objects whose path ends with `names`, active or not, in hierarchy order.
void collectByPath(Transform& t, const std::vector<std::string_view>& names, std::vector<GameObject*>& out) {
  if (t.gameObject().isAlive() && pathEndsWith(t, names)) out.push_back(&t.gameObject());
  for (Transform* child : t.children()) collectByPath(*child, names, out);
}

}  // namespace

UiSystem::ClickOutcome UiSystem::clickNamed(std::string_view nameOrPath) {
  const std::vector<std::string_view> names = pathNames(nameOrPath);
  std::vector<GameObject*> candidates;
  for (GameObject* root : scene_.rootObjects()) collectByPath(root->transform(), names, candidates);
  // Outcomes in the order of how close a candidate came to being pressed.
  ClickOutcome nearest = ClickOutcome::Missing;
  for (GameObject* object : candidates) {
    ClickOutcome outcome = ClickOutcome::Inactive;
    Selectable* control = object->activeInHierarchy() ? object->getComponent<Selectable>() : nullptr;
    if (!object->activeInHierarchy()) {
      outcome = ClickOutcome::Inactive;
    } else if (!control) {
      outcome = ClickOutcome::NotAControl;
    } else if (!control->isInteractive()) {
      outcome = ClickOutcome::NotInteractable;
    } else if (!reachable(*control)) {
      outcome = ClickOutcome::BehindModal;
    } else {
      // The first candidate that can be pressed decides the result; if it refuses, later ones of
      // the same name are not tried.
      return click(*control) ? ClickOutcome::Pressed : ClickOutcome::Refused;
    }
    // Relies on the numeric order of ClickOutcome, so reordering its values changes which reason
    // is reported when several candidates fail.
    if (static_cast<int>(outcome) > static_cast<int>(nearest)) nearest = outcome;
  }
  return nearest;
}

std::optional<Rect> UiSystem::screenRectOf(std::string_view nameOrPath) {
  updateLayout();
  const std::vector<std::string_view> names = pathNames(nameOrPath);
  std::vector<GameObject*> candidates;
  for (GameObject* root : scene_.rootObjects()) collectByPath(root->transform(), names, candidates);
  for (GameObject* object : candidates) {
    auto* rect = object->activeInHierarchy() ? object->getComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    Vec3 corners[4];
    rect->worldCorners(corners);
    // Taking the extremes of all four corners gives an upright box even for a rotated rectangle.
    // Corners (10, 5), (10, 25), (50, 25) and (50, 5) give x 10, y 5, width 40 and height 20.
    Vec2 low(corners[0]), high(corners[0]);
    for (const Vec3& c : corners) {
      low = glm::min(low, Vec2(c));
      high = glm::max(high, Vec2(c));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
  }
  return std::nullopt;
}

bool UiSystem::click(Selectable& control) {
  bool pressed = false;
  runGuarded("click", &control, [&] { pressed = control.press(); });
  return pressed;
}

// --- Keyboard and gamepad ------------------------------------------------------------------------

void UiSystem::collectSelectables(std::vector<Selectable*>& out) {
  out.clear();
  // Uses canvases_ as it stands, so the caller must have updated the layout. Canvas order followed
  // by search order within a canvas is also the order that Next and Previous step through.
  const Canvas* modal = topmostModal();
  for (Canvas* canvas : canvases_) {
    if (!modal || canvas == modal) canvas->gameObject().getComponentsInChildren<Selectable>(out);
  }
  std::erase_if(out, [](Selectable* s) { return !s->isInteractive(); });
}

// The old control is told before the new one. Focusing the same control again skips the loss but
// repeats setFocused(true); null just clears the focus.
void UiSystem::setFocus(Selectable* control) {
  if (Selectable* old = focused_.get(); old && old != control) old->setFocused(false);
  focused_ = control;
  if (control) control->setFocused(true);
}

bool UiSystem::navigate(NavigationMove move) {
  updateLayout();
  std::vector<Selectable*> candidates;
  collectSelectables(candidates);
  if (candidates.empty()) {
    setFocus(nullptr);
    return false;
  }
  Selectable* current = focused_.get();
  // A focused control that is hidden, not interactive or outside the modal canvas is not among the
  // candidates, and counts as no focus at all.
  const auto currentAt = current ? std::find(candidates.begin(), candidates.end(), current) : candidates.end();
  if (currentAt == candidates.end()) {
    // Nothing usable has focus: start at the top-left control.
    Selectable* first = *std::min_element(candidates.begin(), candidates.end(), [](Selectable* a, Selectable* b) {
      const Vec2 pa = screenCenter(*a), pb = screenCenter(*b);
      // Screen y grows upwards, so the larger y is the higher control; x decides only between
      // exactly equal heights.
      return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
    });
    setFocus(first);
    return true;
  }
  // The focused control gets the move first and may use it up itself, in which case the focus
  // stays.
  if (current->navigateWithin(move)) return true;
  const auto index = static_cast<std::size_t>(currentAt - candidates.begin());
  if (move == NavigationMove::Next || move == NavigationMove::Previous) {
    const std::size_t count = candidates.size();
    // Wraps at both ends. With 3 controls, Next from 2 gives 3 % 3 = 0 and Previous from 0 gives
    // (0 + 3 - 1) % 3 = 2; adding `count` first keeps the unsigned index from going below zero.
    const std::size_t next = move == NavigationMove::Next ? (index + 1) % count : (index + count - 1) % count;
    setFocus(candidates[next]);
    return true;
  }
  Vec2 direction(0.0f);
  switch (move) {
    case NavigationMove::Up: direction = {0.0f, 1.0f}; break;
    case NavigationMove::Down: direction = {0.0f, -1.0f}; break;
    case NavigationMove::Left: direction = {-1.0f, 0.0f}; break;
    // Right is all that is left here, since Next and Previous have returned above.
    default: direction = {1.0f, 0.0f}; break;
  }
  const Vec2 from = screenCenter(*current);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* candidate : candidates) {
    if (candidate == current) continue;
    const Vec2 offset = screenCenter(*candidate) - from;
    const float along = glm::dot(offset, direction);
    // Leaves out controls behind the current one or level with it, up to half a pixel ahead.
    if (along <= 0.5f) continue;
    // Prefer controls straight ahead over nearer ones off to the side.
    const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
    // Moving right, a control at offset (100, 0) scores 100, while one at (60, 40) scores 60 + 2 *
    // 40 = 140 and loses although it is nearer.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  if (!best) return false;
  setFocus(best);
  return true;
}

bool UiSystem::submit() {
  Selectable* current = focused_.get();
  // Asked again at the moment of the press, as a modal canvas may have opened since the control
  // got the focus.
  return current && reachable(*current) && click(*current);
}

// A modal canvas takes the cancel in place of the system's own listeners. If it has none, the
// result is false and onCancel is not tried.
bool UiSystem::cancel(CancelKey key) {
  Canvas* modal = modalCanvas();
  ListenerList<>& listeners = modal ? modal->onCancel : onCancel;
  if (listeners.listenerCount() == 0) return false;
  // A listener may cancel again from inside its call; putting the former key back lets the outer
  // call's remaining listeners still read their own.
  const CancelKey outer = cancelKey_;
  cancelKey_ = key;
  listeners.invoke("cancel", modal);
  cancelKey_ = outer;
  return true;
}

// --- Modal canvases ------------------------------------------------------------------------------

Canvas* UiSystem::topmostModal() const {
  // Last drawn is topmost, hence backwards. The list may be older than the current state, so each
  // canvas is asked again whether it is active.
  for (auto canvas = canvases_.rbegin(); canvas != canvases_.rend(); ++canvas) {
    // A modal canvas whose content is all hidden (a menu waiting to be shown) shows nothing.
    if ((*canvas)->modal && (*canvas)->isActiveAndEnabled() &&
        (*canvas)->gameObject().getComponentInChildren<Graphic>()) {
      return *canvas;
    }
  }
  return nullptr;
}

// Collects the canvases without a full layout pass, because which of them are showing is all that
// matters here.
Canvas* UiSystem::modalCanvas() {
  collectCanvases();
  return topmostModal();
}

bool UiSystem::reachable(const Component& component) {
  const Canvas* modal = modalCanvas();
  if (!modal) return true;
  // Climbs from the component to its root, so controls in canvases nested inside the modal one are
  // still reachable.
  for (const Transform* t = &component.transform(); t; t = t->parent()) {
    if (&t->gameObject() == &modal->gameObject()) return true;
  }
  return false;
}

// --- Window events -------------------------------------------------------------------------------

Vec2 UiSystem::windowToScreen(float x, float y) const {
  // Window coordinates run downwards and are scaled by dpiScale, screen pixels run upwards. With a
  // height of 1200 pixels and a scale of 2, the window point (50, 100) becomes (100, 1200 - 200) =
  // (100, 1000).
  const Display& d = display_;
  return {x * d.dpiScale, static_cast<float>(d.heightPixels) - y * d.dpiScale};
}

void UiSystem::handleEvent(const SDL_Event& event) {
  const Display& d = display_;
  // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
  // size and need no dpiScale. At a height of 800 pixels, y = 0.25 becomes 600.
  auto fingerPosition = [&](const SDL_TouchFingerEvent& f) {
    return Vec2(f.x * static_cast<float>(d.widthPixels), (1.0f - f.y) * static_cast<float>(d.heightPixels));
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesised mouse events; they are handled as touches.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        injectPointerDown(kMousePointerId,
                          windowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && isPointerDown(kMousePointerId)) {
        injectPointerMove(kMousePointerId,
                          windowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        injectPointerUp(kMousePointerId,
                        windowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      break;
    case SDL_FINGERDOWN:
      injectPointerDown(static_cast<long long>(event.tfinger.fingerId), fingerPosition(event.tfinger));
      break;
    case SDL_FINGERMOTION:
      injectPointerMove(static_cast<long long>(event.tfinger.fingerId), fingerPosition(event.tfinger));
      break;
    case SDL_FINGERUP:
      injectPointerUp(static_cast<long long>(event.tfinger.fingerId), fingerPosition(event.tfinger));
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_UP) navigate(NavigationMove::Up);
      if (key == SDLK_DOWN) navigate(NavigationMove::Down);
      if (key == SDLK_LEFT) navigate(NavigationMove::Left);
      if (key == SDLK_RIGHT) navigate(NavigationMove::Right);
      if (key == SDLK_TAB)
        navigate((event.key.keysym.mod & KMOD_SHIFT) ? NavigationMove::Previous : NavigationMove::Next);
      // Key repeat goes on moving the focus while a key is held, but must not submit or cancel
      // over and over.
      if (event.key.repeat) break;
      if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) submit();
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) cancel();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: navigate(NavigationMove::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: navigate(NavigationMove::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: navigate(NavigationMove::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: navigate(NavigationMove::Right); break;
        case SDL_CONTROLLER_BUTTON_A: submit(); break;
        // Passes its own key so that a listener can tell this button from Start, Escape and the
        // back key, which all use the default.
        case SDL_CONTROLLER_BUTTON_B: cancel(CancelKey::GamepadB); break;
        case SDL_CONTROLLER_BUTTON_START: cancel(); break;
        default: break;
      }
      break;
    default: break;
  }
}

// --- Frame ---------------------------------------------------------------------------------------

void UiSystem::pollInput() {
  // A focused control that went away (hidden menu) loses the focus.
  // So does one under a modal canvas that has just been shown.
  if (Selectable* current = focused_.get(); current && (!current->isInteractive() || !reachable(*current))) {
    setFocus(nullptr);
  }
}

// Canvases and their graphics are appended from back to front, the reverse of the order raycast
// tests them in, so what looks topmost is also what gets hit. The returned list is reused and
// changes with the next call.
const UiDrawList& UiSystem::buildDrawList() {
  updateLayout();
  drawList_.clear();
  for (Canvas* canvas : canvases_) {
    graphics_.clear();
    collectGraphics(canvas->gameObject(), graphics_);
    for (Graphic* g : graphics_) runGuarded("UI draw", g, [&] { g->draw(drawList_); });
  }
  return drawList_;
}

void UiSystem::render() {
  const Display& d = display_;
  if (!d.hasGraphics) {
    // Without graphics the layout is still kept current for whatever reads positions.
    updateLayout();
    return;
  }
  buildDrawList();
  // One failure is final for this system: creation is not tried again and the error is logged
  // once, not on each frame.
  if (rendererFailed_) return;
  if (!renderer_) {
    std::string error;
    // Made on the first frame drawn and not in the constructor, because it needs the window's GL
    // context to be current.
    renderer_ = UiRenderer::create(error);
    if (!renderer_) {
      rendererFailed_ = true;
      Log::error("UI: cannot draw the interface: " + error);
      return;
    }
  }
  renderer_->draw(drawList_, d.widthPixels, d.heightPixels);
}

}  // namespace engine
