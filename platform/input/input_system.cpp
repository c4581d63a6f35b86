/*
 * Owns the devices and passes each change of a control to the action assets attached to it. A
 * device's write calls controlChanged(), which offers the control to a waiting capture and then
 * refreshes the enabled actions that read it; adding or removing a device, or setting new
 * overrides, goes through devicesChanged(), which rebinds the assets. Handlers run inside these
 * loops and may destroy assets or remove devices, so dispatching_ counts the loops in progress and
 * endDispatch() clears away leftovers only when the outermost one ends.
 */
#include "platform/input/input_system.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/window_events.h"
#include "platform/input/control_path.h"
#include "platform/input/input_action_asset.h"

namespace engine {

InputSystem::InputSystem() { keyboard_ = &addDevice(keyboardLayout(), "Keyboard"); }

InputSystem::~InputSystem() {
  // The listener goes first because its callback holds this pointer; the controllers are closed
  // last, while the devices that hold their motors still exist.
  if (windowEvents_) windowEvents_->removeListener(windowListener_);
  for (InputActionAsset* asset : assets_) {
    if (asset) asset->systemGone();
  }
  closeControllers();
}

InputDevice& InputSystem::addDevice(const DeviceLayout& layout, std::string name) {
  devices_.push_back(std::make_unique<InputDevice>(layout, std::move(name), false, nextDeviceId_++));
  InputDevice& device = *devices_.back();
  device.system_ = this;
  devicesChanged();
  return device;
}

void InputSystem::removeDevice(InputDevice& device) {
  // keyboard_ is used without a null check, so its device has to last as long as the system.
  if (&device == keyboard_) throw EngineError("The keyboard cannot be removed from the input system");
  const auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.get() == &device; });
  if (it == devices_.end()) throw EngineError("The device '" + device.name() + "' is not part of this input system");
  // A cleared slot makes the next emulatedDevice() call build a fresh device.
  if (&device == emulatedKeyboard_) emulatedKeyboard_ = nullptr;
  if (&device == emulatedGamepad_) emulatedGamepad_ = nullptr;
  std::erase_if(pads_, [&](const Pad& pad) { return pad.device == &device; });
  // Kept alive until the actions have let go of its controls (and any handler running has returned).
  ++dispatching_;
  retired_.push_back(std::move(*it));
  devices_.erase(it);
  // The count raised above keeps the device alive through this call: from 0 it goes to 1, then 2
  // inside devicesChanged() and back to 1, and only the endDispatch() below reaches 0 and frees
  // it.
  devicesChanged();
  endDispatch();
}

InputDevice& InputSystem::emulatedDevice(const DeviceLayout& layout) {
  // Layouts are told apart by address, and any layout other than the one keyboardLayout() returns
  // uses the gamepad slot.
  InputDevice*& slot = &layout == &keyboardLayout() ? emulatedKeyboard_ : emulatedGamepad_;
  if (!slot) {
    devices_.push_back(
        std::make_unique<InputDevice>(layout, "Emulated " + std::string(layout.name), true, nextDeviceId_++));
    slot = devices_.back().get();
    slot->system_ = this;
    devicesChanged();
  }
  return *slot;
}

InputControl& InputSystem::emulatedControl(std::string_view path) {
  std::string error;
  const std::optional<ControlPath> parsed = parseControlPath(path, &error);
  if (!parsed) throw EngineError("Bad control path '" + std::string(path) + "': " + error);
  if (parsed->control < 0) throw EngineError("The path '" + std::string(path) + "' names a device, not a control");
  InputDevice& device = emulatedDevice(*parsed->layout);
  return const_cast<InputControl&>(device.controls()[static_cast<std::size_t>(parsed->control)]);
}

void InputSystem::setControl(std::string_view path, float value) {
  InputControl& control = emulatedControl(path);
  control.device().setValue(control, value);
}

void InputSystem::setControl(std::string_view path, Vec2 value) {
  InputControl& control = emulatedControl(path);
  control.device().setValue(control, value);
}

// Reading also creates the emulated device when it does not exist yet, which rebinds the assets;
// an unwritten control reads as (0, 0).
Vec2 InputSystem::readControl(std::string_view path) { return emulatedControl(path).readVector2(); }

int InputSystem::rumble(float low, float high, float seconds) {
  int count = 0;
  for (const auto& device : devices_) {
    if (!device->emulated() && device->rumble(low, high, seconds)) ++count;
  }
  return count;
}

void InputSystem::captureNextControl(CaptureHandler onPressed) { capture_ = std::move(onPressed); }

void InputSystem::controlChanged(const InputControl& control) {
  if (capture_ && control.magnitude() >= 0.5f) {
    // The handler is moved out and capture_ emptied before the call, so it runs once and may
    // itself start a new capture without losing it.
    const CaptureHandler handler = std::move(capture_);
    capture_ = nullptr;
    handler(control);
  }
  ++dispatching_;
  // Indexed rather than iterated, because a handler may attach an asset and make the vector
  // reallocate.
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    InputActionAsset* asset = assets_[i];
    if (!asset) continue;
    for (std::size_t j = 0; j < asset->actionList_.size(); ++j) {
      InputAction* action = asset->actionList_[j];
      if (action->enabled() && action->reads(control)) action->refresh();
      // detach() has set this entry to null by then; the inner loop condition must not read the
      // asset's list again.
      if (assets_[i] != asset) break;  // a handler destroyed the asset
    }
  }
  endDispatch();
}

void InputSystem::devicesChanged() {
  ++dispatching_;
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    if (InputActionAsset* asset = assets_[i]) asset->rebind();
  }
  endDispatch();
}

void InputSystem::setBindingOverrides(std::vector<BindingOverride> overrides) {
  // Everything is parsed into a local list first, so that a bad entry throws before either member
  // changes; both lists keep the same index for one override.
  std::vector<ControlPath> paths;
  for (const BindingOverride& o : overrides) {
    std::string error;
    const std::optional<ControlPath> replaced = parseControlPath(o.path, &error);
    const std::optional<ControlPath> parsed = parseControlPath(o.overridePath, &error);
    if (!replaced || !parsed) throw EngineError("Bad binding override of " + o.action + ": " + error);
    if (parsed->control < 0 || parsed->layout != replaced->layout) {
      throw EngineError("Bad binding override of " + o.action + ": '" + o.overridePath + "' is not a control of the " +
                        std::string(replaced->layout->name) + " that '" + o.path + "' names");
    }
    paths.push_back(*parsed);
  }
  overrides_ = std::move(overrides);
  overridePaths_ = std::move(paths);
  devicesChanged();
}

const ControlPath* InputSystem::overrideFor(const InputAction& action, const InputBinding& binding) const {
  for (std::size_t i = 0; i < overrides_.size(); ++i) {
    const BindingOverride& o = overrides_[i];
    if (o.path != binding.path) continue;
    const std::string_view mapName = action.actionMap().name();
    const std::string_view actionName = action.name();
    // Matches "map/action" without building a string: for map "Gameplay" and action "Jump" the
    // length must be 8 + 1 + 4 = 13, which also keeps the '/' index in bounds and the two names
    // from overlapping.
    if (o.action.size() == mapName.size() + 1 + actionName.size() && o.action.starts_with(mapName) &&
        o.action[mapName.size()] == '/' && o.action.ends_with(actionName)) {
      return &overridePaths_[i];
    }
  }
  return nullptr;
}

void InputSystem::attach(InputActionAsset& asset) { assets_.push_back(&asset); }

void InputSystem::detach(InputActionAsset& asset) {
  const auto it = std::find(assets_.begin(), assets_.end(), &asset);
  if (it == assets_.end()) return;
  if (dispatching_ > 0) {
    *it = nullptr;  // the loop in progress skips it; compacted when it ends
  } else {
    assets_.erase(it);
  }
}

void InputSystem::endDispatch() {
  // Nested loops share the two lists, so an inner one must leave null entries and retired devices
  // to the outermost.
  if (--dispatching_ > 0) return;
  std::erase(assets_, nullptr);
  retired_.clear();
}

InputSystem::Pad* InputSystem::findPad(int instanceId) {
  const auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
  return it == pads_.end() ? nullptr : &*it;
}

InputDevice& InputSystem::connectGamepad(int instanceId, std::string name) {
  if (Pad* existing = findPad(instanceId)) return *existing->device;
  InputDevice& device = addDevice(gamepadLayout(), std::move(name));
  pads_.push_back({instanceId, nullptr, &device});
  return device;
}

void InputSystem::disconnectGamepad(int instanceId) {
  Pad* pad = findPad(instanceId);
  if (!pad) return;
  pad->device->setRumbleMotor(nullptr);  // its motors belong to the controller that closes now
  closeController(pad->controller);
  // Last, because removeDevice() erases this pad from pads_ and leaves the pointer dangling.
  removeDevice(*pad->device);
}

InputDevice* InputSystem::gamepad(int instanceId) const {
  for (const Pad& pad : pads_) {
    if (pad.instanceId == instanceId) return pad.device;
  }
  return nullptr;
}

void InputSystem::listenTo(WindowEvents& events) {
  if (windowEvents_) windowEvents_->removeListener(windowListener_);
  windowEvents_ = &events;
  windowListener_ = events.addListener([this](const SDL_Event& event) { handleEvent(event); });
}

InputSystem& InputSystem::of(const Scene& scene) { return scene.services().require<InputSystem>(); }

InputSystem& InputSystem::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<InputSystem>()) return *existing;
  // Made first, so that the window events outlive the system that listens to them.
  WindowEvents& events = WindowEvents::ensure(scene);
  InputSystem& system = *scene.services().add(std::make_unique<InputSystem>());
  scene.addSystem(system, system_order::kInput);
  system.listenTo(events);
  return system;
}

}  // namespace engine
