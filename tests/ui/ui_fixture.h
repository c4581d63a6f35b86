// A headless scene with one canvas at the default screen size (1280x720, one unit per pixel) and
// helpers that build widgets on it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace uitest {

using engine::Vec2;

// Records every pointer event it receives.
class Probe final : public engine::Component,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler,
                    public engine::DragHandler {
 public:
  // The comma operator fits both steps in one statement: the name is appended first, then the
  // event is stored, so last matches the final entry of events.
  void onPointerDown(const engine::PointerEventData& e) override { events.push_back("down"), last = e; }
  void onPointerUp(const engine::PointerEventData& e) override { events.push_back("up"), last = e; }
  void onDrag(const engine::PointerEventData& e) override { events.push_back("drag"), last = e; }
  std::vector<std::string> events;
  engine::PointerEventData last;
};

// Members are built in declaration order, and loop takes a reference to scene, so scene has to
// stay declared above it.
struct UiFixture {
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::Canvas* canvas = nullptr;

  // The canvas and the UI system exist before a test body runs, so panel can fall back on canvas
  // without a null check.
  UiFixture() {
    engine::GameObject& root = scene.createObject("Canvas");
    canvas = &root.addComponent<engine::Canvas>();
    engine::UiSystem::ensure(scene);
  }

  // Screen position of a point given relative to the screen centre.
  static Vec2 screen(Vec2 fromCenter) { return Vec2(640.0f, 360.0f) + fromCenter; }

  // A null parent puts the panel directly on the canvas. The RectTransform is fetched only after
  // the Image is added and is dereferenced unchecked, so the object must have one by then.
  engine::GameObject& panel(const std::string& name, Vec2 position, Vec2 size, engine::Transform* parent = nullptr) {
    engine::GameObject& object = scene.createObject(name, parent ? parent : &canvas->transform());
    object.addComponent<engine::Image>();
    auto& rect = *object.getComponent<engine::RectTransform>();
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return object;
  }

  // The button shares its object with the panel's Image, so position and size are those of the
  // panel.
  engine::Button& button(const std::string& name, Vec2 position, Vec2 size = {100.0f, 50.0f}) {
    return panel(name, position, size).addComponent<engine::Button>();
  }

  // Toggles have a fixed size of 40x40, so one placed at (0, 0) is centred with the default
  // anchors and pivot.
  engine::Toggle& toggle(const std::string& name, Vec2 position) {
    return panel(name, position, {40.0f, 40.0f}).addComponent<engine::Toggle>();
  }

  engine::UiSystem& ui() { return engine::UiSystem::ensure(scene); }
};

}  // namespace uitest
