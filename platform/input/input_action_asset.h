// A set of action maps built from one action document, with the filters that narrow which
// bindings and devices its actions read. Each owner builds its own asset, so enabling one never
// affects another.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/object.h"
#include "platform/input/input_action_map.h"
#include "platform/input/input_binding.h"
#include "platform/input/input_device.h"

namespace engine {

class InputSystem;

// An action document that cannot be read; the message gives the place in the document
// ("maps[0].bindings[2].path: unknown control 'lefStick' on a Gamepad").
class ActionDocumentError : public EngineError {
 public:
  using EngineError::EngineError;
};

class InputActionAsset : public Asset {
 public:
  // Builds the asset that `document` (JSON) describes; its actions read the devices of `system`
  // and start disabled. Throws ActionDocumentError when the document is malformed.
  static std::unique_ptr<InputActionAsset> fromJson(std::string_view document, InputSystem& system);

  explicit InputActionAsset(InputSystem& system);
  ~InputActionAsset() override;

  // The input system whose devices the actions read; null once that system is gone.
  InputSystem* system() const { return system_; }

  std::span<InputActionMap* const> actionMaps() const { return mapList_; }
  // Every action of every map, map by map in document order.
  std::span<InputAction* const> actions() const { return actionList_; }
  // The map with that name or identifier (nullptr, or EngineError when `throwIfNotFound`).
  InputActionMap* findActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // The action "Map/Action", or the first action named "Action" in any map, or with that identifier.
  InputAction* findAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  bool contains(const InputAction& action) const;

  // Every binding of every map, map by map.
  std::vector<InputBinding> bindings() const;
  // Index (in bindings()) of the first binding that matches `mask`, with its action in `action`;
  // -1 and a null `action` when none matches.
  int findBinding(const InputBinding& mask, InputAction*& action) const;

  const std::vector<InputControlScheme>& controlSchemes() const { return controlSchemes_; }
  // Index of the scheme named `name` in controlSchemes(), or -1.
  int findControlSchemeIndex(std::string_view name) const;

  void enable();
  void disable();
  // True while any of its actions is enabled.
  bool enabled() const;

  // Only bindings that match the mask are read; nothing means every binding.
  const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
  void setBindingMask(std::optional<InputBinding> mask);
  // Only these devices are read; nothing means every device of the input system.
  const std::optional<std::vector<Ref<InputDevice>>>& devices() const { return devices_; }
  void setDevices(std::optional<std::vector<Ref<InputDevice>>> devices);

 private:
  friend class InputAction;
  friend class InputSystem;

  InputActionMap& addMap(std::string name, std::string id);
  void addControlScheme(InputControlScheme scheme) { controlSchemes_.push_back(std::move(scheme)); }
  // Whether a binding is read under the current mask.
  bool bindingActive(const InputBinding& binding) const;
  // Whether the actions may read `device`.
  bool deviceAllowed(const InputDevice& device) const;
  // The devices or filters changed: enabled actions find their controls again.
  void rebind();
  void systemGone();

  InputSystem* system_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputActionMap*> mapList_;
  std::vector<InputAction*> actionList_;
  std::vector<InputControlScheme> controlSchemes_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<Ref<InputDevice>>> devices_;
};

}  // namespace engine
