// The interface's frame system and scene service: lays canvases out on the screen, routes mouse,
// touch, keyboard and gamepad input to the widgets, and draws them after the 3D frame (order 200).
//
// Input arrives as raw window events in the input phase. Scripts and tests drive the same paths
// through the injection calls below, so a scripted touch behaves exactly like a real one. Drawing
// happens only when the display has graphics; layout, routing and clicks work headless.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/listener_list.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/navigation_move.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

union SDL_Event;

namespace engine {

class Canvas;
struct Display;
class Font;
class GameObject;
class Graphic;
class Scene;
class Selectable;
class UiRenderer;

class UiSystem final : public FrameSystem {
 public:
  // The scene's UI system: `of` finds it or throws EngineError, `ensure` makes it on first
  // use (and adds it as a frame system).
  static UiSystem& of(const Scene& scene);
  static UiSystem& ensure(Scene& scene);

  explicit UiSystem(Scene& scene);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // DejaVu Sans, or the fallback metrics when the font file is missing (logged once).
  const Font& font() const { return *font_; }

  // --- Pointers (screen pixels, y up, origin lower left) -------------------------------------
  // Each returns whether a component received the event.
  bool injectPointerDown(long long pointerId, Vec2 screenPosition);
  bool injectPointerMove(long long pointerId, Vec2 screenPosition);
  bool injectPointerUp(long long pointerId, Vec2 screenPosition);
  // Whether the pointer is held down.
  bool isPointerDown(long long pointerId) const;
  // The topmost graphic that catches presses at the point, or nullptr.
  Graphic* raycast(Vec2 screenPosition);

  // --- Programmatic presses, as a user click would do them ------------------------------------
  enum class ClickOutcome { Pressed, Missing, Inactive, NotAControl, NotInteractable, BehindModal, Refused };
  // Clicks the Button or flips the Toggle of that object name, or of the object whose path ends
  // with "A/B" (names repeat across menus; a path tells them apart). Of the objects that match,
  // the first active, interactable control that input can reach (not under a modal canvas) is
  // pressed; otherwise the outcome says why the nearest candidate was not.
  ClickOutcome clickNamed(std::string_view nameOrPath);
  bool click(std::string_view nameOrPath) { return clickNamed(nameOrPath) == ClickOutcome::Pressed; }
  bool click(Selectable& control);
  // The screen rectangle (pixels) of the first active object of that name or path ending that has
  // one (scripts press touch controls by name through it); empty when there is none.
  std::optional<Rect> screenRectOf(std::string_view nameOrPath);

  // --- Modal canvases -------------------------------------------------------------------------
  // The topmost shown modal root canvas, or nullptr: while there is one, only it gets input.
  Canvas* modalCanvas();
  // Whether input may reach the component: true without a modal canvas, else when the component
  // lies under the modal canvas.
  bool reachable(const Component& component);

  // --- Keyboard and gamepad -------------------------------------------------------------------
  // Moves the focus; the first move focuses the top-left control. False when nothing can focus.
  bool navigate(NavigationMove move);
  // Presses the focused control; false when none is focused.
  bool submit();
  // Which key a back press came from. The gamepad's B is a back key in menus, but a game may also
  // bind it to an action of the ride, so listeners can tell it apart while they are called.
  enum class CancelKey { Back, GamepadB };
  // The back key (Escape, the phone's back key, gamepad B or Start): notifies the modal canvas's onCancel when one is
  // shown, else this system's onCancel; false when that has no listener.
  bool cancel(CancelKey key = CancelKey::Back);
  // The key of the back press being delivered (Back outside a call of cancel()).
  CancelKey cancelKey() const { return cancelKey_; }
  Selectable* focused() const { return focused_.get(); }
  void setFocus(Selectable* control);
  // Listeners of the back key while no modal canvas is shown (menus close, pause opens).
  ListenerList<> onCancel;

  // A raw window event: mouse, touch, keys and gamepad buttons are used, the rest ignored.
  void handleEvent(const SDL_Event& event);

  // Fits root canvases to the screen and keeps anchored positions of resized parents. The walk
  // through the canvases' trees is skipped while nothing it depends on has changed: no anchors,
  // pivot or size set to a new value (see noteLayoutChange), no component made, no object moved
  // to another parent or destroyed, the same root canvases shown.
  void updateLayout();
  // Called by rectangles whose anchors, pivot or size changed: the next layout walks every tree.
  void noteLayoutChange() { layoutStale_ = true; }
  // Called by every canvas as it is enabled: the canvases the layout and input passes look at,
  // so that they need not search the whole scene every frame. Adding one twice keeps one.
  void noteCanvas(Canvas& canvas);
  // The draw data of the last frame (also built headless on request, for checks).
  const UiDrawList& buildDrawList();

  void pollInput() override;
  void render() override;

 private:
  struct Pointer {
    long long id = 0;
    bool down = false;
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Ref<GameObject> pressTarget;  // got the down, gets the up
    Ref<GameObject> clickTarget;  // clicked when released over it
    Ref<GameObject> dragTarget;
    Ref<Component> camera;
  };

  Pointer* findPointer(long long id);
  Pointer& pointerSlot(long long id);
  void collectCanvases();
  // Whether the last layout walk still holds (see updateLayout).
  bool layoutHolds() const;
  void noteLayoutDone();
  // Debug builds check every skipped walk: it must have found nothing to move.
  void checkSkippedLayout() const;
  // The topmost modal canvas among those last collected.
  Canvas* topmostModal() const;
  void collectGraphics(GameObject& object, std::vector<Graphic*>& out);
  void collectSelectables(std::vector<Selectable*>& out);
  PointerEventData eventFor(const Pointer& pointer) const;
  Vec2 windowToScreen(float x, float y) const;

  Scene& scene_;
  Display& display_;
  std::unique_ptr<Font> font_;
  std::unique_ptr<UiRenderer> renderer_;
  bool rendererFailed_ = false;
  int listenerId_ = 0;
  std::vector<Pointer> pointers_;
  std::vector<Ref<Canvas>> knownCanvases_;  // every canvas ever enabled and not destroyed
  std::vector<Canvas*> canvases_;           // the shown root ones, sorted bottom to top
  // What the last layout walk saw, to tell whether another one would change anything.
  bool layoutStale_ = true;
  unsigned long long laidOutComponents_ = 0;
  unsigned long long laidOutHierarchy_ = 0;
  std::vector<Canvas*> laidOutCanvases_;
  std::vector<Graphic*> graphics_;  // scratch, drawing order
  Ref<Selectable> focused_;
  CancelKey cancelKey_ = CancelKey::Back;  // the key of the back press being delivered
  UiDrawList drawList_;
};

}  // namespace engine
