// A scene with the events types registered, a journal that responses write to, and helpers to
// set the private editor fields of components through the type registry.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "events/events_types.h"
#include "events/game_event.h"
#include "events/game_event_listener.h"
#include "platform/content/content_types.h"
#include "platform/core/core.h"

// Writes its label into a journal; the target of callback lists in these tests.
class Marker : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  void Mark() { journal->push_back(name()); }
  void MarkWith(const std::string& text) { journal->push_back(name() + ":" + text); }
  void MarkFlag(bool flag) { journal->push_back(name() + (flag ? ":true" : ":false")); }
};

class EventsFixture : public ::testing::Test {
 protected:
  EventsFixture() {
    registerEventsTypes(engine::TypeRegistry::global());
    engine::registerContentTypes(engine::TypeRegistry::global());
    engine::TypeRegistry::global()
        .add<Marker>("Marker")
        .method("Mark", &Marker::Mark)
        .method("MarkWith", &Marker::MarkWith)
        .method("MarkFlag", &Marker::MarkFlag);
  }

  // Listeners leave their events while both still exist.
  void TearDown() override {
    for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }

  // Sets the editable field `name` of `owner`, private or not, through the registry.
  template <class V>
  static void setField(engine::Object& owner, const std::string& name, V value) {
    const engine::TypeInfo* type = engine::TypeRegistry::global().typeOf(owner);
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* field = type->findField(name);
    ASSERT_NE(field, nullptr) << name;
    V* slot = field->valueIn<V>(owner);
    ASSERT_NE(slot, nullptr) << name << " holds another type";
    *slot = std::move(value);
  }
  template <class V>
  static V& field(engine::Object& owner, const std::string& name) {
    return *engine::TypeRegistry::global().typeOf(owner)->findField(name)->valueIn<V>(owner);
  }

  Marker& marker(const std::string& label) {
    engine::GameObject& o = scene.createObject(label);
    Marker& m = o.addComponent<Marker>();
    m.setName(label);
    m.journal = &journal;
    return m;
  }

  std::vector<std::string> journal;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
};
