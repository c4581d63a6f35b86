// The device layer without a window: SDL events built by hand, controls written by path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/input/dead_zone.h"
#include "platform/input/input_system.h"
#include "platform/input/rumble_motor.h"

using engine::InputSystem;
using engine::Vec2;

namespace {

// Only the type and the scancode are filled in, no key symbol, so the key tests rest on the
// physical key position.
SDL_Event keyEvent(SDL_Scancode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = key;
  return event;
}

// The pad argument is the id given to connectGamepad; an event with another id must reach no
// device. The value is narrowed to Sint16, so callers stay within -32768 to 32767.
SDL_Event axisEvent(int pad, SDL_GameControllerAxis axis, int value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = pad;
  event.caxis.axis = static_cast<Uint8>(axis);
  event.caxis.value = static_cast<Sint16>(value);
  return event;
}

// Reads the real keyboard device, not the emulated one that setControl writes. The lookup result
// is dereferenced unchecked, so the name must be a control of the keyboard layout.
float keyboardValue(InputSystem& input, const char* control) {
  return input.keyboard().findControl(control)->readFloat();
}

}  // namespace

// The combined controls "shift" and "ctrl" stay at 1 while either of their two keys is down.
TEST(InputDevices, EitherShiftAndCtrlFollowBothKeys) {
  InputSystem input;
  struct Step {
    SDL_Scancode key;
    bool down;
    float shift;
    float ctrl;
  };
  // The steps share one InputSystem, so each row builds on the keys still held from the rows
  // before, and their order matters. In the third row left Shift is lifted while right Shift is
  // still down, so "shift" must stay 1; it drops to 0 only in the fourth.
  const Step steps[] = {
      {SDL_SCANCODE_LSHIFT, true, 1, 0},  {SDL_SCANCODE_RSHIFT, true, 1, 0}, {SDL_SCANCODE_LSHIFT, false, 1, 0},
      {SDL_SCANCODE_RSHIFT, false, 0, 0}, {SDL_SCANCODE_RCTRL, true, 0, 1},  {SDL_SCANCODE_RCTRL, false, 0, 0},
  };
  for (const Step& step : steps) {
    input.handleEvent(keyEvent(step.key, step.down));
    EXPECT_EQ(keyboardValue(input, "shift"), step.shift)
        << SDL_GetScancodeName(step.key) << (step.down ? " down" : " up");
    EXPECT_EQ(keyboardValue(input, "ctrl"), step.ctrl)
        << SDL_GetScancodeName(step.key) << (step.down ? " down" : " up");
  }
}

// No key-up events are sent here. The focus-lost event alone has to zero a plain key and a
// combined one, otherwise a key lifted while another window has the focus would stay held.
TEST(InputDevices, LosingTheWindowFocusReleasesHeldKeys) {
  InputSystem input;
  input.handleEvent(keyEvent(SDL_SCANCODE_D, true));
  input.handleEvent(keyEvent(SDL_SCANCODE_LSHIFT, true));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.handleEvent(focus);
  EXPECT_EQ(keyboardValue(input, "d"), 0.0f);
  EXPECT_EQ(keyboardValue(input, "shift"), 0.0f);
}

// The length of the stick vector is rescaled, not each axis: (length - inner) / (outer - inner),
// held to 0..1, with the direction kept. With 0.125 and 0.925, a length of 0.525 gives 0.4 / 0.8 =
// 0.5, while (0.08, 0.08) has length 0.113 and gives zero.
TEST(InputDevices, RadialDeadZone) {
  struct Case {
    Vec2 raw;
    Vec2 expected;
  };
  const Case cases[] = {
      {{0.1f, 0.0f}, {0.0f, 0.0f}},                // inside the dead zone
      {{0.08f, 0.08f}, {0.0f, 0.0f}},              // inside by length, although each axis is small
      {{0.525f, 0.0f}, {0.5f, 0.0f}},              // halfway between inner and outer
      {{0.0f, -0.925f}, {0.0f, -1.0f}},            // at the outer edge
      {{0.8f, 0.8f}, {0.70710677f, 0.70710677f}},  // beyond the outer edge: length 1, direction kept
  };
  for (const Case& c : cases) {
    const Vec2 out = engine::applyRadialDeadZone(c.raw, 0.125f, 0.925f);
    EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
    EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
  }
}

TEST(InputDevices, GamepadStickTakesTheDeadZoneAndPointsUp) {
  InputSystem input;
  engine::InputDevice& pad = input.connectGamepad(7, "Test pad");
  input.handleEvent(axisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 3000));  // about 0.09: inside the dead zone
  EXPECT_EQ(pad.findControl("leftStick")->readVector2(), Vec2(0.0f));
  // One event carries one axis and the stick combines both, so X is put back to zero before Y is
  // tested alone.
  input.handleEvent(axisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 0));
  // SDL counts down as positive, so the vertical axis has its sign flipped on the way in: full
  // negative must read +1.
  input.handleEvent(axisEvent(7, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL: pushed fully up
  const Vec2 stick = pad.findControl("leftStick")->readVector2();
  EXPECT_FLOAT_EQ(stick.x, 0.0f);
  EXPECT_FLOAT_EQ(stick.y, 1.0f);

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.which = 7;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  input.handleEvent(button);
  EXPECT_EQ(pad.findControl("buttonEast")->readFloat(), 1.0f);
  // Events of a pad that is not connected change nothing.
  input.handleEvent(axisEvent(8, SDL_CONTROLLER_AXIS_LEFTX, 32767));
  EXPECT_FLOAT_EQ(pad.findControl("leftStick")->readVector2().x, 0.0f);
}

// The player's dead zone and sensitivity shape a real stick; emulated sticks pass unchanged.
TEST(InputDevices, StickDeadZoneAndSensitivityApplyToRealSticksOnly) {
  InputSystem input;
  engine::InputDevice& pad = input.connectGamepad(7, "Test pad");
  input.stickDeadZoneMin = 0.3f;
  // 8192 / 32767 is 0.25, which the raised inner edge of 0.3 swallows.
  input.handleEvent(axisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 8192));  // 0.25: now inside the dead zone
  EXPECT_EQ(pad.findControl("leftStick")->readVector2(), Vec2(0.0f));
  input.stickDeadZoneMin = 0.125f;
  input.stickSensitivity = 2.0f;
  // (0.325 - 0.125) / 0.8 is 0.25, and the sensitivity of 2 doubles it to 0.5, so the sensitivity
  // multiplies the value after the dead zone.
  input.handleEvent(axisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 10650));  // about 0.325: a quarter of the travel
  EXPECT_NEAR(pad.findControl("leftStick")->readVector2().x, 0.5f, 1e-3f);
  // 26000 is about 0.793, rescaled to 0.836 and doubled to 1.67, which is then cut to 1.
  input.handleEvent(axisEvent(7, SDL_CONTROLLER_AXIS_LEFTX, 26000));  // past half: held at full deflection
  EXPECT_FLOAT_EQ(pad.findControl("leftStick")->readVector2().x, 1.0f);
  // With the sensitivity still at 2, a processed stick would read about 0.19 here instead of 0.2.
  input.setControl("<Gamepad>/leftStick", Vec2(0.2f, 0.0f));
  EXPECT_EQ(input.emulatedDevice(engine::gamepadLayout()).findControl("leftStick")->readVector2(), Vec2(0.2f, 0.0f));
}

// Rumble reaches the real devices that have motors, with strengths clamped; emulated devices and
// devices without motors are skipped.
TEST(InputDevices, RumbleReachesRealDevicesWithMotorsOnly) {
  // Records the strengths of each call and ignores the duration. Returning true makes the device
  // count in the result of InputSystem::rumble.
  struct Motor final : engine::RumbleMotor {
    std::vector<Vec2>* calls;
    explicit Motor(std::vector<Vec2>& c) : calls(&c) {}
    bool rumble(float low, float high, float) override {
      calls->emplace_back(low, high);
      return true;
    }
  };
  // Declared before the input system so that it outlives the motors, which hold a pointer to it.
  std::vector<Vec2> calls;
  InputSystem input;
  EXPECT_EQ(input.rumble(1.0f, 1.0f, 0.2f), 0) << "a keyboard has no motors";
  input.connectGamepad(1, "Plain pad");
  input.connectGamepad(2, "Rumble pad").setRumbleMotor(std::make_unique<Motor>(calls));
  input.emulatedDevice(engine::gamepadLayout()).setRumbleMotor(std::make_unique<Motor>(calls));
  // Of the three pads only the second counts: the first has no motor and the third is emulated.
  // The strengths 2 and -1 arrive as 1 and 0.
  EXPECT_EQ(input.rumble(2.0f, -1.0f, 0.2f), 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], Vec2(1.0f, 0.0f));
  EXPECT_EQ(input.rumble(1.0f, 1.0f, 0.0f), 0) << "no time, no rumble";
  input.disconnectGamepad(2);
  EXPECT_EQ(input.rumble(1.0f, 1.0f, 0.2f), 0);
}

TEST(InputDevices, UnpluggingAGamepadRemovesItsDevice) {
  InputSystem input;
  input.connectGamepad(3, "Pad");
  ASSERT_NE(input.gamepad(3), nullptr);
  // A Ref turns false once its device is destroyed, so it can be tested after the unplugging, when
  // a raw pointer would dangle.
  engine::Ref<engine::InputDevice> device(input.gamepad(3));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  input.handleEvent(removed);
  EXPECT_EQ(input.gamepad(3), nullptr);
  EXPECT_FALSE(device);
  EXPECT_EQ(input.devices().size(), 1u);  // the keyboard stays
}

TEST(InputDevices, ScriptsWriteOneSharedEmulatedDevicePerLayout) {
  InputSystem input;
  input.setControl("<Gamepad>/buttonEast", 1.0f);
  input.setControl("<Gamepad>/leftStick", Vec2(0.6f, 0.8f));
  input.setControl("<Keyboard>/shift", 1.0f);
  // Asking for the layout's emulated device returns the one the writes by path went to, so both
  // gamepad writes are found on it.
  engine::InputDevice& pad = input.emulatedDevice(engine::gamepadLayout());
  EXPECT_TRUE(pad.emulated());
  EXPECT_EQ(pad.findControl("buttonEast")->readFloat(), 1.0f);
  // Written values pass unchanged: no dead zone on emulated sticks.
  EXPECT_EQ(pad.findControl("leftStick")->readVector2(), Vec2(0.6f, 0.8f));
  EXPECT_EQ(input.emulatedDevice(engine::keyboardLayout()).findControl("shift")->readFloat(), 1.0f);
  EXPECT_EQ(keyboardValue(input, "shift"), 0.0f);  // the real keyboard is untouched
  // The real keyboard plus one emulated device for each of the two layouts written; the second
  // gamepad write added none.
  EXPECT_EQ(input.devices().size(), 3u);
}

TEST(InputDevices, BadWritesByPathAreRefusedWithTheReason) {
  InputSystem input;
  // The vector flag picks the setControl overload, so a row can send the wrong kind of value to an
  // otherwise valid control. The fragment is a part of the error text that must appear.
  struct Case {
    const char* path;
    bool vector;
    float value;
    const char* fragment;
  };
  const Case cases[] = {
      {"Keyboard/shift", false, 1, "starts with '<Layout>'"},
      {"<Mouse>/left", false, 1, "unknown device layout 'Mouse'"},
      {"<Gamepad>/lefStick", true, 1, "unknown control 'lefStick'"},
      {"<Gamepad>", false, 1, "names a device"},
      {"<Gamepad>/leftStick", false, 1, "takes a 2D vector"},
      {"<Keyboard>/a", true, 1, "takes one number"},
      {"<Keyboard>/a", false, std::numeric_limits<float>::quiet_NaN(), "not a finite number"},
  };
  for (const Case& c : cases) {
    try {
      if (c.vector) {
        input.setControl(c.path, Vec2(c.value, 0.0f));
      } else {
        input.setControl(c.path, c.value);
      }
      // Reached only when setControl did not throw; without it an accepted bad write would pass
      // unnoticed.
      ADD_FAILURE() << c.path << " was accepted";
    } catch (const engine::EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << c.path << ": " << error.what();
    }
  }
}

// A second ensure returns the same instance, which is also listed among the scene's systems. The
// key goes through WindowEvents and not handleEvent, which shows that ensure also subscribed the
// input system to the window's events.
TEST(InputDevices, TheSceneServiceHearsTheWindowEvents) {
  engine::Scene scene;
  InputSystem& input = engine::InputSystem::ensure(scene);
  EXPECT_EQ(&engine::InputSystem::ensure(scene), &input);
  EXPECT_NE(std::find(scene.systems().begin(), scene.systems().end(), &input), scene.systems().end());
  engine::WindowEvents::ensure(scene).dispatch(keyEvent(SDL_SCANCODE_A, true));
  EXPECT_EQ(keyboardValue(input, "a"), 1.0f);
}
