// An on/off switch. A click flips it; setting it from code notifies onValueChanged whenever the
// state really changes, exactly as a click does. In a toggle group only one toggle is on: turning
// one on turns the others off, and (unless the group allows it) the one that is on cannot be
// switched off by a click or by code.
#pragma once

#include "platform/core/listener_list.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  // Called with the new state after every real change.
  ListenerList<bool> onValueChanged;
  // The check mark, shown (enabled) while the toggle is on; optional.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // Sets the state and notifies onValueChanged when it changes.
  void setIsOn(bool on);
  // Sets the state without notifying (for loading saved state).
  void setIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* group);

  // Flips the state as a click would.
  bool press() override;

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onPointerClick(const PointerEventData& event) override;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showCheckMark();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
