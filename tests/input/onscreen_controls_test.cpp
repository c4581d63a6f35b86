// The touch controls through the real Bike actions: a headless canvas of 1280x720 (one canvas
// unit per pixel), a fixed stick on the left, a dynamic stick's area over the left half, and the
// accelerate and brake buttons on the right, every one driven by injected touches.
#include <gtest/gtest.h>

#include <string>

#include "input/dynamic_joystick_placement.h"
#include "input/onscreen_stick.h"
#include "input/player_input_actions.h"
#include "input/vorlo_onscreen_button.h"
#include "platform/input/input_system.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::Vec2;
using uitest::UiFixture;
using Vorlo::InputSystem::OnScreen::DynamicJoystickPlacement;
using Vorlo::InputSystem::OnScreen::OnScreenStick;
using Vorlo::InputSystem::OnScreen::VorloOnscreenButton;

const engine::Color kNormal{1.0f, 1.0f, 1.0f, 0.6f};
const engine::Color kPressed{1.0f, 0.6f, 0.2f, 1.0f};

struct TouchRig : UiFixture {
  engine::InputSystem& input = engine::InputSystem::ensure(scene);
  PlayerInputActions actions{input};
  VorloOnscreenButton* accelerate = nullptr;
  VorloOnscreenButton* brake = nullptr;
  engine::RectTransform* fixedKnob = nullptr;
  engine::RectTransform* dynamicArea = nullptr;
  engine::RectTransform* dynamicBase = nullptr;
  engine::RectTransform* dynamicKnob = nullptr;

  // The fixed stick rests at (-400, -150) from the centre; the dynamic stick's area is the left
  // half from the centre line down (so the two never overlap the buttons).
  explicit TouchRig(bool dynamic) {
    accelerate = &button("Accelerate Button", {450.0f, -150.0f}, "<Gamepad>/buttonEast");
    brake = &button("Brake Button", {250.0f, -150.0f}, "<Gamepad>/buttonSouth");
    if (dynamic) {
      engine::GameObject& area = panel("Steer Area", {-320.0f, -180.0f}, {640.0f, 360.0f});
      engine::GameObject& base = panel("Stick Base", {-150.0f, 0.0f}, {200.0f, 200.0f}, &area.transform());
      engine::GameObject& knob = panel("Stick Knob", {0.0f, 0.0f}, {90.0f, 90.0f}, &base.transform());
      auto& placement = area.addComponent<DynamicJoystickPlacement>();
      placement.m_ControlPath = "<Gamepad>/leftStick";
      placement.JoystickToMove = knob.getComponent<engine::RectTransform>();
      dynamicArea = area.getComponent<engine::RectTransform>();
      dynamicBase = base.getComponent<engine::RectTransform>();
      dynamicKnob = knob.getComponent<engine::RectTransform>();
    } else {
      engine::GameObject& base = panel("Stick Base", {-400.0f, -150.0f}, {200.0f, 200.0f});
      engine::GameObject& knob = panel("Steer Stick", {0.0f, 0.0f}, {90.0f, 90.0f}, &base.transform());
      knob.addComponent<OnScreenStick>().m_ControlPath = "<Gamepad>/leftStick";
      fixedKnob = knob.getComponent<engine::RectTransform>();
    }
    actions.Enable();
    loop.runFrame(0.02);  // starts: the sticks take their rest positions
  }

  VorloOnscreenButton& button(const std::string& name, Vec2 at, const char* path) {
    engine::GameObject& object = panel(name, at, {150.0f, 150.0f});
    panel(name + " Icon", {0.0f, 0.0f}, {60.0f, 60.0f}, &object.transform());
    auto& b = object.addComponent<VorloOnscreenButton>();
    b.m_ControlPath = path;
    b.normal = kNormal;
    b.pressed = kPressed;
    return b;
  }

  float accelerateValue() { return actions.Bike().Accelerate().readValue<float>(); }
  float brakeValue() { return actions.Bike().Brake().readValue<float>(); }
  Vec2 move() { return actions.Bike().Move().readValue<Vec2>(); }
  Vec2 knob() const { return fixedKnob ? fixedKnob->anchoredPosition() : dynamicKnob->anchoredPosition(); }
  // Where the stick is pressed: the fixed knob's rest point, or a point inside the dynamic area.
  Vec2 stickPress() const { return fixedKnob ? screen({-400.0f, -150.0f}) : screen({-350.0f, -200.0f}); }
};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

struct DragCase {
  const char* name;
  Vec2 drag;      // from the press point (pixels)
  Vec2 value;     // what Move reads
  Vec2 knobMove;  // the knob's offset from its rest point
};

const DragCase kDrags[] = {
    {"HundredRightWithRangeFifty", {100.0f, 0.0f}, {1.0f, 0.0f}, {50.0f, 0.0f}},
    {"ThirtyFortyInsideTheRange", {30.0f, 40.0f}, {0.6f, 0.8f}, {30.0f, 40.0f}},
    {"FarDownLeftShortenedToTheRange", {-300.0f, -400.0f}, {-0.6f, -0.8f}, {-30.0f, -40.0f}},
};

class StickDrag : public ::testing::TestWithParam<std::tuple<bool, DragCase>> {};

TEST_P(StickDrag, SendsTheOffsetOverTheRangeAndReleasesAnywhere) {
  const auto& [dynamic, c] = GetParam();
  TouchRig rig(dynamic);
  const Vec2 press = rig.stickPress();
  const Vec2 rest = rig.knob();
  rig.ui().injectPointerDown(0, press);
  rig.ui().injectPointerMove(0, press + c.drag);
  expectNear(rig.move(), c.value, "value while dragged");
  expectNear(rig.knob() - rest, c.knobMove, "knob while dragged");
  if (dynamic) {
    // The base jumped under the finger: the area's local point of the press.
    Vec2 local;
    ASSERT_TRUE(rig.dynamicArea->screenPointToLocalPoint(press, nullptr, local));
    expectNear(Vec2(rig.dynamicBase->localPosition()), local, "base under the finger");
  }
  // Lifted far outside every control: the stick lets go at once.
  rig.ui().injectPointerUp(0, UiFixture::screen({600.0f, 340.0f}));
  expectNear(rig.move(), {0.0f, 0.0f}, "value after release");
  expectNear(rig.knob(), rest, "knob after release");
  if (dynamic) expectNear(Vec2(rig.dynamicBase->localPosition()), {-150.0f, 0.0f}, "base after release");
}

INSTANTIATE_TEST_SUITE_P(OnScreen, StickDrag, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kDrags)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Dynamic" : "Fixed") +
                                  std::get<1>(info.param).name;
                         });

TEST(DynamicStick, ATouchWithoutDragSendsNothingUntilTheFirstDragAndZeroOnRelease) {
  TouchRig rig(true);
  // A value already in the emulated stick (a script's) shows whether the touch wrote anything.
  rig.input.setControl("<Gamepad>/leftStick", Vec2(0.3f, 0.0f));
  rig.ui().injectPointerDown(0, rig.stickPress());
  rig.loop.runFrame(0.02);
  expectNear(rig.move(), {0.3f, 0.0f}, "after the touch");
  rig.ui().injectPointerUp(0, rig.stickPress());
  expectNear(rig.move(), {0.0f, 0.0f}, "after the release");
}

TEST(OnScreenButton, HoldsThroughSlidesOffAndReleasesWhereverLifted) {
  TouchRig rig(false);
  const engine::Image* icon =
      rig.accelerate->gameObject().transform().children()[0]->gameObject().getComponent<engine::Image>();
  rig.ui().injectPointerDown(3, UiFixture::screen({450.0f, -150.0f}));
  EXPECT_EQ(rig.accelerateValue(), 1.0f);
  EXPECT_EQ(icon->color, kPressed);
  rig.ui().injectPointerMove(3, UiFixture::screen({0.0f, 200.0f}));  // slid off, still down
  rig.loop.runFrame(0.02);
  EXPECT_EQ(rig.accelerateValue(), 1.0f);
  rig.ui().injectPointerUp(3, UiFixture::screen({0.0f, 200.0f}));
  EXPECT_EQ(rig.accelerateValue(), 0.0f);
  EXPECT_EQ(icon->color, kNormal);
}

TEST(OnScreenButton, ScaleFactorIsTheValueTheActionReads) {
  for (const float scale : {1.0f, 0.5f}) {
    TouchRig rig(false);
    rig.accelerate->scaleFactor = scale;
    rig.ui().injectPointerDown(0, UiFixture::screen({450.0f, -150.0f}));
    // Exactly 1 is pedalling to the bike; 0.5 reads 0.5, which it does not count.
    EXPECT_EQ(rig.accelerateValue(), scale);
  }
}

TEST(OnScreenControls, EachFingerReleasesOnlyItsOwnControl) {
  TouchRig rig(false);
  const Vec2 stick = rig.stickPress();
  const Vec2 pedal = UiFixture::screen({450.0f, -150.0f});
  rig.ui().injectPointerDown(0, stick);
  rig.ui().injectPointerDown(1, pedal);
  rig.ui().injectPointerMove(0, stick + Vec2(-25.0f, 0.0f));
  rig.ui().injectPointerDown(2, UiFixture::screen({250.0f, -150.0f}));
  expectNear(rig.move(), {-0.5f, 0.0f}, "steering left while pedalling");
  EXPECT_EQ(rig.accelerateValue(), 1.0f);
  EXPECT_EQ(rig.brakeValue(), 1.0f);

  // A second finger landing on the held accelerate button and lifting does not let it go.
  rig.ui().injectPointerDown(4, pedal);
  rig.ui().injectPointerUp(4, pedal);
  EXPECT_EQ(rig.accelerateValue(), 1.0f);

  rig.ui().injectPointerUp(2, UiFixture::screen({0.0f, 0.0f}));
  EXPECT_EQ(rig.brakeValue(), 0.0f);
  EXPECT_EQ(rig.accelerateValue(), 1.0f);
  expectNear(rig.move(), {-0.5f, 0.0f}, "steering kept after the brake finger lifted");

  rig.ui().injectPointerUp(1, pedal);
  EXPECT_EQ(rig.accelerateValue(), 0.0f);
  expectNear(rig.move(), {-0.5f, 0.0f}, "steering kept after the pedal finger lifted");
  rig.ui().injectPointerUp(0, stick);
  expectNear(rig.move(), {0.0f, 0.0f}, "steering released");
}

TEST(OnScreenControls, HidingASetWhileHeldLetsItsControlsGo) {
  for (const bool dynamic : {false, true}) {
    TouchRig rig(dynamic);
    rig.ui().injectPointerDown(0, rig.stickPress());
    rig.ui().injectPointerMove(0, rig.stickPress() + Vec2(0.0f, 50.0f));
    rig.ui().injectPointerDown(1, UiFixture::screen({450.0f, -150.0f}));
    rig.canvas->gameObject().setActive(false);  // the HUD leaves at the finish
    EXPECT_EQ(rig.accelerateValue(), 0.0f);
    expectNear(rig.move(), {0.0f, 0.0f}, "stick after the set was hidden");
    // The lift that reaches nobody changes nothing, and the next ride starts at rest.
    rig.ui().injectPointerUp(1, UiFixture::screen({450.0f, -150.0f}));
    rig.canvas->gameObject().setActive(true);
    EXPECT_EQ(rig.accelerateValue(), 0.0f);
    expectNear(rig.knob(), dynamic ? Vec2(0.0f) : Vec2(0.0f), "knob at rest");
  }
}

}  // namespace
