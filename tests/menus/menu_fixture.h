// A canvas with a menu manager and menus built in code, a ready event whose raises are counted,
// and a frame loop to drive the transitions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/enum_tag.h"
#include "events/game_event.h"
#include "menus/basic_menu.h"
#include "menus/menu.h"
#include "menus/menu_manager.h"
#include "menus/menus_types.h"
#include "platform/core/core.h"
#include "platform/core/type_registry.h"
#include "platform/core/window_events.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

class MenuFixture {
 public:
  using Dir = Vorlo::Menus::MenuManager::EaseDirection;
  using Tag = Vorlo::EnumTags::EnumTag;
  // At 0.02 s a frame, 25 frames cover 0.5 s, the length of one half of a transition.
  static constexpr float kFrame = 0.02f;

  // `screen` is the drawable size; `reference` the canvas's authored size.
  explicit MenuFixture(engine::Vec2 screen = {1280, 720}, engine::Vec2 reference = {1280, 720}) {
    registerMenusTypes(engine::TypeRegistry::global());
    engine::Display::ensure(scene).widthPixels = static_cast<int>(screen.x);
    engine::Display::ensure(scene).heightPixels = static_cast<int>(screen.y);
    ready.setName("MenuReady");
    // The observer is not tied to one event, so the callback compares addresses and counts raises
    // of this fixture's event alone. It captures this, hence the removal in the destructor.
    observer = Vorlo::GameEvents::GameEvent::addRaiseObserver([this](const auto& event) {
      if (&event == &ready) ++readyCount;
    });
    engine::Scene::ConstructionBatch batch(scene);
    canvas = &scene.createObject("Canvas").addComponent<engine::Canvas>();
    canvas->referenceResolution = reference;
    engine::GameObject& managerObject = scene.createObject("Menus");
    manager = &managerObject.addComponent<Vorlo::Menus::MenuManager>();
    manager->MenuReadyEvent = engine::Ref<Vorlo::GameEvents::GameEvent>(ready);
  }
  // Members are destroyed in reverse order, so the tags and the ready event would go before the
  // scene. Emptying the scene here ends the menus and the manager while what they refer to still
  // exists.
  ~MenuFixture() {
    Vorlo::GameEvents::GameEvent::removeRaiseObserver(observer);
    for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }

  Tag& tag(const std::string& name) {
    // Tags are held by pointer so that a returned reference stays valid when the vector grows.
    tags.push_back(std::make_unique<Tag>());
    tags.back()->setName(name);
    return *tags.back();
  }

  // A menu panel under the canvas with a "Content" child, registered under `type` (none: unset).
  BasicMenu& menu(const std::string& name, Tag* type) {
    // Opened before the component is added and closed on return, so menuType is written inside the
    // batch. A menu that registers without its tag is logged as untyped.
    engine::Scene::ConstructionBatch batch(scene);
    engine::GameObject& object = scene.createObject(name, &canvas->transform());
    scene.createObject(name + "Content", &object.transform());
    auto& menu = object.addComponent<BasicMenu>();
    // The field is found by name and used unchecked, so registerMenusTypes must have run first.
    const engine::FieldInfo* field = engine::TypeRegistry::global().typeOf(menu)->findField("menuType");
    *field->valueIn<engine::Ref<Tag>>(menu) = engine::Ref<Tag>(type);
    return menu;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(kFrame);
  }
  // Adding a half rounds to the nearest frame: 0.5 s gives 25.5, cut to 25.
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

  static bool shown(const Vorlo::Menus::Menu& menu) { return menu.menuParent->activeSelf(); }
  static engine::Vec3 position(const Vorlo::Menus::Menu& menu) { return menu.transform().localPosition(); }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::Canvas* canvas = nullptr;
  Vorlo::Menus::MenuManager* manager = nullptr;
  Vorlo::GameEvents::GameEvent ready;
  int readyCount = 0;
  int observer = 0;
  std::vector<std::unique_ptr<Tag>> tags;
};
