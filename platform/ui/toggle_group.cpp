/*
 * Holds the members of a toggle group and keeps the others off when one is turned on. Toggles add
 * and remove themselves as they are enabled and disabled, and call notifyToggleOn after turning
 * on.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> live;
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.get()) live.push_back(toggle);
  }
  return live;
}

void ToggleGroup::add(Toggle& toggle) {
  // Drops members that no longer exist, then adds the toggle only if absent, so repeated calls
  // keep its place.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::remove(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }

Toggle* ToggleGroup::activeToggle() const {
  for (const Ref<Toggle>& t : toggles_) {
    if (t && t->isOn()) return t.get();
  }
  return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
  const bool keep = allowSwitchOff;
  // Without this, Toggle::set would refuse to switch off the last toggle that is on.
  allowSwitchOff = true;
  for (Toggle* t : toggles()) t->setIsOn(false);
  allowSwitchOff = keep;
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify) {
  for (Toggle* t : toggles()) {
    if (t == &toggle || !t->isOn_) continue;
    t->isOn_ = false;
    t->showCheckMark();
    if (notify) t->onValueChanged.invoke("Toggle.onValueChanged", t, false);
  }
}

void ToggleGroup::start() {
  if (allowSwitchOff || toggles_.empty()) return;
  Toggle* keep = activeToggle();
  if (!keep) keep = toggles().empty() ? nullptr : toggles().front();
  if (!keep) return;
  keep->setIsOn(true);
  // setIsOn returns early when the toggle was already on, so any others that are on are turned off
  // here.
  notifyToggleOn(*keep, true);
}

}  // namespace engine
