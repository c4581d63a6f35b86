#include "events/float_variable.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/log.h"

std::string floatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void FloatVariable::Value(float v) {
  if (v == val) return;
  if (debug) engine::Log::info("FV: " + floatText(val) + " : " + floatText(v));
  val = v;
  OnValueChanged.notify(v);
}

int FloatVariable::ValueChangedList::subscribe(ValueChanged handler) {
  // Added beside the live list while notifying, so that a running handler never moves.
  (notifying_ > 0 ? added_ : entries_).push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void FloatVariable::ValueChangedList::unsubscribe(int id) {
  if (id <= 0) return;
  std::erase_if(added_, [id](const Entry& e) { return e.id == id; });
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->id != id) continue;
    if (notifying_ > 0) it->id = 0;  // the handler may be running: removed once the notification ends
    else entries_.erase(it);
    return;
  }
}

int FloatVariable::ValueChangedList::count() const {
  int live = static_cast<int>(added_.size());
  for (const Entry& e : entries_) live += e.id != 0 ? 1 : 0;
  return live;
}

void FloatVariable::ValueChangedList::notify(float value) {
  struct Depth {
    ValueChangedList& list;
    explicit Depth(ValueChangedList& l) : list(l) { ++list.notifying_; }
    ~Depth() {
      if (--list.notifying_ > 0) return;
      std::erase_if(list.entries_, [](const Entry& e) { return e.id == 0; });
      for (Entry& e : list.added_) list.entries_.push_back(std::move(e));
      list.added_.clear();
    }
  } depth(*this);
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].id != 0) entries_[i].handler(value);
  }
}
