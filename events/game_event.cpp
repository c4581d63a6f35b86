#include "events/game_event.h"

#include <algorithm>

#include "events/game_event_listener.h"
#include "platform/core/hook_guard.h"

namespace Vorlo::GameEvents {

namespace {

struct ObserverEntry {
  int id;
  GameEvent::RaiseObserver observer;
};

// Tools register these once at start-up; the game itself never does.
struct Observers {
  std::vector<ObserverEntry> entries;
  int nextId = 1;
};

Observers& observers() {
  static Observers all;
  return all;
}

}  // namespace

int GameEvent::addRaiseObserver(RaiseObserver observer) {
  Observers& all = observers();
  all.entries.push_back({all.nextId, std::move(observer)});
  return all.nextId++;
}

void GameEvent::removeRaiseObserver(int id) {
  std::erase_if(observers().entries, [id](const ObserverEntry& e) { return e.id == id; });
}

void GameEvent::onEnable() { listeners.clear(); }

void GameEvent::RegisterListener(GameEventListener& listener) { listeners.emplace_back(listener); }

void GameEvent::UnregisterListener(GameEventListener& listener) {
  const auto it = std::find_if(listeners.begin(), listeners.end(),
                               [&](const engine::Ref<GameEventListener>& l) { return l.get() == &listener; });
  if (it != listeners.end()) listeners.erase(it);
}

void GameEvent::Raise() {
  for (const ObserverEntry& e : observers().entries)
    engine::runGuarded("raise observer", this, [&] { e.observer(*this); });

  for (std::size_t i = listeners.size(); i-- > 0;) {
    // The list may have shrunk by more than one during the previous call. Rather than failing
    // with an index error (which would abort the raiser and skip the listeners still waiting
    // below), the walk resumes at the new end of the list.
    if (i >= listeners.size()) {
      if (listeners.empty()) return;
      i = listeners.size() - 1;
    }
    GameEventListener* listener = listeners[i].get();
    engine::runGuarded("OnEventRaised", listener, [&] { listeners[i].deref().OnEventRaised(); });
  }
}

}  // namespace Vorlo::GameEvents
