// The window system's side of the input system: SDL keyboard, focus and game-controller events.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/core/log.h"
#include "platform/input/dead_zone.h"
#include "platform/input/input_system.h"

namespace engine {
namespace {

// One row of the key table. The control name goes to setValue(), which throws for a name the
// keyboard layout lacks, so each name here has to exist there.
struct KeyName {
  SDL_Scancode scancode;
  std::string_view control;
};

// Keys by physical position, so that A and D sit under the same fingers on every keyboard layout.
constexpr auto kKeys = std::to_array<KeyName>({
    {SDL_SCANCODE_A, "a"},
    {SDL_SCANCODE_B, "b"},
    {SDL_SCANCODE_C, "c"},
    {SDL_SCANCODE_D, "d"},
    {SDL_SCANCODE_E, "e"},
    {SDL_SCANCODE_F, "f"},
    {SDL_SCANCODE_G, "g"},
    {SDL_SCANCODE_H, "h"},
    {SDL_SCANCODE_I, "i"},
    {SDL_SCANCODE_J, "j"},
    {SDL_SCANCODE_K, "k"},
    {SDL_SCANCODE_L, "l"},
    {SDL_SCANCODE_M, "m"},
    {SDL_SCANCODE_N, "n"},
    {SDL_SCANCODE_O, "o"},
    {SDL_SCANCODE_P, "p"},
    {SDL_SCANCODE_Q, "q"},
    {SDL_SCANCODE_R, "r"},
    {SDL_SCANCODE_S, "s"},
    {SDL_SCANCODE_T, "t"},
    {SDL_SCANCODE_U, "u"},
    {SDL_SCANCODE_V, "v"},
    {SDL_SCANCODE_W, "w"},
    {SDL_SCANCODE_X, "x"},
    {SDL_SCANCODE_Y, "y"},
    {SDL_SCANCODE_Z, "z"},
    {SDL_SCANCODE_1, "1"},
    {SDL_SCANCODE_2, "2"},
    {SDL_SCANCODE_3, "3"},
    {SDL_SCANCODE_4, "4"},
    {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"},
    {SDL_SCANCODE_7, "7"},
    {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"},
    {SDL_SCANCODE_0, "0"},
    {SDL_SCANCODE_SPACE, "space"},
    {SDL_SCANCODE_RETURN, "enter"},
    {SDL_SCANCODE_ESCAPE, "escape"},
    {SDL_SCANCODE_TAB, "tab"},
    {SDL_SCANCODE_BACKSPACE, "backspace"},
    {SDL_SCANCODE_UP, "upArrow"},
    {SDL_SCANCODE_DOWN, "downArrow"},
    {SDL_SCANCODE_LEFT, "leftArrow"},
    {SDL_SCANCODE_RIGHT, "rightArrow"},
    {SDL_SCANCODE_LSHIFT, "leftShift"},
    {SDL_SCANCODE_RSHIFT, "rightShift"},
    {SDL_SCANCODE_LCTRL, "leftCtrl"},
    {SDL_SCANCODE_RCTRL, "rightCtrl"},
    {SDL_SCANCODE_LALT, "leftAlt"},
    {SDL_SCANCODE_RALT, "rightAlt"},
});

// The same pairing for gamepad buttons; a button without a row is ignored by onControllerButton().
struct ButtonName {
  SDL_GameControllerButton button;
  std::string_view control;
};

// SDL names buttons by the positions of a common layout: A is the bottom face button, B the right one.
constexpr auto kButtons = std::to_array<ButtonName>({
    {SDL_CONTROLLER_BUTTON_A, "buttonSouth"},
    {SDL_CONTROLLER_BUTTON_B, "buttonEast"},
    {SDL_CONTROLLER_BUTTON_X, "buttonWest"},
    {SDL_CONTROLLER_BUTTON_Y, "buttonNorth"},
    {SDL_CONTROLLER_BUTTON_BACK, "select"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftStickPress"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightStickPress"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightShoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpadUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "dpadDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dpadLeft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dpadRight"},
});

// SDL's axis runs from -32768 to 32767, so the lowest value gives about -1.00003 and the clamp
// brings it to -1.
float axisFraction(int value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void InputSystem::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      for (const KeyName& key : kKeys) {
        if (key.scancode != event.key.keysym.scancode) continue;
        // A held key repeats its key-down event; writing 1 again changes nothing and so reaches no
        // action.
        keyboard_->setValue(key.control, event.type == SDL_KEYDOWN ? 1.0f : 0.0f);
        break;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys released while another window has the focus never reach us.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keyboard_->releaseAll();
      break;
    // SDL uses the same field for two kinds of number: a device index when a controller is added,
    // the joystick instance id when one is removed, as in the axis and button events.
    case SDL_CONTROLLERDEVICEADDED: onControllerAdded(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: disconnectGamepad(event.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = findPad(event.caxis.which)) onControllerAxis(*pad, event.caxis.axis, event.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = findPad(event.cbutton.which)) {
        onControllerButton(*pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    default: break;
  }
}

void InputSystem::onControllerAxis(Pad& pad, int axis, int value) {
  // The pad may go away in a handler of the change, so nothing touches it after the write.
  InputDevice& device = *pad.device;
  switch (axis) {
    // Each event carries one axis, so the raw pair is kept in the pad and the other half comes
    // from an earlier event.
    case SDL_CONTROLLER_AXIS_LEFTX: pad.rawLeft.x = axisFraction(value); break;
    case SDL_CONTROLLER_AXIS_LEFTY: pad.rawLeft.y = -axisFraction(value); break;  // SDL's y points down
    case SDL_CONTROLLER_AXIS_RIGHTX: pad.rawRight.x = axisFraction(value); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: pad.rawRight.y = -axisFraction(value); break;
    // A trigger is complete in itself and skips dead zone and sensitivity; negative readings count
    // as not pulled.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: device.setValue("leftTrigger", std::max(axisFraction(value), 0.0f)); return;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: device.setValue("rightTrigger", std::max(axisFraction(value), 0.0f)); return;
    default: return;
  }
  const bool left = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
  const Vec2 raw = left ? pad.rawLeft : pad.rawRight;
  // Starts from the raw pair, since the device holds an already adjusted value and the dead zone
  // depends on both axes: x = 0.1 alone has length 0.1, below the default minimum of 0.125, but
  // with y = 0.5 the length is about 0.51.
  device.setValue(
      left ? "leftStick" : "rightStick",
      applyStickSensitivity(applyRadialDeadZone(raw, stickDeadZoneMin, stickDeadZoneMax), stickSensitivity));
}

void InputSystem::onControllerButton(Pad& pad, int button, bool down) {
  for (const ButtonName& name : kButtons) {
    if (name.button != button) continue;
    pad.device->setValue(name.control, down ? 1.0f : 0.0f);
    // Leaving at once also means that the pad, which a handler may have removed, is not touched
    // again.
    return;
  }
}

namespace {

// SDL's rumble of one opened game controller; the pad's device goes before the controller closes.
class SdlRumble final : public RumbleMotor {
 public:
  explicit SdlRumble(SDL_GameController* controller) : controller_(controller) {}
  bool rumble(float low, float high, float seconds) override {
    // Strengths must already lie within 0 to 1, as InputDevice::rumble() ensures, to fit 16 bits:
    // 0.5 becomes 32768 and 1 becomes 65535.
    const auto strength = [](float s) { return static_cast<Uint16>(std::lround(s * 65535.0f)); };
    // Longer requests are cut to ten seconds, or 10000 ms; 0.25 s gives 250 ms.
    const auto ms = static_cast<Uint32>(std::lround(std::min(seconds, 10.0f) * 1000.0f));
    return SDL_GameControllerRumble(controller_, strength(low), strength(high), ms) == 0;
  }

 private:
  SDL_GameController* controller_;
};

}  // namespace

void InputSystem::onControllerAdded(int deviceIndex) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::warning(std::string("Cannot open gamepad: ") + SDL_GetError());
    return;
  }
  // The device index shifts as controllers come and go, so the instance id identifies the pad from
  // here on.
  const int instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (findPad(instanceId)) {
    // SDL counts the opens of a controller, so this undoes only the second one and the existing
    // pad keeps working.
    SDL_GameControllerClose(controller);  // announced twice (at start-up and on hot-plug)
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  InputDevice& device = connectGamepad(instanceId, name ? name : "Gamepad");
  // connectGamepad() registers the pad with a null controller, so the handle is filled in
  // afterwards for closeController() to find later.
  findPad(instanceId)->controller = controller;
  if (SDL_GameControllerHasRumble(controller)) device.setRumbleMotor(std::make_unique<SdlRumble>(controller));
  Log::info(std::string("Gamepad connected: ") + (name ? name : "Gamepad"));
}

void InputSystem::closeController(void* controller) {
  if (controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

void InputSystem::closeControllers() {
  for (Pad& pad : pads_) {
    // The motor holds the controller's pointer, so it goes before the controller closes; clearing
    // the pad's pointer prevents a second close.
    pad.device->setRumbleMotor(nullptr);
    closeController(pad.controller);
    pad.controller = nullptr;
  }
  // The subsystem is shut down only when pollInput() started it, and after the controllers of the
  // pads are closed.
  if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  ownsControllerSubsystem_ = false;
}

void InputSystem::pollInput() {
  if (controllerInitTried_ || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Set before the attempt, so a failure is logged once and not retried every frame.
  controllerInitTried_ = true;
  // Someone else started the subsystem, so ownsControllerSubsystem_ stays false and
  // closeControllers() leaves it running.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    ownsControllerSubsystem_ = true;
  } else {
    Log::warning(std::string("Gamepads are not available: ") + SDL_GetError());
  }
}

}  // namespace engine
