#include "events/event_on_enable.h"

void EventOnEnable::onEnable() {
  if (delay != 0.0f) {
    invoke("Activate", delay);
    return;
  }
  Activate();
}

// The engine drops a component's delayed calls when it is disabled; this says so where it matters.
void EventOnEnable::onDisable() { cancelInvoke("Activate"); }

void EventOnEnable::Activate() {
  Response.invoke();
  if (disableMonoAfterUse) setEnabled(false);
}
