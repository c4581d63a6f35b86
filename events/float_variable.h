// A shared float (the race timer, the bike's speed, a track's best time): writers set it, readers
// poll it or subscribe to its change notification.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "events/events_types.h"
#include "platform/core/object.h"

class FloatVariable : public engine::Asset {
 public:
  // The signature of a change subscriber: receives the new value.
  using ValueChanged = std::function<void(float)>;

  // Subscribers of the change notification, called in subscription order. Subscribing or
  // unsubscribing during a notification takes effect for the next one (an unsubscribed handler
  // that has not been reached yet is skipped). Notifying allocates nothing.
  class ValueChangedList {
   public:
    // Returns an id for unsubscribe.
    int subscribe(ValueChanged handler);
    void unsubscribe(int id);
    int count() const;
    // Calls every subscriber with `value`; an error a subscriber throws passes to the writer.
    void notify(float value);

   private:
    struct Entry {
      int id;  // 0 once unsubscribed during a notification
      ValueChanged handler;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // subscribed during a notification
    int nextId_ = 1;
    int notifying_ = 0;
  };

  // The change notification; not persisted.
  ValueChangedList OnValueChanged;

  // The current value.
  float Value() const { return val; }
  // Stores `v` when it differs from the current value (exact comparison, so -0 equals 0 and NaN
  // always differs), logs the change when debug is on, then notifies the subscribers.
  void Value(float v);

 private:
  friend void ::registerEventsTypes(engine::TypeRegistry&);

  float val = 0.0f;    // the value; the asset's value is the one at start
  bool debug = false;  // when true, every change is logged as "FV: old : new"
};

// The shortest text that reads back as the same float ("1.5", "2", "NaN", "Infinity").
std::string floatText(float value);
