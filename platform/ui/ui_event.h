// The listeners a widget notifies (a button's click, a toggle's change), called in the order they
// were added. Content-wired callback lists join as one listener each.
//
// A listener that throws is logged at the hook boundary and the remaining listeners still run.
// Listeners may add or remove listeners while being notified; the change applies to the next
// notification.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/hook_guard.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for removeListener.
  int addListener(Listener listener) {
    entries_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void removeListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAllListeners() { entries_.clear(); }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  // Calls every listener; `operation` names the notification in the error log.
  void invoke(const char* operation, const Object* source, Args... args) const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) runGuarded(operation, source, [&] { e.listener(args...); });
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace engine
