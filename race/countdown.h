// The "3", "2", "1", "GO" countdown: each text pops on the label, growing from nothing to full size
// over one second (a scale tween with the tween layer's default quadratic ease-out); a second after
// "GO" it raises the countdown-complete event, clears the label and deactivates its own object.
//
// It starts each time it is enabled (content activates its object in answer to the
// countdown-start event), so the whole count takes four seconds of game time from then. Enabling
// it again restarts it at "3" with no tween of the old count left running.
#pragma once

#include "events/game_event.h"
#include "platform/core/component.h"
#include "race/race_types.h"

namespace engine {
class Text;
}

class Countdown : public engine::Component {
 public:
  // The length of one pop (s, game clock).
  static constexpr float kPopSeconds = 1.0f;

  void onEnable() override;
  void onDisable() override;

 private:
  friend void ::registerLevelLifecycleTypes(engine::TypeRegistry&);

  void Pop();
  void Step();
  void StopLabelTweens();

  engine::Ref<Vorlo::GameEvents::GameEvent> CountdownCompleteGameEvent;  // required
  engine::Ref<engine::Text> glyph;                                       // the label showing the count
  int currentValue = 0;                                                  // the number being shown
};
