// A list of handlers that a service calls when something happens (a fetch completed, an ad
// loaded). Handlers run in the order they subscribed. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = int;

  // Adds `handler`; returns the id that unsubscribes it.
  Id subscribe(Handler handler) {
    handlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
  }
  // Removes a handler; safe from inside a handler (it is then not called again).
  void unsubscribe(Id id) {
    for (Entry& e : handlers_) {
      if (e.id == id) e.handler = nullptr;
    }
    if (depth_ == 0) compact();
  }
  // Calls every handler subscribed before this call.
  void notify(Args... args) {
    ++depth_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (handlers_[i].handler) handlers_[i].handler(args...);
    }
    if (--depth_ == 0) compact();
  }
  std::size_t size() const { return handlers_.size(); }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  void compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }
  std::vector<Entry> handlers_;
  Id nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
