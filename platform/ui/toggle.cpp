/*
 * Keeps the state of an on/off switch, with its check mark and its toggle group in step. Clicks,
 * press and both setters all end in set, which applies the group's rule, stores the state, updates
 * the mark, turns the others off and then calls the listeners. The group itself writes isOn_
 * directly when it turns a toggle off.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace engine {

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  ToggleGroup* g = group_.get();
  // The group's rule applies only while both the group and this toggle are active.
  const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (grouped && !on && !g->allowSwitchOff) {
    // The one that is on stays on: a group without switch-off never has none on.
    bool otherOn = false;
    for (Toggle* t : g->toggles()) otherOn = otherOn || (t != this && t->isOn_);
    if (!otherOn) on = true;
  }
  if (on == isOn_) return;
  isOn_ = on;
  showCheckMark();
  // The others go off first, so their listeners hear false before this toggle's hear true.
  if (grouped && on) g->notifyToggleOn(*this, notify);
  if (notify) onValueChanged.invoke("Toggle.onValueChanged", this, on);
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->remove(*this);
  group_ = group;
  // An inactive toggle only remembers the group; onEnable adds it later.
  if (group && isActiveAndEnabled()) {
    group->add(*this);
    if (isOn_) group->notifyToggleOn(*this, true);
  }
}

bool Toggle::press() {
  if (!isInteractive()) return false;
  setIsOn(!isOn_);
  return true;
}

void Toggle::onPointerDown(const PointerEventData&) {
  if (interactable()) setPressed(true);
}

void Toggle::onPointerUp(const PointerEventData&) { setPressed(false); }

void Toggle::onPointerClick(const PointerEventData&) { press(); }

void Toggle::onEnable() {
  Selectable::onEnable();
  if (ToggleGroup* g = group_.get()) g->add(*this);
  showCheckMark();
}

void Toggle::onDisable() {
  Selectable::onDisable();
  if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void Toggle::onDestroy() {
  if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void Toggle::showCheckMark() {
  if (Graphic* mark = graphic.get()) mark->setEnabled(isOn_);
}

}  // namespace engine
