// One value action: reads the controls its bindings name, takes the value of the most actuated
// one, and reports its phases (started, performed, canceled) to the handlers registered on it.
//
// Limitations: only value actions exist (no button or pass-through kinds), and bindings carry no
// interactions or processors; the action document loader refuses documents that ask for them.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/listener_list.h"
#include "platform/core/object.h"
#include "platform/input/vector2_composite.h"
#include "platform/math/types.h"

namespace engine {

class InputAction;
class InputActionMap;
class InputControl;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// "Disabled", "Waiting", "Started", "Performed" or "Canceled".
const char* inputActionPhaseName(InputActionPhase phase);

// Reads the value of a vector-valued or one-float action as a T (float or Vec2). A vector read as
// a float gives its length; a float read as a vector gives (value, 0).
template <class T>
T readActionValue(Vec2 value, bool isVector) {
  if constexpr (std::is_same_v<T, float>) {
    return isVector ? glm::length(value) : value.x;
  } else {
    static_assert(std::is_same_v<T, Vec2>, "an action reads as float or Vec2");
    return isVector ? value : Vec2(value.x, 0.0f);
  }
}

// What a handler receives: the action, the phase being reported and the action's value.
struct InputActionContext {
  InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  Vec2 value{0.0f};
  bool isVector = false;  // the value came from a stick or a 2D composite

  template <class T>
  T readValue() const {
    return readActionValue<T>(value, isVector);
  }
  bool started() const { return phase == InputActionPhase::Started; }
  bool performed() const { return phase == InputActionPhase::Performed; }
  bool canceled() const { return phase == InputActionPhase::Canceled; }
};

// The handlers of one phase of one action: a ListenerList whose handlers are also known by their
// owner and a slot number the owner chooses. Like any multicast list it may hold the same handler
// more than once. Handlers may add or remove handlers while it runs (see ListenerList).
class ActionNotification {
 public:
  using Handler = std::function<void(const InputActionContext&)>;

  void add(const void* owner, int slot, Handler handler);
  // Removes the most recently added handler of `owner` and `slot`; false when there is none.
  bool remove(const void* owner, int slot);
  // Number of handlers of `owner` and `slot` (all handlers when `owner` is null).
  int count(const void* owner = nullptr, int slot = 0) const;

 private:
  friend class InputAction;
  struct Key {
    const void* owner;
    int slot;
    ListenerList<const InputActionContext&>::Id id;
  };
  void report(const InputActionContext& context) const;

  ListenerList<const InputActionContext&> list_;
  std::vector<Key> keys_;  // in the order added
};

class InputAction : public Object {
 public:
  InputAction(InputActionMap& map, std::string name, std::string id, std::string expectedControlType,
              bool initialStateCheck);
  ~InputAction() override;

  InputActionMap& actionMap() const { return *map_; }
  const std::string& id() const { return id_; }
  // "Button", "Axis", "Vector2", or "" for any control.
  const std::string& expectedControlType() const { return expectedControlType_; }
  // When the action is enabled, a control that is already actuated is reported at once.
  bool initialStateCheck() const { return initialStateCheck_; }

  bool enabled() const { return enabled_; }
  void enable();
  // Reports a held value as canceled; the action then reads zero.
  void disable();

  InputActionPhase phase() const { return phase_; }
  // The current value; zero while disabled.
  template <class T>
  T readValue() const {
    return readActionValue<T>(value_, isVector_);
  }

  // Indices of this action's bindings in its map's binding list, in document order.
  std::span<const int> bindingIndices() const { return bindingIndices_; }

  ActionNotification started;    // the value left zero
  ActionNotification performed;  // the value left zero or changed while non-zero
  ActionNotification canceled;   // the value returned to zero or the action was disabled

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  friend class InputSystem;

  struct BoundControl {
    const InputControl* control;
    int composite;  // index into composites_, or -1 for a control read on its own
    CompositePart part;
  };
  struct CompositeState {
    Vector2Mode mode;
    float parts[4];  // up, down, left, right of the evaluation in progress
  };

  // Finds the controls of the current devices that the active bindings name (allocates; runs on
  // enable and when the devices, the mask or the device restriction change).
  void resolve();
  // Reads the bound controls and reports a changed value.
  void refresh();
  bool reads(const InputControl& control) const;
  // Drops every control (the input system is going away).
  void forgetControls();
  Vec2 evaluate(bool& isVector);
  void apply(Vec2 value, bool isVector);
  // Reports `phase` to `list`; false when the action was destroyed or changed meanwhile.
  bool report(ActionNotification& list, InputActionPhase phase, unsigned generation);

  InputActionMap* map_;
  std::string id_;
  std::string expectedControlType_;
  bool initialStateCheck_;
  std::vector<int> bindingIndices_;
  std::vector<BoundControl> controls_;
  std::vector<CompositeState> composites_;
  bool enabled_ = false;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  Vec2 value_{0.0f};
  bool isVector_ = false;
  unsigned generation_ = 0;  // advances with every change of value or enabled state
};

}  // namespace engine
