/*
 * Builds an action asset from a JSON document, looks up its Bike map and three actions once, and
 * hands them out through BikeActions. The wrapper owns the asset, while the map and actions are
 * kept as references into it, so they are usable only until Dispose() or destruction. BikeActions
 * values hold just a pointer to the wrapper, so copies share its one receiver and must not outlive
 * it. SetCallbacks() connects that receiver to the started, performed and canceled lists of the
 * three actions.
 */
#include "input/player_input_actions.h"

#include "platform/core/errors.h"
#include "platform/input/input_system.h"

namespace {

// Keyboard Shift (either) or the gamepad's right face button pedals; A/D (analog two-way
// composite) or the left stick steers; Ctrl (either) or the bottom face button brakes.
constexpr std::string_view kDocument = R"json({
  "name": "PlayerInputActions",
  "maps": [
    {
      "name": "Bike",
      "actions": [
        { "name": "Accelerate", "type": "Value", "expectedControlType": "Button", "initialStateCheck": true },
        { "name": "Move", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true },
        { "name": "Brake", "type": "Value", "expectedControlType": "", "initialStateCheck": true }
      ],
      "bindings": [
        { "name": "", "path": "<Keyboard>/shift", "action": "Accelerate", "groups": "",
          "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false },
        { "name": "", "path": "<Gamepad>/buttonEast", "action": "Accelerate", "groups": "",
          "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false },
        { "name": "", "path": "<Gamepad>/leftStick", "action": "Move", "groups": "",
          "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false },
        { "name": "2D Vector", "path": "2DVector(mode=2)", "action": "Move", "groups": "",
          "interactions": "", "processors": "", "isComposite": true, "isPartOfComposite": false },
        { "name": "left", "path": "<Keyboard>/a", "action": "Move", "groups": "",
          "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": true },
        { "name": "right", "path": "<Keyboard>/d", "action": "Move", "groups": "",
          "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": true },
        { "name": "", "path": "<Keyboard>/ctrl", "action": "Brake", "groups": "",
          "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false },
        { "name": "", "path": "<Gamepad>/buttonSouth", "action": "Brake", "groups": "",
          "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false }
      ]
    }
  ],
  "controlSchemes": [
    { "name": "Desktop", "bindingGroup": "Desktop",
      "devices": [ { "devicePath": "<Keyboard>", "isOptional": false, "isOR": false } ] }
  ]
})json";

// Slots that identify the receiver's three operations in the actions' handler lists.
enum Slot : int { kOnAccelerate, kOnMove, kOnBrake };

}  // namespace

std::string_view PlayerInputActions::actionDocument() { return kDocument; }

PlayerInputActions::PlayerInputActions(engine::InputSystem& input) : PlayerInputActions(input, kDocument) {}

PlayerInputActions::PlayerInputActions(engine::InputSystem& input, std::string_view document)
    : asset_(engine::InputActionAsset::fromJson(document, input)) {
  // The true arguments make a missing map or action throw here, so a built wrapper has all four
  // references and the accessors below need no check for a failed lookup.
  engine::InputActionMap* bike = asset_->findActionMap("Bike", true);
  m_Bike = bike;
  m_Bike_Accelerate = bike->findAction("Accelerate", true);
  m_Bike_Move = bike->findAction("Move", true);
  m_Bike_Brake = bike->findAction("Brake", true);
}

PlayerInputActions::~PlayerInputActions() = default;

engine::InputActionAsset& PlayerInputActions::asset() const {
  if (!asset_) throw engine::MissingReferenceError("The input actions of this PlayerInputActions have been disposed");
  return *asset_;
}

// Only the asset goes; the four references and the registered receiver pointer keep their values.
// A second call finds nothing to destroy and does nothing.
void PlayerInputActions::Dispose() { asset_.reset(); }

engine::InputControlScheme PlayerInputActions::DesktopScheme() {
  // -1 marks an index not yet known, and any other value skips the search. In the embedded
  // document Desktop is the only scheme, which gives index 0.
  if (m_DesktopSchemeIndex == -1) m_DesktopSchemeIndex = asset().findControlSchemeIndex("Desktop");
  return engine::checkedAt(asset().controlSchemes(), m_DesktopSchemeIndex);
}

// --- BikeActions ---------------------------------------------------------------------------------

engine::InputAction& PlayerInputActions::BikeActions::Accelerate() const { return *m_Wrapper->m_Bike_Accelerate; }
engine::InputAction& PlayerInputActions::BikeActions::Move() const { return *m_Wrapper->m_Bike_Move; }
engine::InputAction& PlayerInputActions::BikeActions::Brake() const { return *m_Wrapper->m_Bike_Brake; }
engine::InputActionMap& PlayerInputActions::BikeActions::Get() const { return *m_Wrapper->m_Bike; }
// Acts on this map only, whereas the wrapper's own Enable() goes through the whole asset.
void PlayerInputActions::BikeActions::Enable() const { Get().enable(); }
void PlayerInputActions::BikeActions::Disable() const { Get().disable(); }
bool PlayerInputActions::BikeActions::enabled() const { return Get().enabled(); }

void PlayerInputActions::BikeActions::SetCallbacks(IBikeActions* instance) const {
  // Fetched before any list changes, so a disposed wrapper throws here with the registration
  // untouched.
  engine::InputAction& accelerate = Accelerate();
  engine::InputAction& move = Move();
  engine::InputAction& brake = Brake();
  // The old receiver must still be known here, because its pointer and the slot are what remove()
  // is given to find a handler. Removing first also means that registering the same receiver again
  // leaves one call per phase, not two.
  if (IBikeActions* previous = m_Wrapper->m_BikeActionsCallbackInterface) {
    for (engine::ActionNotification* list : {&accelerate.started, &accelerate.performed, &accelerate.canceled}) {
      list->remove(previous, kOnAccelerate);
    }
    for (engine::ActionNotification* list : {&move.started, &move.performed, &move.canceled}) {
      list->remove(previous, kOnMove);
    }
    for (engine::ActionNotification* list : {&brake.started, &brake.performed, &brake.canceled}) {
      list->remove(previous, kOnBrake);
    }
  }
  m_Wrapper->m_BikeActionsCallbackInterface = instance;
  // Null ends here, after the old receiver was removed, so it serves to unregister. A receiver
  // about to be destroyed needs that call first, as the handlers hold its bare pointer.
  if (!instance) return;
  for (engine::ActionNotification* list : {&accelerate.started, &accelerate.performed, &accelerate.canceled}) {
    // One handler goes into each phase list, nine in all over the three actions. The same method
    // serves all three phases of an action, so a receiver that cares has to tell them apart from
    // the context.
    list->add(instance, kOnAccelerate, [instance](const engine::InputActionContext& c) { instance->OnAccelerate(c); });
  }
  for (engine::ActionNotification* list : {&move.started, &move.performed, &move.canceled}) {
    list->add(instance, kOnMove, [instance](const engine::InputActionContext& c) { instance->OnMove(c); });
  }
  for (engine::ActionNotification* list : {&brake.started, &brake.performed, &brake.canceled}) {
    list->add(instance, kOnBrake, [instance](const engine::InputActionContext& c) { instance->OnBrake(c); });
  }
}
