// A game event: a data asset that components raise and that every enabled listener on it answers.
//
// Raising walks the live listener list downwards by index, re-reading its length at every step:
// the most recently registered listener runs first; a listener registered during a raise is not
// called by it; unregistering a listener that has not been called yet shifts the later entries
// down, so the one just called runs again. The event only refers to its listeners.
#pragma once

#include <functional>
#include <vector>

#include "events/events_types.h"
#include "platform/core/object.h"

namespace Vorlo::GameEvents {

class GameEventListener;

class GameEvent : public engine::Asset {
 public:
  // Calls OnEventRaised of every registered listener, the most recently registered first. Each
  // listener runs inside its own error boundary, so a failing one does not stop the others.
  void Raise();
  // Appends `listener` (a listener may be registered more than once).
  void RegisterListener(GameEventListener& listener);
  // Removes the first occurrence of `listener`; nothing when it is not registered.
  void UnregisterListener(GameEventListener& listener);

  // Empties the listener list; the content library calls it each time it loads the asset.
  void onEnable() override;

  int listenerCount() const { return static_cast<int>(listeners.size()); }

  // --- For tools only (the script runner's trace), never for game code ------------------------
  using RaiseObserver = std::function<void(const GameEvent&)>;
  // Called at the start of every Raise of any event, in the order added. Returns an id for
  // removeRaiseObserver.
  static int addRaiseObserver(RaiseObserver observer);
  static void removeRaiseObserver(int id);

 private:
  std::vector<engine::Ref<GameEventListener>> listeners;  // in registration order; not persisted
};

}  // namespace Vorlo::GameEvents
