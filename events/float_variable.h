// A shared float (the race timer, the bike's speed, a track's best time): writers set it, readers
// poll it or subscribe to its change notification.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "events/events_types.h"
#include "platform/core/listener_list.h"
#include "platform/core/object.h"

class FloatVariable : public engine::Asset {
 public:
  // The change notification; not persisted.
  // Listeners receive the new value; see ListenerList for re-entry and errors.
  engine::ListenerList<float> OnValueChanged;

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
