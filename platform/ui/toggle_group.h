// Keeps one toggle of a set on, like radio buttons.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
 public:
  // Whether the toggle that is on may be switched off, leaving none on.
  bool allowSwitchOff = false;

  // The live toggles of the group, in the order they joined.
  std::vector<Toggle*> toggles() const;
  bool anyTogglesOn() const;
  // The first toggle that is on, or nullptr.
  Toggle* activeToggle() const;
  void setAllTogglesOff();

  // At start, without allowSwitchOff, exactly one toggle ends up on: the first that is on, or the
  // first of the group when none is.
  void start() override;

 private:
  friend class Toggle;
  void add(Toggle& toggle);
  void remove(Toggle& toggle);
  // `toggle` was turned on: turn the others off (notifying them).
  void notifyToggleOn(Toggle& toggle, bool notify);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
