// The engine's one list of callbacks: a button's click, a toggle's change, a service's completion,
// an input action's phase, a tween's end. Listeners run in the order they were added.
//
// - Every call is guarded: a listener that throws is logged at the hook boundary (as `operation`
//   on `source`) and the remaining listeners still run.
// - Listeners may add and remove listeners (themselves included) while being called: a removed
//   listener is not called again, even later in the same call; an added one runs from the next call.
// - A listener may destroy the object that owns the list: the call then stops after it.
// Main thread only. Calling allocates nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/hook_guard.h"

namespace engine {

class Object;

template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = int;

  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;
  ~ListenerList() { state_->destroyed = true; }

  // Adds `listener`; returns the id that removes it (never 0).
  Id addListener(Listener listener) {
    State& s = *state_;
    (s.calling > 0 ? s.pending : s.entries).push_back({s.nextId, std::move(listener)});
    return s.nextId++;
  }
  // Removes the listener `id`; false when there is none.
  bool removeListener(Id id) {
    State& s = *state_;
    for (auto it = s.pending.begin(); it != s.pending.end(); ++it) {
      if (it->id == id) {
        s.pending.erase(it);
        return true;
      }
    }
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
      if (it->id != id || it->removed) continue;
      // A listener that is running must stay alive until it returns.
      if (s.calling > 0) it->removed = true;
      else s.entries.erase(it);
      return true;
    }
    return false;
  }
  void removeAllListeners() {
    State& s = *state_;
    s.pending.clear();
    if (s.calling == 0) s.entries.clear();
    for (Entry& e : s.entries) e.removed = true;
  }
  int listenerCount() const {
    const State& s = *state_;
    std::size_t live = s.pending.size();
    for (const Entry& e : s.entries) live += e.removed ? 0 : 1;
    return static_cast<int>(live);
  }
  bool empty() const { return listenerCount() == 0; }

  // Calls every listener added before this call; `operation` and `source` name it in the error log.
  void invoke(std::string_view operation, const Object* source, Args... args) const {
    const std::shared_ptr<State> state = state_;  // outlives this list if a listener destroys it
    ++state->calling;
    for (std::size_t i = 0; i < state->entries.size() && !state->destroyed; ++i) {
      if (state->entries[i].removed) continue;
      runGuarded(operation, source, [&] { state->entries[i].listener(args...); });
    }
    if (--state->calling == 0 && !state->destroyed) compact(*state);
  }

 private:
  struct Entry {
    Id id;
    Listener listener;
    bool removed = false;
  };
  struct State {
    std::vector<Entry> entries;
    std::vector<Entry> pending;  // added during a call; joins `entries` when the call ends
    int calling = 0;             // nesting depth of invoke
    bool destroyed = false;
    Id nextId = 1;
  };
  static void compact(State& s) {
    std::erase_if(s.entries, [](const Entry& e) { return e.removed; });
    for (Entry& e : s.pending) s.entries.push_back(std::move(e));
    s.pending.clear();
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
