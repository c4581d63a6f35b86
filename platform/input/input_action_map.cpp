/*
 * Owns the actions of one map and the bindings they share. Each action keeps indices into the
 * map's binding list, and InputAction::resolve() uses them to read both bindings_ and plans_.
 * Enabling or disabling the map goes through its actions in order and stops if a handler destroys
 * the map.
 */
#include "platform/input/input_action_map.h"

#include "platform/core/errors.h"
#include "platform/input/input_action_asset.h"

namespace engine {

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), id_(std::move(id)) {
  setName(std::move(name));
}

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::findAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (InputAction* action : actionList_) {
    if (action->name() == nameOrId || (!action->id().empty() && action->id() == nameOrId)) return action;
  }
  if (throwIfNotFound) {
    throw EngineError("Cannot find action '" + std::string(nameOrId) + "' in action map '" + name() + "'");
  }
  return nullptr;
}

void InputActionMap::enable() {
  // Held as a local because the map's own members can't be read after a handler has destroyed it.
  const auto self = liveSlot();
  for (std::size_t i = 0; i < actionList_.size(); ++i) {
    actionList_[i]->enable();
    if (!self->target) return;  // a handler of the initial state check disposed the asset
  }
}

void InputActionMap::disable() {
  const auto self = liveSlot();
  for (std::size_t i = 0; i < actionList_.size(); ++i) {
    actionList_[i]->disable();
    if (!self->target) return;
  }
}

// Derived from the actions, so a map with one separately enabled action counts as enabled.
bool InputActionMap::enabled() const {
  for (const InputAction* action : actionList_) {
    if (action->enabled()) return true;
  }
  return false;
}

InputAction& InputActionMap::addAction(std::string name, std::string id, std::string expectedControlType,
                                       bool initialStateCheck) {
  actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), std::move(id),
                                                   std::move(expectedControlType), initialStateCheck));
  actionList_.push_back(actions_.back().get());
  return *actions_.back();
}

void InputActionMap::addBinding(InputBinding binding, BindingPlan plan, InputAction& action) {
  // The index must be taken before the push below. Both lists then grow together, so one index
  // finds a binding and its plan.
  action.bindingIndices_.push_back(static_cast<int>(bindings_.size()));
  bindings_.push_back(std::move(binding));
  plans_.push_back(plan);
}

}  // namespace engine
