// Answers one game event by running a callback list wired in the content.
//
// It is in its event's listener list exactly while it is enabled. Derived listeners (the race
// managers) may override the enable hook, the disable hook and OnEventRaised.
#pragma once

#include "events/game_event.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace Vorlo::GameEvents {

class GameEventListener : public engine::Component {
 public:
  // The event this listener follows; required (enabling or disabling without one is a
  // missing-reference error, and nothing is registered).
  engine::Ref<GameEvent> Event;
  // The calls made when the event is raised.
  engine::CallbackList Response;

  void onEnable() override;
  void onDisable() override;
  // Runs Response.
  virtual void OnEventRaised();
};

}  // namespace Vorlo::GameEvents
