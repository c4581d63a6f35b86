// The root of a user-interface tree: maps a reference resolution onto the screen.
//
// The canvas object's rectangle covers the screen's safe area (the whole screen where nothing
// covers its edges); its Transform places the rectangle's centre at that area's centre and scales canvas units to
// pixels, so world positions below a canvas are screen pixels (y up, origin lower left). Layouts authored for the
// reference resolution keep their proportions on any screen. Only root canvases are laid out; a canvas below another
// canvas acts as a plain rectangle.
#pragma once

#include "platform/core/component.h"
#include "platform/core/listener_list.h"
#include "platform/core/object.h"
#include "platform/core/window_events.h"
#include "platform/math/types.h"

namespace engine {

class RectTransform;

class Canvas final : public Component {
 public:
  // Layout size the content was authored for (canvas units).
  Vec2 referenceResolution{1280.0f, 720.0f};
  // True: the whole reference resolution fits on the screen, so the shorter side (relative to
  // the reference) decides and nothing is clipped in portrait or on tablets; the extra room on
  // the longer side goes to anchored layout. False: matchWidthOrHeight decides.
  bool fitWholeReference = true;
  // 0 scales with the screen width, 1 with its height, between blends the two (log-space).
  float matchWidthOrHeight = 0.5f;
  // False keeps one canvas unit per pixel.
  bool scaleWithScreenSize = true;
  // Canvases with a higher order are drawn above and hit first.
  int sortingOrder = 0;
  // The camera handed to pointer events as the pressing camera; empty for screen overlays.
  Ref<Component> worldCamera;
  // While a modal root canvas is shown, it alone receives pointer, keyboard, gamepad and back-key
  // input (the topmost one, when several are shown): presses never reach what lies under it. It
  // counts as shown while something under it can be drawn (a hidden menu on it blocks nothing).
  bool modal = false;
  // The back key (Escape, gamepad B) while this canvas is the modal one; the UI system's own
  // onCancel listeners do not hear it then.
  ListenerList<> onCancel;

  // Canvas units to pixels for a screen (or its safe area) of that size.
  float scaleFactorFor(int screenWidth, int screenHeight) const;
  float scaleFactor() const { return scaleFactor_; }
  // Fits the canvas to the screen less its safe-area insets (the UI system does it every frame).
  void fitToScreen(int screenWidth, int screenHeight, const SafeAreaInsets& insets = {});

  // Root canvases (no parent) are fitted to the screen.
  bool isRoot() const;

  void awake() override;
  void onEnable() override;

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
