// Runs a callback list when its component is enabled, at once or after a delay of game time.
#pragma once

#include "events/events_types.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

class EventOnEnable : public engine::Component {
 public:
  // How long after being enabled the callback list runs (s, game time); 0 means at once.
  float delay = 0.0f;

  void onEnable() override;
  void onDisable() override;

 private:
  friend void ::registerEventsTypes(engine::TypeRegistry&);

  // Runs Response, then disables this component when disableMonoAfterUse is set. Also the delayed
  // call "Activate".
  void Activate();

  engine::CallbackList Response;    // the calls to make
  bool disableMonoAfterUse = true;  // after running the list, the component disables itself
};
