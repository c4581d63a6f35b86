// The devices of one scene and the action assets that read them. A scene service (InputSystem::ensure())
// that listens to the window system's events; without a window (headless runs, tests) the devices
// are written through setControl() and the devices' own setValue().
//
// Every change of a control reaches the enabled actions bound to it at once, so an action reads
// the new value in the same frame, whoever wrote it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/input/binding_override.h"
#include "platform/input/control_path.h"
#include "platform/input/device_layout.h"
#include "platform/input/input_device.h"
#include "platform/math/types.h"

union SDL_Event;

namespace engine {

class InputAction;
class InputActionAsset;
struct InputBinding;
class Scene;
class WindowEvents;

class InputSystem final : public FrameSystem {
 public:
  // The scene's input system: `of` finds it or throws EngineError, `ensure` makes it on first use (listening to the
  // scene's window events).
  static InputSystem& of(const Scene& scene);
  static InputSystem& ensure(Scene& scene);
  // A system with one real keyboard and no gamepad.
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // --- Devices ---
  const std::vector<std::unique_ptr<InputDevice>>& devices() const { return devices_; }
  // The real keyboard.
  InputDevice& keyboard() { return *keyboard_; }
  // Adds a real device; enabled actions start reading it at once.
  InputDevice& addDevice(const DeviceLayout& layout, std::string name);
  // Removes and destroys `device`; actions that read a held control of it report it released.
  void removeDevice(InputDevice& device);
  // The emulated device of `layout`, shared by every on-screen control and script that writes that
  // kind of device; made on first use.
  InputDevice& emulatedDevice(const DeviceLayout& layout);

  // --- By path (scripts, on-screen controls, tests) ---
  // Writes `value` into the control at `path` ("<Keyboard>/shift", "<Gamepad>/leftStick") of the
  // emulated device of that layout. Throws EngineError when the path names no control or the
  // value is of the wrong kind (a float for a button or axis, a 2D vector for a stick).
  void setControl(std::string_view path, float value);
  void setControl(std::string_view path, Vec2 value);
  // The value of that emulated control, as a stick reads it ((value, 0) for a button); throws
  // EngineError for a path that names no control.
  Vec2 readControl(std::string_view path);

  // --- Rumble ---
  // Rumbles every real device that can (strengths 0 to 1, for `seconds`); how many did.
  int rumble(float low, float high, float seconds);

  // --- Waiting for a control (rebinding screens) ---
  // Calls `onPressed` once, for the next control of any device that is pressed: a key or button
  // going down, a trigger or stick pushed past half. Replaces a capture already waiting.
  using CaptureHandler = std::function<void(const InputControl& control)>;
  void captureNextControl(CaptureHandler onPressed);
  void cancelCapture() { capture_ = nullptr; }
  bool capturing() const { return static_cast<bool>(capture_); }

  // --- Window-system events ---
  // Keyboard keys (by physical position), focus loss, and game-controller hot-plug, axes and buttons.
  void handleEvent(const SDL_Event& event);
  // A gamepad known to the window system by `instanceId` (an SDL joystick instance id).
  InputDevice& connectGamepad(int instanceId, std::string name);
  void disconnectGamepad(int instanceId);
  InputDevice* gamepad(int instanceId) const;

  // Radial dead zone of real gamepad sticks, as fractions of full deflection. Values written by
  // path or by on-screen controls pass unchanged.
  static constexpr float kDefaultStickDeadZoneMin = 0.125f;
  float stickDeadZoneMin = kDefaultStickDeadZoneMin;
  float stickDeadZoneMax = 0.925f;
  // Scale of real gamepad sticks after the dead zone (1 = as the stick reads); the result never
  // exceeds full deflection.
  float stickSensitivity = 1.0f;

  // --- Binding overrides ---
  // Replaces the overrides that every action asset of this system applies to real devices; the
  // enabled actions read the new controls at once, and assets built later start with them.
  // Throws EngineError, changing nothing, when an override path does not name a control or names
  // one on another kind of device than the binding it replaces.
  void setBindingOverrides(std::vector<BindingOverride> overrides);
  const std::vector<BindingOverride>& bindingOverrides() const { return overrides_; }
  // The control real devices read for `binding` of `action`; null when it is not overridden.
  const ControlPath* overrideFor(const InputAction& action, const InputBinding& binding) const;

  // Opens the game-controller layer once a window exists (its devices then arrive as events).
  void pollInput() override;

  // Listens to the scene's window events until this system is destroyed (InputSystem::ensure() calls it).
  void listenTo(WindowEvents& events);

 private:
  friend class InputDevice;
  friend class InputActionAsset;

  struct Pad {
    int instanceId;
    void* controller;  // the SDL game controller, when this system opened it
    InputDevice* device;
    Vec2 rawLeft{0.0f};  // stick deflections before the dead zone (y up)
    Vec2 rawRight{0.0f};
  };

  InputControl& emulatedControl(std::string_view path);
  void controlChanged(const InputControl& control);
  void devicesChanged();
  void attach(InputActionAsset& asset);
  void detach(InputActionAsset& asset);
  void onControllerAxis(Pad& pad, int axis, int value);
  void onControllerButton(Pad& pad, int button, bool down);
  void onControllerAdded(int deviceIndex);
  Pad* findPad(int instanceId);
  static void closeController(void* controller);
  void closeControllers();
  void endDispatch();

  std::vector<std::unique_ptr<InputDevice>> devices_;
  InputDevice* keyboard_ = nullptr;
  InputDevice* emulatedKeyboard_ = nullptr;
  InputDevice* emulatedGamepad_ = nullptr;
  std::vector<Pad> pads_;
  CaptureHandler capture_;
  std::vector<BindingOverride> overrides_;
  std::vector<ControlPath> overridePaths_;             // overrides_[i].overridePath, parsed
  std::vector<InputActionAsset*> assets_;              // null entries were detached while dispatching
  std::vector<std::unique_ptr<InputDevice>> retired_;  // removed while dispatching; freed after
  int dispatching_ = 0;
  int nextDeviceId_ = 1;
  bool controllerInitTried_ = false;
  bool ownsControllerSubsystem_ = false;
  WindowEvents* windowEvents_ = nullptr;
  int windowListener_ = 0;
};

}  // namespace engine
