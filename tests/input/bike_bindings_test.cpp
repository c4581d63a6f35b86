// The player's Bike bindings: rebinding with a swap on conflict, reset, the preference store round
// trip and its refusals, and the input system's overrides reaching every PlayerInputActions while
// emulated devices (touch controls, scripts) keep the document's bindings.
#include <gtest/gtest.h>

#include "input/bike_bindings.h"
#include "input/control_preferences.h"
#include "input/player_input_actions.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"

using engine::Vec2;

namespace {

constexpr BindingDevice K = BindingDevice::Keyboard;
constexpr BindingDevice G = BindingDevice::Gamepad;

TEST(BikeBindings, StartFromTheDocumentsBindings) {
  const BikeBindings b;
  EXPECT_EQ(b.path(K, BikeControl::Accelerate), "<Keyboard>/shift");
  EXPECT_EQ(b.path(K, BikeControl::Brake), "<Keyboard>/ctrl");
  EXPECT_EQ(b.path(K, BikeControl::SteerLeft), "<Keyboard>/a");
  EXPECT_EQ(b.path(K, BikeControl::SteerRight), "<Keyboard>/d");
  EXPECT_EQ(b.path(G, BikeControl::Accelerate), "<Gamepad>/buttonEast");
  EXPECT_EQ(b.path(G, BikeControl::Brake), "<Gamepad>/buttonSouth");
  EXPECT_EQ(b.path(G, BikeControl::SteerLeft), "<Gamepad>/leftStick");
  EXPECT_EQ(b.path(G, BikeControl::SteerRight), "<Gamepad>/leftStick");
  EXPECT_TRUE(b.isDefault());
  EXPECT_TRUE(b.overrides().empty());
}

TEST(BikeBindings, AKeyAnotherActionUsesIsSwappedNotDuplicated) {
  BikeBindings b;
  const BikeBindings::Result r = b.rebind(K, BikeControl::Brake, "<Keyboard>/a");
  EXPECT_TRUE(r.bound);
  ASSERT_TRUE(r.swappedWith.has_value());
  EXPECT_EQ(*r.swappedWith, BikeControl::SteerLeft);
  EXPECT_EQ(b.path(K, BikeControl::Brake), "<Keyboard>/a");
  EXPECT_EQ(b.path(K, BikeControl::SteerLeft), "<Keyboard>/ctrl");

  // Either Shift stands for the shared key the document binds, so it swaps with Accelerate too.
  const BikeBindings::Result shift = b.rebind(K, BikeControl::SteerRight, "<Keyboard>/rightShift");
  ASSERT_TRUE(shift.swappedWith.has_value());
  EXPECT_EQ(*shift.swappedWith, BikeControl::Accelerate);
  EXPECT_EQ(b.path(K, BikeControl::SteerRight), "<Keyboard>/shift");
  EXPECT_EQ(b.path(K, BikeControl::Accelerate), "<Keyboard>/d");

  // A free key swaps nothing; a gamepad button swaps only among the gamepad's rows.
  EXPECT_FALSE(b.rebind(K, BikeControl::Accelerate, "<Keyboard>/space").swappedWith.has_value());
  const BikeBindings::Result pad = b.rebind(G, BikeControl::Accelerate, "<Gamepad>/buttonSouth");
  ASSERT_TRUE(pad.swappedWith.has_value());
  EXPECT_EQ(*pad.swappedWith, BikeControl::Brake);
  EXPECT_EQ(b.path(G, BikeControl::Brake), "<Gamepad>/buttonEast");
  EXPECT_EQ(b.path(K, BikeControl::Brake), "<Keyboard>/a");

  b.reset();
  EXPECT_TRUE(b.isDefault());
  EXPECT_EQ(b.path(K, BikeControl::Accelerate), "<Keyboard>/shift");
  EXPECT_EQ(b.path(G, BikeControl::Brake), "<Gamepad>/buttonSouth");
}

TEST(BikeBindings, RefusesWhatTheActionCannotRead) {
  struct Case {
    BindingDevice device;
    BikeControl control;
    const char* path;
  };
  const Case cases[] = {
      {K, BikeControl::Accelerate, "<Gamepad>/buttonEast"},  // another device
      {G, BikeControl::Brake, "<Keyboard>/space"},
      {K, BikeControl::Brake, "<Keyboard>/nope"},           // no such key
      {K, BikeControl::Brake, "<Keyboard>"},                // a device, not a control
      {G, BikeControl::Accelerate, "<Gamepad>/leftStick"},  // a stick for a button action
      {G, BikeControl::SteerLeft, "<Gamepad>/dpadLeft"},    // the gamepad steers with a stick
      {K, BikeControl::SteerLeft, "garbage"},
  };
  for (const Case& c : cases) {
    BikeBindings b;
    const BikeBindings::Result r = b.rebind(c.device, c.control, c.path);
    EXPECT_FALSE(r.bound) << c.path;
    EXPECT_FALSE(r.refusal.empty()) << c.path;
    EXPECT_TRUE(b.isDefault()) << c.path;
  }
  BikeBindings b;
  EXPECT_TRUE(b.rebind(G, BikeControl::SteerRight, "<Gamepad>/rightStick").bound);
  EXPECT_EQ(b.path(G, BikeControl::SteerLeft), "<Gamepad>/rightStick");
  EXPECT_TRUE(b.rebind(G, BikeControl::Accelerate, "<Gamepad>/rightTrigger").bound);
}

// A key or button the game keeps for itself would restart, pause or switch full screen at every
// press of the action: refused with what it does, and ignored when found in the store.
TEST(BikeBindings, TheGamesOwnKeysAndButtonsAreRefusedAndIgnoredWhenStored) {
  struct Case {
    BindingDevice device;
    BikeControl control;
    const char* path;
    const char* key;
    const char* reason;
  };
  const Case cases[] = {
      {K, BikeControl::Accelerate, "<Keyboard>/r", "controls.keyboard.Accelerate", "R restarts the attempt"},
      {G, BikeControl::Brake, "<Gamepad>/buttonNorth", "controls.gamepad.Brake", "North button restarts the attempt"},
      {K, BikeControl::SteerLeft, "<Keyboard>/escape", "controls.keyboard.SteerLeft", "Escape pauses the game"},
      {G, BikeControl::Accelerate, "<Gamepad>/start", "controls.gamepad.Accelerate", "Start pauses the game"},
      {G, BikeControl::Brake, "<Gamepad>/select", "controls.gamepad.Brake", "Select goes back"},
      {K, BikeControl::Brake, "<Keyboard>/f11", "controls.keyboard.Brake", "F11 switches full screen"},
      {K, BikeControl::SteerRight, "<Keyboard>/f12", "controls.keyboard.SteerRight", "F12 takes a screenshot"},
  };
  for (const Case& c : cases) {
    BikeBindings b;
    const BikeBindings::Result r = b.rebind(c.device, c.control, c.path);
    EXPECT_FALSE(r.bound) << c.path;
    EXPECT_NE(r.refusal.find(c.reason), std::string::npos) << c.path << ": " << r.refusal;
    EXPECT_TRUE(b.isDefault()) << c.path;

    engine::PreferenceStore store("");
    store.setString(c.key, c.path);
    engine::LogCapture log;
    EXPECT_TRUE(BikeBindings::readFrom(store).isDefault()) << c.path;
    EXPECT_EQ(log.count(engine::LogLevel::Warning, c.reason), 1) << c.path;
  }
}

TEST(BikeBindings, RoundTripThroughTheStoreKeepsOnlyChanges) {
  engine::PreferenceStore store("");
  BikeBindings b;
  b.rebind(K, BikeControl::Brake, "<Keyboard>/a");  // swaps with Steer Left
  b.rebind(G, BikeControl::SteerLeft, "<Gamepad>/rightStick");
  b.writeTo(store);
  EXPECT_EQ(store.getString("controls.keyboard.Brake"), "<Keyboard>/a");
  EXPECT_EQ(store.getString("controls.keyboard.SteerLeft"), "<Keyboard>/ctrl");
  EXPECT_EQ(store.getString("controls.gamepad.Steer"), "<Gamepad>/rightStick");
  EXPECT_FALSE(store.hasKey("controls.keyboard.Accelerate"));

  engine::LogCapture log;
  const BikeBindings read = BikeBindings::readFrom(store);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(read.path(K, BikeControl::Brake), "<Keyboard>/a");
  EXPECT_EQ(read.path(K, BikeControl::SteerLeft), "<Keyboard>/ctrl");
  EXPECT_EQ(read.path(G, BikeControl::SteerRight), "<Gamepad>/rightStick");

  read.writeTo(store);  // unchanged
  BikeBindings reset = read;
  reset.reset();
  reset.writeTo(store);
  EXPECT_FALSE(store.hasKey("controls.keyboard.Brake"));
  EXPECT_FALSE(store.hasKey("controls.gamepad.Steer"));
}

// Each bad stored value is ignored with one log line, and the others still apply.
TEST(BikeBindings, MalformedStoredOverridesAreIgnoredWithOneLineEach) {
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"controls.keyboard.Brake", "<Keyboard>/nope"},
      {"controls.keyboard.Brake", "<Gamepad>/buttonNorth"},
      {"controls.keyboard.Brake", ""},
      {"controls.gamepad.Accelerate", "<Gamepad>/leftStick"},
      {"controls.gamepad.Steer", "<Gamepad>/dpadLeft"},
      {"controls.keyboard.Brake", "<Keyboard>/d"},  // Steer Right keeps D: no key twice
  };
  for (const Case& c : cases) {
    engine::PreferenceStore store("");
    store.setString(c.key, c.value);
    store.setString("controls.keyboard.Accelerate", "<Keyboard>/space");
    engine::LogCapture log;
    const BikeBindings b = BikeBindings::readFrom(store);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << c.key << " = " << c.value;
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    EXPECT_EQ(b.path(K, BikeControl::Accelerate), "<Keyboard>/space") << c.value;
    EXPECT_EQ(b.path(K, BikeControl::Brake), "<Keyboard>/ctrl") << c.value;
    EXPECT_EQ(b.path(K, BikeControl::SteerRight), "<Keyboard>/d") << c.value;
    EXPECT_EQ(b.path(G, BikeControl::SteerLeft), "<Gamepad>/leftStick") << c.value;
  }
  // A value of another type: the store says so once, and nothing else is logged.
  engine::PreferenceStore store("");
  store.setInt("controls.keyboard.Brake", 7);
  engine::LogCapture log;
  EXPECT_EQ(BikeBindings::readFrom(store).path(K, BikeControl::Brake), "<Keyboard>/ctrl");
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
}

class OverridesTest : public ::testing::Test {
 protected:
  engine::InputSystem input;
  engine::InputDevice& keyboard = input.keyboard();
};

// A rebinding reaches the wrappers built before it and those built after it; the real keyboard
// answers to the new key only, while the emulated keyboard the on-screen controls write keeps
// the document's key.
TEST_F(OverridesTest, ReachEveryWrapperOnRealDevicesOnly) {
  PlayerInputActions before(input);
  before.Enable();
  BikeBindings b;
  b.rebind(K, BikeControl::Accelerate, "<Keyboard>/space");
  b.rebind(K, BikeControl::SteerLeft, "<Keyboard>/d");  // swaps with Steer Right
  b.applyTo(input);
  PlayerInputActions after(input);
  after.Enable();

  for (PlayerInputActions* actions : {&before, &after}) {
    keyboard.setValue("space", 1.0f);
    EXPECT_EQ(actions->Bike().Accelerate().readValue<float>(), 1.0f);
    keyboard.setValue("space", 0.0f);
    keyboard.setValue("leftShift", 1.0f);
    EXPECT_EQ(actions->Bike().Accelerate().readValue<float>(), 0.0f) << "the old key no longer pedals";
    keyboard.setValue("leftShift", 0.0f);
    keyboard.setValue("d", 1.0f);
    EXPECT_EQ(actions->Bike().Move().readValue<Vec2>(), Vec2(-1.0f, 0.0f));
    keyboard.setValue("d", 0.0f);

    // The on-screen pedal and steering controls write the document's controls of emulated devices.
    input.setControl("<Keyboard>/shift", 1.0f);
    EXPECT_EQ(actions->Bike().Accelerate().readValue<float>(), 1.0f);
    input.setControl("<Keyboard>/shift", 0.0f);
    input.setControl("<Keyboard>/d", 1.0f);
    EXPECT_EQ(actions->Bike().Move().readValue<Vec2>(), Vec2(1.0f, 0.0f));
    input.setControl("<Keyboard>/d", 0.0f);
    input.setControl("<Gamepad>/leftStick", Vec2(0.5f, 0.0f));
    EXPECT_EQ(actions->Bike().Move().readValue<Vec2>(), Vec2(0.5f, 0.0f));
    input.setControl("<Gamepad>/leftStick", Vec2(0.0f));
  }

  BikeBindings().applyTo(input);  // reset
  keyboard.setValue("leftShift", 1.0f);
  EXPECT_EQ(before.Bike().Accelerate().readValue<float>(), 1.0f);
  EXPECT_EQ(after.Bike().Accelerate().readValue<float>(), 1.0f);
}

TEST_F(OverridesTest, ABadOverrideChangesNothing) {
  BikeBindings b;
  b.rebind(K, BikeControl::Brake, "<Keyboard>/space");
  b.applyTo(input);
  const auto good = input.bindingOverrides();
  EXPECT_THROW(input.setBindingOverrides({{"Bike/Brake", "<Keyboard>/ctrl", "<Gamepad>/buttonSouth"}}),
               engine::EngineError);
  EXPECT_THROW(input.setBindingOverrides({{"Bike/Brake", "<Keyboard>/ctrl", "<Keyboard>/nope"}}), engine::EngineError);
  ASSERT_EQ(input.bindingOverrides().size(), good.size());
  EXPECT_EQ(input.bindingOverrides()[0].overridePath, "<Keyboard>/space");
}

TEST(ControlPreferences, StickSettingsApplyAndOutOfRangeValuesAreIgnored) {
  engine::PreferenceStore store("");
  engine::InputSystem input;
  const float defaultDeadZone = input.stickDeadZoneMin;
  store.setFloat(control_prefs::kDeadZone, 0.3f);
  store.setFloat(control_prefs::kSensitivity, 1.5f);
  control_prefs::applyStoredControls(store, input);
  EXPECT_FLOAT_EQ(input.stickDeadZoneMin, 0.3f);
  EXPECT_FLOAT_EQ(input.stickSensitivity, 1.5f);

  engine::InputSystem fresh;
  store.setFloat(control_prefs::kDeadZone, 0.9f);
  store.setFloat(control_prefs::kSensitivity, -1.0f);
  engine::LogCapture log;
  control_prefs::applyStoredControls(store, fresh);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
  EXPECT_FLOAT_EQ(fresh.stickDeadZoneMin, defaultDeadZone);
  EXPECT_FLOAT_EQ(fresh.stickSensitivity, control_prefs::kDefaultSensitivity);
}

}  // namespace
