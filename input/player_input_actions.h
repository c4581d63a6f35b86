// The player's riding actions: the "Bike" map with Accelerate, Move and Brake, built from the action
// document embedded here. Every consumer owns its own instance, whose actions start disabled and
// read zero until it enables them; Accelerate and Brake count as pressed only at exactly 1.0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/input/input_action.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_action_map.h"

namespace engine {
class InputSystem;
}

class PlayerInputActions {
 public:
  // A receiver of the Bike map's phases (started, performed, canceled of each action).
  class IBikeActions {
   public:
    virtual ~IBikeActions() = default;
    virtual void OnAccelerate(const engine::InputActionContext& context) = 0;
    virtual void OnMove(const engine::InputActionContext& context) = 0;
    virtual void OnBrake(const engine::InputActionContext& context) = 0;
  };

  // The Bike map of one wrapper; a small value that forwards everything to the wrapper.
  struct BikeActions {
    PlayerInputActions* m_Wrapper;  // the wrapper whose map this is

    explicit BikeActions(PlayerInputActions& wrapper) : m_Wrapper(&wrapper) {}
    engine::InputAction& Accelerate() const;  // a float, 0 to 1
    engine::InputAction& Move() const;        // a 2D vector; x steers, negative to the left
    engine::InputAction& Brake() const;       // a float
    engine::InputActionMap& Get() const;
    operator engine::InputActionMap&() const { return Get(); }
    // The map alone.
    void Enable() const;
    void Disable() const;
    bool enabled() const;
    // Registers `instance` (or nothing) as the one receiver of the map's phases, replacing the
    // previous one. The receiver must stay alive while it is registered.
    void SetCallbacks(IBikeActions* instance) const;
  };

  // The embedded action document (JSON).
  static std::string_view actionDocument();

  // Builds the asset from the embedded document; its actions read the devices of `input`.
  explicit PlayerInputActions(engine::InputSystem& input);
  // The same from another document (tools and tests). Throws when the document is malformed or
  // lacks the "Bike" map or one of its three actions.
  PlayerInputActions(engine::InputSystem& input, std::string_view document);
  ~PlayerInputActions();
  PlayerInputActions(const PlayerInputActions&) = delete;
  PlayerInputActions& operator=(const PlayerInputActions&) = delete;

  // The built asset; MissingReferenceError after Dispose().
  engine::InputActionAsset& asset() const;
  // Destroys the asset; every later use of the actions throws MissingReferenceError.
  void Dispose();

  const std::optional<engine::InputBinding>& bindingMask() const { return asset().bindingMask(); }
  void bindingMask(std::optional<engine::InputBinding> mask) { asset().setBindingMask(std::move(mask)); }
  const std::optional<std::vector<engine::Ref<engine::InputDevice>>>& devices() const { return asset().devices(); }
  void devices(std::optional<std::vector<engine::Ref<engine::InputDevice>>> list) {
    asset().setDevices(std::move(list));
  }
  const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset().controlSchemes(); }

  bool Contains(const engine::InputAction& action) const { return asset().contains(action); }
  // The asset's actions, for range-for.
  std::span<engine::InputAction* const>::iterator begin() const { return asset().actions().begin(); }
  std::span<engine::InputAction* const>::iterator end() const { return asset().actions().end(); }

  void Enable() { asset().enable(); }
  void Disable() { asset().disable(); }

  std::vector<engine::InputBinding> bindings() const { return asset().bindings(); }
  engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
    return asset().findAction(actionNameOrId, throwIfNotFound);
  }
  int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
    return asset().findBinding(mask, action);
  }

  BikeActions Bike() { return BikeActions(*this); }
  // The "Desktop" control scheme; its index is looked up on first use and kept.
  engine::InputControlScheme DesktopScheme();
  // The kept index of the "Desktop" scheme; -1 until DesktopScheme() first found it.
  std::int32_t desktopSchemeIndex() const { return m_DesktopSchemeIndex; }

 private:
  std::unique_ptr<engine::InputActionAsset> asset_;
  engine::Ref<engine::InputActionMap> m_Bike;
  IBikeActions* m_BikeActionsCallbackInterface = nullptr;
  engine::Ref<engine::InputAction> m_Bike_Accelerate;
  engine::Ref<engine::InputAction> m_Bike_Move;
  engine::Ref<engine::InputAction> m_Bike_Brake;
  std::int32_t m_DesktopSchemeIndex = -1;
};
