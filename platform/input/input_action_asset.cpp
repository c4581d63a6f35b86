/*
 * Ties action maps to an input system and passes enabling, filter changes and the loss of the
 * system on to their actions. The asset attaches itself to the system on construction and detaches
 * on destruction, unless systemGone() came first. Setting a mask or device list stores it and
 * calls rebind(), in which enabled actions ask bindingActive() and deviceAllowed() again. Handlers
 * run inside these calls and may destroy the asset, so the loops check the live slot after each
 * step.
 */
#include "platform/input/input_action_asset.h"

#include <algorithm>

#include "platform/input/input_system.h"

namespace engine {

InputActionAsset::InputActionAsset(InputSystem& system) : system_(&system) { system.attach(*this); }

InputActionAsset::~InputActionAsset() {
  if (system_) system_->detach(*this);
}

InputActionMap* InputActionAsset::findActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (InputActionMap* map : mapList_) {
    // The test for an empty id keeps an empty search text from matching a map that has no
    // identifier.
    if (map->name() == nameOrId || (!map->id().empty() && map->id() == nameOrId)) return map;
  }
  if (throwIfNotFound) {
    throw EngineError("Cannot find action map '" + std::string(nameOrId) + "' in action asset '" + name() + "'");
  }
  return nullptr;
}

InputAction* InputActionAsset::findAction(std::string_view nameOrId, bool throwIfNotFound) const {
  InputAction* found = nullptr;
  const std::size_t slash = nameOrId.find('/');
  // "Bike/Accelerate" looks for "Accelerate" in the map "Bike" alone. The inner lookups don't
  // throw, so the error below can quote the full text.
  if (slash != std::string_view::npos) {
    if (InputActionMap* map = findActionMap(nameOrId.substr(0, slash)))
      found = map->findAction(nameOrId.substr(slash + 1));
  } else {
    for (InputActionMap* map : mapList_) {
      if ((found = map->findAction(nameOrId))) break;
    }
  }
  if (!found && throwIfNotFound) {
    throw EngineError("Cannot find action '" + std::string(nameOrId) + "' in action asset '" + name() + "'");
  }
  return found;
}

bool InputActionAsset::contains(const InputAction& action) const {
  return std::find(actionList_.begin(), actionList_.end(), &action) != actionList_.end();
}

std::vector<InputBinding> InputActionAsset::bindings() const {
  std::vector<InputBinding> all;
  for (const InputActionMap* map : mapList_) all.insert(all.end(), map->bindings().begin(), map->bindings().end());
  return all;
}

int InputActionAsset::findBinding(const InputBinding& mask, InputAction*& action) const {
  action = nullptr;
  int index = 0;
  for (const InputActionMap* map : mapList_) {
    for (const InputBinding& binding : map->bindings()) {
      if (binding.matches(mask)) {
        action = map->findAction(binding.action);
        return index;
      }
      // The count runs on across maps: if the first map has 3 bindings, the second binding of the
      // next map has index 4.
      ++index;
    }
  }
  return -1;
}

int InputActionAsset::findControlSchemeIndex(std::string_view schemeName) const {
  for (std::size_t i = 0; i < controlSchemes_.size(); ++i) {
    if (controlSchemes_[i].name == schemeName) return static_cast<int>(i);
  }
  return -1;
}

void InputActionAsset::enable() {
  const auto self = liveSlot();
  for (std::size_t i = 0; i < mapList_.size(); ++i) {
    mapList_[i]->enable();
    if (!self->target) return;
  }
}

void InputActionAsset::disable() {
  const auto self = liveSlot();
  for (std::size_t i = 0; i < mapList_.size(); ++i) {
    mapList_[i]->disable();
    if (!self->target) return;
  }
}

bool InputActionAsset::enabled() const {
  return std::any_of(mapList_.begin(), mapList_.end(), [](const InputActionMap* map) { return map->enabled(); });
}

void InputActionAsset::setBindingMask(std::optional<InputBinding> mask) {
  bindingMask_ = std::move(mask);
  // Must come last, since a handler run by rebind() may destroy the asset.
  rebind();
}

void InputActionAsset::setDevices(std::optional<std::vector<Ref<InputDevice>>> devices) {
  devices_ = std::move(devices);
  rebind();
}

bool InputActionAsset::bindingActive(const InputBinding& binding) const {
  return !bindingMask_ || binding.matches(*bindingMask_);
}

bool InputActionAsset::deviceAllowed(const InputDevice& device) const {
  // No list admits every device, while an empty list admits none.
  if (!devices_) return true;
  return std::any_of(devices_->begin(), devices_->end(), [&](const Ref<InputDevice>& d) { return d.get() == &device; });
}

void InputActionAsset::rebind() {
  const auto self = liveSlot();
  for (std::size_t i = 0; i < actionList_.size(); ++i) {
    InputAction* action = actionList_[i];
    // Disabled actions are skipped because enable() resolves them under the filters in force by
    // then.
    if (!action->enabled()) continue;
    action->resolve();
    // Needed right after resolve(): if the control behind a held value was filtered out, this is
    // what reports the cancel.
    action->refresh();
    if (!self->target) return;
  }
}

// Control pointers lead into the system's devices, so they are dropped at once. No handler is
// called here: a held action reads zero without a canceled report and stays enabled.
void InputActionAsset::systemGone() {
  system_ = nullptr;
  for (InputAction* action : actionList_) action->forgetControls();
}

InputActionMap& InputActionAsset::addMap(std::string mapName, std::string id) {
  maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(mapName), std::move(id)));
  // The raw pointer stays valid when maps_ grows, because only the unique_ptr moves and not the
  // map.
  mapList_.push_back(maps_.back().get());
  return *maps_.back();
}

}  // namespace engine
