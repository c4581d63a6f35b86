// A named group of actions and their bindings, enabled and disabled together.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/input/control_path.h"
#include "platform/input/input_action.h"
#include "platform/input/input_binding.h"

namespace engine {

class InputActionAsset;

class InputActionMap : public Object {
 public:
  InputActionMap(InputActionAsset& asset, std::string name, std::string id);
  ~InputActionMap() override;

  InputActionAsset& asset() const { return *asset_; }
  const std::string& id() const { return id_; }

  std::span<InputAction* const> actions() const { return actionList_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }

  // The action with that name or identifier; nullptr when there is none, or EngineError when
  // `throwIfNotFound`.
  InputAction* findAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

  // Every action of this map.
  void enable();
  void disable();
  // True while any of its actions is enabled.
  bool enabled() const;

 private:
  friend class InputAction;
  friend class InputActionAsset;

  // What the loader worked out about each binding, kept beside it.
  struct BindingPlan {
    ControlPath path;                          // the control read (plain bindings and parts)
    Vector2Mode mode = Vector2Mode::Analog;    // composite heads
    CompositePart part = CompositePart::Left;  // composite parts
  };

  InputAction& addAction(std::string name, std::string id, std::string expectedControlType, bool initialStateCheck);
  void addBinding(InputBinding binding, BindingPlan plan, InputAction& action);

  InputActionAsset* asset_;
  std::string id_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputAction*> actionList_;
  std::vector<InputBinding> bindings_;
  std::vector<BindingPlan> plans_;
};

}  // namespace engine
