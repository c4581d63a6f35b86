// The Bike map as its consumers see it, driven through the device layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/player_input_actions.h"
#include "platform/core/errors.h"
#include "platform/input/input_system.h"

using engine::InputActionContext;
using engine::Vec2;

namespace {

// Gives each test its own input system and a wrapper whose actions start disabled. The members are
// public because the step table reaches them through a BikeActionsTest reference from inside a
// derived test class, where protected access would not compile.
class BikeActionsTest : public ::testing::Test {
 public:
  engine::InputSystem input;
  // Built from input, so it has to be declared after it: members are constructed in this order and
  // destroyed in reverse.
  PlayerInputActions actions{input};

  void key(const char* control, float value) { input.keyboard().setValue(control, value); }
  // pad and stick write by control path, which needs no connected gamepad here, whereas key sets
  // the keyboard device itself.
  void pad(const char* control, float value) { input.setControl(std::string("<Gamepad>/") + control, value); }
  void stick(Vec2 value) { input.setControl("<Gamepad>/leftStick", value); }
  float accelerate() { return actions.Bike().Accelerate().readValue<float>(); }
  float brake() { return actions.Bike().Brake().readValue<float>(); }
  Vec2 move() { return actions.Bike().Move().readValue<Vec2>(); }
};

// Writes down every report it receives, as "Action Phase value".
class Recorder : public PlayerInputActions::IBikeActions {
 public:
  std::vector<std::string> lines;
  void OnAccelerate(const InputActionContext& c) override { record("Accelerate", c); }
  void OnMove(const InputActionContext& c) override { record("Move", c); }
  void OnBrake(const InputActionContext& c) override { record("Brake", c); }

 private:
  void record(const char* action, const InputActionContext& c) {
    // Read as a Vec2 for all three actions, so a button's value lands in x with y at zero: a full
    // press is written as 1,0. %g drops trailing zeros, which keeps the expected lines short.
    const Vec2 v = c.readValue<Vec2>();
    char value[64];
    std::snprintf(value, sizeof value, "%g,%g", v.x, v.y);
    lines.push_back(std::string(action) + " " + engine::inputActionPhaseName(c.phase) + " " + value);
  }
};

// The rows build on one another: controls stay as earlier rows left them, so a row cannot be moved
// or dropped alone. The values are polled after each row; no callbacks are involved.
TEST_F(BikeActionsTest, EachActionTakesItsMostActuatedBinding) {
  actions.Enable();
  struct Step {
    const char* what;
    std::function<void(BikeActionsTest&)> act;
    Vec2 move;
    float accelerate;
    float brake;
  };
  // A and D together cancel to 0. The slight stick push has a length of about 0.36, less than D's
  // 1, so D wins until it is released, and the stick then comes through unchanged. In the same way
  // a held Shift at 1 hides the east button at 0.5, and letting Shift go brings the 0.5 out.
  const Step steps[] = {
      {"A", [](auto& t) { t.key("a", 1); }, {-1, 0}, 0, 0},
      {"A and D", [](auto& t) { t.key("d", 1); }, {0, 0}, 0, 0},
      {"A released, D held", [](auto& t) { t.key("a", 0); }, {1, 0}, 0, 0},
      {"stick moved slightly while D is held",
       [](auto& t) {
         t.stick({0.2f, 0.3f});
       },
       {1, 0},
       0,
       0},
      {"D released, stick held", [](auto& t) { t.key("d", 0); }, {0.2f, 0.3f}, 0, 0},
      {"stick back to rest",
       [](auto& t) {
         t.stick({0, 0});
       },
       {0, 0},
       0,
       0},
      {"right Shift", [](auto& t) { t.key("rightShift", 1); }, {0, 0}, 1, 0},
      {"east button half pressed, Shift held", [](auto& t) { t.pad("buttonEast", 0.5f); }, {0, 0}, 1, 0},
      {"Shift released: the half press remains", [](auto& t) { t.key("rightShift", 0); }, {0, 0}, 0.5f, 0},
      {"left Ctrl", [](auto& t) { t.key("leftCtrl", 1); }, {0, 0}, 0.5f, 1},
      {"south button half pressed, Ctrl released",
       [](auto& t) {
         t.pad("buttonSouth", 0.5f);
         t.key("leftCtrl", 0);
       },
       {0, 0},
       0.5f,
       0.5f},
  };
  for (const Step& step : steps) {
    step.act(*this);
    EXPECT_EQ(move(), step.move) << step.what;
    EXPECT_EQ(accelerate(), step.accelerate) << step.what;
    EXPECT_EQ(brake(), step.brake) << step.what;
  }
  // A half press reads 0.5, which the consumers' test for exactly 1.0 does not count as pressed.
  EXPECT_NE(accelerate(), 1.0f);
}

TEST_F(BikeActionsTest, ControlsHeldBeforeEnablingAreReadAtOnce) {
  Recorder recorder;
  // Registered before Enable so that the reports enabling makes for controls already held are
  // caught.
  actions.Bike().SetCallbacks(&recorder);
  key("leftShift", 1);
  key("a", 1);
  key("rightCtrl", 1);
  EXPECT_TRUE(recorder.lines.empty());
  actions.Enable();
  EXPECT_EQ(accelerate(), 1.0f);
  EXPECT_EQ(move(), Vec2(-1, 0));
  EXPECT_EQ(brake(), 1.0f);
  const std::vector<std::string> expected{"Accelerate Started 1,0", "Accelerate Performed 1,0", "Move Started -1,0",
                                          "Move Performed -1,0",    "Brake Started 1,0",        "Brake Performed 1,0"};
  EXPECT_EQ(recorder.lines, expected);
}

TEST_F(BikeActionsTest, DisabledActionsReadZeroWhateverIsHeld) {
  key("shift", 1);
  key("d", 1);
  key("ctrl", 1);
  stick({0.5f, 0.5f});
  auto expectZero = [&](const char* when) {
    EXPECT_EQ(accelerate(), 0.0f) << when;
    EXPECT_EQ(brake(), 0.0f) << when;
    EXPECT_EQ(move(), Vec2(0, 0)) << when;
    EXPECT_FALSE(actions.asset().enabled()) << when;
  };
  expectZero("before enabling");

  Recorder recorder;
  actions.Bike().SetCallbacks(&recorder);
  actions.Enable();
  EXPECT_TRUE(actions.asset().enabled());
  // Enabling with controls held has just reported Started and Performed; dropping those leaves the
  // cancellations that Disable makes.
  recorder.lines.clear();
  actions.Disable();
  expectZero("after disabling");
  EXPECT_EQ(recorder.lines,
            (std::vector<std::string>{"Accelerate Canceled 0,0", "Move Canceled 0,0", "Brake Canceled 0,0"}));
  // Released first, because the key is still down and a second press alone would change nothing.
  // Neither write may add a report: the count stays at the three cancellations.
  key("shift", 0);
  key("shift", 1);
  expectZero("after pressing again while disabled");
  EXPECT_EQ(recorder.lines.size(), 3u);
}

// Pressing D against a held A brings Move to -1 + 1 = 0, which counts as letting go, so it is
// canceled with both keys down. Releasing D starts it afresh. Four key changes thus give six
// reports.
TEST_F(BikeActionsTest, PhasesFollowTheValue) {
  Recorder recorder;
  actions.Bike().SetCallbacks(&recorder);
  actions.Bike().Enable();
  key("a", 1);
  key("d", 1);
  key("d", 0);
  key("a", 0);
  const std::vector<std::string> expected{"Move Started -1,0", "Move Performed -1,0", "Move Canceled 0,0",
                                          "Move Started -1,0", "Move Performed -1,0", "Move Canceled 0,0"};
  EXPECT_EQ(recorder.lines, expected);
  EXPECT_EQ(actions.Bike().Move().phase(), engine::InputActionPhase::Waiting);
}

TEST_F(BikeActionsTest, SetCallbacksKeepsOneReceiver) {
  Recorder first;
  Recorder second;
  const auto bike = actions.Bike();
  bike.SetCallbacks(&first);
  // Registering the same receiver again must not subscribe it twice, or the press and release
  // below would give six lines instead of three.
  bike.SetCallbacks(&first);
  for (engine::InputAction* action : actions) {
    for (const engine::ActionNotification* list : {&action->started, &action->performed, &action->canceled}) {
      EXPECT_EQ(list->count(), 1) << action->name();
    }
  }
  actions.Enable();
  key("shift", 1);
  key("shift", 0);
  EXPECT_EQ(first.lines, (std::vector<std::string>{"Accelerate Started 1,0", "Accelerate Performed 1,0",
                                                   "Accelerate Canceled 0,0"}));

  // Replaces the receiver while the actions are enabled: first keeps its three lines from
  // Accelerate and hears nothing of Brake.
  bike.SetCallbacks(&second);
  key("ctrl", 1);
  EXPECT_EQ(first.lines.size(), 3u);
  EXPECT_EQ(second.lines, (std::vector<std::string>{"Brake Started 1,0", "Brake Performed 1,0"}));

  // A null receiver unsubscribes the current one. Ctrl is still held here, so its release would
  // otherwise add a Canceled line to second.
  bike.SetCallbacks(nullptr);
  key("ctrl", 0);
  key("a", 1);
  EXPECT_EQ(second.lines.size(), 2u);
  for (engine::InputAction* action : actions) EXPECT_EQ(action->performed.count(), 0) << action->name();
}

TEST_F(BikeActionsTest, DesktopSchemeIsLookedUpOnceAndKept) {
  EXPECT_EQ(actions.desktopSchemeIndex(), -1);
  const engine::InputControlScheme scheme = actions.DesktopScheme();
  EXPECT_EQ(actions.desktopSchemeIndex(), 0);
  EXPECT_EQ(scheme.name, "Desktop");
  EXPECT_EQ(scheme.bindingGroup, "Desktop");
  ASSERT_EQ(scheme.deviceRequirements.size(), 1u);
  EXPECT_EQ(scheme.deviceRequirements[0].controlPath, "<Keyboard>");
  EXPECT_FALSE(scheme.deviceRequirements[0].isOptional);
  EXPECT_FALSE(scheme.deviceRequirements[0].isOR);
  EXPECT_EQ(actions.DesktopScheme().name, "Desktop");
  EXPECT_EQ(actions.desktopSchemeIndex(), 0);
}

TEST_F(BikeActionsTest, TheDesktopGroupAsMaskLeavesNoBinding) {
  actions.Enable();
  key("shift", 1);
  key("a", 1);
  // Neither held key's binding matches the Desktop group, so the mask silences both. A mask takes
  // effect at once, and lifting it brings back the held values without a new press.
  engine::InputBinding desktop;
  desktop.groups = actions.DesktopScheme().bindingGroup;
  actions.bindingMask(desktop);
  EXPECT_EQ(accelerate(), 0.0f);
  EXPECT_EQ(move(), Vec2(0, 0));
  actions.bindingMask(std::nullopt);
  EXPECT_EQ(accelerate(), 1.0f);
  EXPECT_EQ(move(), Vec2(-1, 0));

  // With just a path set, the mask lets the Shift binding through: Accelerate still reads 1 and
  // the held A does not count.
  engine::InputBinding onlyShift;
  onlyShift.path = "<Keyboard>/shift";
  actions.bindingMask(onlyShift);
  EXPECT_EQ(accelerate(), 1.0f);
  EXPECT_EQ(move(), Vec2(0, 0));
}

TEST_F(BikeActionsTest, RestrictingDevicesAndPluggingGamepads) {
  actions.Enable();
  Recorder recorder;
  actions.Bike().SetCallbacks(&recorder);
  engine::InputDevice& padDevice = input.connectGamepad(11, "Pad");
  padDevice.setValue("leftStick", Vec2(-0.5f, 0.0f));
  EXPECT_EQ(move(), Vec2(-0.5f, 0.0f));

  // The stick stays pushed throughout. Leaving the gamepad out of the list makes Move drop to
  // zero, and lifting the restriction brings back -0.5 without another stick write.
  actions.devices(std::vector<engine::Ref<engine::InputDevice>>{engine::Ref<engine::InputDevice>(input.keyboard())});
  EXPECT_EQ(move(), Vec2(0, 0));
  key("d", 1);
  EXPECT_EQ(move(), Vec2(1, 0));
  key("d", 0);
  actions.devices(std::nullopt);
  EXPECT_EQ(move(), Vec2(-0.5f, 0.0f));

  // Unplugged while pushed: the action lets go as if the stick were released.
  recorder.lines.clear();
  input.disconnectGamepad(11);
  EXPECT_EQ(move(), Vec2(0, 0));
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"Move Canceled 0,0"}));
}

TEST_F(BikeActionsTest, EveryWrapperHasItsOwnActions) {
  PlayerInputActions other(input);
  actions.Enable();
  key("shift", 1);
  EXPECT_EQ(accelerate(), 1.0f);
  EXPECT_EQ(other.Bike().Accelerate().readValue<float>(), 0.0f);
  EXPECT_FALSE(other.asset().enabled());
  // Shift was already down when this wrapper is enabled, and it still reads 1 after the first one
  // is disabled: the two share the input system but not their enabled state.
  other.Enable();
  actions.Disable();
  EXPECT_EQ(other.Bike().Accelerate().readValue<float>(), 1.0f);
  // Both wrappers have an Accelerate, so this holds only if actions are compared by identity and
  // not by name.
  EXPECT_FALSE(other.Contains(actions.Bike().Accelerate()));
}

TEST_F(BikeActionsTest, LookupsOfTheWrapper) {
  std::vector<std::string> names;
  for (engine::InputAction* action : actions) names.push_back(action->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Accelerate", "Move", "Brake"}));
  EXPECT_EQ(actions.FindAction("Bike/Move"), &actions.Bike().Move());
  EXPECT_EQ(actions.FindAction("Brake"), &actions.Bike().Brake());
  EXPECT_EQ(actions.FindAction("Jump"), nullptr);
  EXPECT_THROW(actions.FindAction("Jump", true), engine::EngineError);
  EXPECT_TRUE(actions.Contains(actions.Bike().Move()));
  EXPECT_EQ(&static_cast<engine::InputActionMap&>(actions.Bike()), &actions.Bike().Get());

  std::vector<std::string> paths;
  for (const engine::InputBinding& binding : actions.bindings()) paths.push_back(binding.path);
  // The composite takes an entry of its own and its parts follow it, which is what puts
  // buttonSouth at index 7 in the lookup below.
  EXPECT_EQ(paths, (std::vector<std::string>{"<Keyboard>/shift", "<Gamepad>/buttonEast", "<Gamepad>/leftStick",
                                             "2DVector(mode=2)", "<Keyboard>/a", "<Keyboard>/d", "<Keyboard>/ctrl",
                                             "<Gamepad>/buttonSouth"}));
  engine::InputBinding mask;
  mask.path = "<Gamepad>/buttonSouth";
  engine::InputAction* found = nullptr;
  EXPECT_EQ(actions.FindBinding(mask, found), 7);
  EXPECT_EQ(found, &actions.Bike().Brake());
  mask.path = "<Keyboard>/space";
  EXPECT_EQ(actions.FindBinding(mask, found), -1);
  // found still pointed at Brake from the lookup before; a miss has to clear it.
  EXPECT_EQ(found, nullptr);
}

TEST_F(BikeActionsTest, DisposedActionsReportAMissingReference) {
  // Taken before Dispose to test a handle that outlives the actions: using it must throw rather
  // than reach what is gone.
  const auto bike = actions.Bike();
  actions.Dispose();
  EXPECT_THROW(bike.Accelerate(), engine::MissingReferenceError);
  EXPECT_THROW(bike.Enable(), engine::MissingReferenceError);
  EXPECT_THROW(actions.Enable(), engine::MissingReferenceError);
  key("shift", 1);  // the input system no longer knows the asset
}

// A receiver that throws away the wrapper from inside a report must not bring the game down.
TEST_F(BikeActionsTest, AHandlerMayDisposeTheWrapper) {
  struct Disposer : PlayerInputActions::IBikeActions {
    PlayerInputActions* wrapper = nullptr;
    int calls = 0;
    void OnAccelerate(const InputActionContext&) override {
      ++calls;
      wrapper->Dispose();
    }
    void OnMove(const InputActionContext&) override {}
    void OnBrake(const InputActionContext&) override {}
  } disposer;
  disposer.wrapper = &actions;
  actions.Bike().SetCallbacks(&disposer);
  actions.Enable();
  key("shift", 1);
  // Started makes the first call and disposes the wrapper; the Performed report that normally
  // follows must not arrive, or this would be 2.
  EXPECT_EQ(disposer.calls, 1);
  key("shift", 0);
  EXPECT_EQ(disposer.calls, 1);
}

}  // namespace
