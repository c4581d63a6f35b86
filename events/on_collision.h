// Raises a game event when its object's physics contact with a tagged collider begins.
#pragma once

#include <string>

#include "events/events_types.h"
#include "events/game_event.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

class OnCollision : public engine::Component {
 public:
  void onCollisionEnter(const engine::Collision& collision) override;

  // The rule for one beginning contact, given the object of the collider this object hit.
  void contactBegan(const engine::GameObject& other);

 private:
  friend void ::registerEventsTypes(engine::TypeRegistry&);

  engine::Ref<Vorlo::GameEvents::GameEvent> CollisionGameEvent;  // raised on a matching contact; optional
  std::string tagToDetect = "Ground";                            // the tag the other collider's object must carry
  bool allowMultiEvents = true;  // when false, raises at most once in the component's life
  bool alreadyCalled = false;    // set once a matching contact was handled; never reset
};
