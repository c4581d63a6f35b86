/*
 * Follows pointer input from press to release and checks which control receives the events and
 * when they count as a click. A table of cases runs one scripted gesture each, with button
 * listeners counting clicks and a probe on A recording the raw events. Further tests cover event
 * data, two pointers at once, conversion of SDL mouse and touch events, and clicks made by name.
 * Positions are written as offsets from the screen centre and converted by the fixture, except in
 * the SDL events, which carry window or normalised coordinates.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/window_events.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

// Two buttons side by side: A at the left of the centre, B at the right; a panel P partly covers
// B (drawn after it, so on top).
struct RoutingCase {
  // Also becomes the suffix of the test's name, so it must be unique and hold only characters that
  // googletest accepts there.
  const char* name;
  Vec2 down;  // from the screen centre
  std::vector<Vec2> drags;
  Vec2 up;
  // Hides A between press and release, while the pointer still holds it.
  bool deactivateAAfterDown;
  // Hides A before the gesture starts, so the press finds nothing there.
  bool deactivateABefore;
  int clicksA;
  int clicksB;
  std::vector<std::string> probeA;  // pointer events A's probe saw
};

class PointerRouting : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(PointerRouting, DeliversDownUpDragAndClick) {
  const RoutingCase& c = GetParam();
  UiFixture ui;
  engine::Button& a = ui.button("A", {-200.0f, 0.0f});
  engine::Button& b = ui.button("B", {200.0f, 0.0f});
  // Covers x from 220 to 280, so a press at 240 lands on the panel while one at 160 still reaches
  // B.
  ui.panel("P", {250.0f, 0.0f}, {60.0f, 60.0f});
  // Shares A's object with the button, so it sees what is delivered there even when no click
  // results.
  Probe& probe = a.gameObject().addComponent<Probe>();
  int clicksA = 0, clicksB = 0;
  a.onClick.addListener([&] { ++clicksA; });
  b.onClick.addListener([&] { ++clicksB; });
  if (c.deactivateABefore) a.gameObject().setActive(false);

  ui.ui().injectPointerDown(0, UiFixture::screen(c.down));
  if (c.deactivateAAfterDown) a.gameObject().setActive(false);
  // Moves go to the control that was pressed, even when the pointer has left it.
  for (Vec2 d : c.drags) ui.ui().injectPointerMove(0, UiFixture::screen(d));
  ui.ui().injectPointerUp(0, UiFixture::screen(c.up));

  EXPECT_EQ(clicksA, c.clicksA);
  EXPECT_EQ(clicksB, c.clicksB);
  EXPECT_EQ(probe.events, c.probeA);
  // Holds for the whole table, including the case where A is hidden while held and gets no up
  // event.
  EXPECT_FALSE(a.isPressed());
}

// A click needs the press and the release on the same control; the path between does not matter.
// Dragging from -200 to 0 and back clicks A once, while pressing A and releasing at 180, on B,
// clicks neither, though A still sees the up.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerRouting,
    ::testing::Values(
        RoutingCase{"DownAndUpOnOneButton", {-200, 0}, {}, {-190, 5}, false, false, 1, 0, {"down", "up"}},
        RoutingCase{"UpOutsideReachesThePressedButtonButDoesNotClick",
                    {-200, 0},
                    {},
                    {0, 300},
                    false,
                    false,
                    0,
                    0,
                    {"down", "up"}},
        RoutingCase{"DragLeavingTheControlKeepsItHeldAndDragging",
                    {-200, 0},
                    {{-100, 0}, {0, 200}},
                    {0, 200},
                    false,
                    false,
                    0,
                    0,
                    {"down", "drag", "drag", "up"}},
        RoutingCase{"DragOffAndBackStillClicks",
                    {-200, 0},
                    {{0, 0}, {-200, 0}},
                    {-200, 0},
                    false,
                    false,
                    1,
                    0,
                    {"down", "drag", "drag", "up"}},
        RoutingCase{"UpOnAnotherButtonClicksNeither", {-200, 0}, {}, {180, 0}, false, false, 0, 0, {"down", "up"}},
        RoutingCase{"PanelOnTopCatchesThePress", {240, 0}, {}, {240, 0}, false, false, 0, 0, {}},
        RoutingCase{"UncoveredPartOfTheLowerButton", {160, 0}, {}, {160, 0}, false, false, 0, 1, {}},
        RoutingCase{"InactiveControlReceivesNothing", {-200, 0}, {}, {-200, 0}, false, true, 0, 0, {}},
        RoutingCase{"DeactivatedWhileHeldGetsNoUp", {-200, 0}, {}, {-200, 0}, true, false, 0, 0, {"down"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerEvents, CarryPositionsAndThePressingCamera) {
  UiFixture ui;
  engine::GameObject& cameraObject = ui.scene.createObject("Camera");
  auto& cameraTag = cameraObject.addComponent<Probe>();  // stands in for a camera component
  ui.canvas->worldCamera = &cameraTag;
  // Reaches 100 from the centre each way, so both the press and the move below stay inside it.
  Probe& probe = ui.panel("Stick", {0, 0}, {200, 200}).addComponent<Probe>();

  ui.ui().injectPointerDown(3, UiFixture::screen({10, 20}));
  ui.ui().injectPointerMove(3, UiFixture::screen({40, 60}));
  EXPECT_EQ(probe.last.pointerId, 3);
  EXPECT_EQ(probe.last.pressPosition, UiFixture::screen({10, 20}));
  EXPECT_EQ(probe.last.position, UiFixture::screen({40, 60}));
  // The move is the first after the press, so the delta is measured from the press: (40 - 10, 60 -
  // 20).
  EXPECT_EQ(probe.last.delta, Vec2(30, 40));
  // The event carries the world camera of the canvas that was pressed.
  EXPECT_EQ(probe.last.pressEventCamera.get(), &cameraTag);
}

TEST(PointerEvents, TwoFingersHoldTwoControlsIndependently) {
  UiFixture ui;
  engine::Button& left = ui.button("Left", {-300, 0});
  engine::Button& right = ui.button("Right", {300, 0});
  ui.ui().injectPointerDown(1, UiFixture::screen({-300, 0}));
  ui.ui().injectPointerDown(2, UiFixture::screen({300, 0}));
  EXPECT_TRUE(left.isPressed());
  EXPECT_TRUE(right.isPressed());
  // Pointer 1 is released at the centre, away from Left, yet Left is let go because that pointer
  // held it; pointer 2 keeps Right down.
  ui.ui().injectPointerUp(1, UiFixture::screen({0, 0}));
  EXPECT_FALSE(left.isPressed());
  EXPECT_TRUE(right.isPressed());
}

TEST(PointerEvents, MouseAndTouchEventsAreConvertedToScreenPixels) {
  UiFixture ui;
  engine::Button& button = ui.button("B", {-540, 260});  // centre at (100, 620) y up = (100, 100) from the top
  int clicks = 0;
  button.onClick.addListener([&] { ++clicks; });

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 100;
  engine::WindowEvents::ensure(ui.scene).dispatch(e);
  // Only the type changes; the button and position set for the press are kept for the release.
  e.type = SDL_MOUSEBUTTONUP;
  engine::WindowEvents::ensure(ui.scene).dispatch(e);
  EXPECT_EQ(clicks, 1);

  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, so the same spot is divided by its 1280
  // x 720 size.
  touch.tfinger.x = 100.0f / 1280.0f;
  touch.tfinger.y = 100.0f / 720.0f;
  engine::WindowEvents::ensure(ui.scene).dispatch(touch);
  // The mouse event the window system synthesises from the same touch must not press twice.
  SDL_Event synthetic = e;
  // The copied event was last used as a release, so its type has to be set back to a press.
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  engine::WindowEvents::ensure(ui.scene).dispatch(synthetic);
  touch.type = SDL_FINGERUP;
  engine::WindowEvents::ensure(ui.scene).dispatch(touch);
  // One click came from the mouse pair and one from the finger pair.
  EXPECT_EQ(clicks, 2);
}

TEST(ProgrammaticClick, RespectsInteractableAndActive) {
  UiFixture ui;
  engine::Button& button = ui.button("Play", {0, 0});
  int clicks = 0;
  button.onClick.addListener([&] { ++clicks; });

  EXPECT_TRUE(ui.ui().click("Play"));
  button.setInteractable(false);
  EXPECT_FALSE(ui.ui().click("Play"));
  // A release without an earlier press has nothing to deliver to and returns false.
  EXPECT_FALSE(ui.ui().injectPointerUp(0, UiFixture::screen({0, 0})));
  ui.ui().injectPointerDown(0, UiFixture::screen({0, 0}));
  ui.ui().injectPointerUp(0, UiFixture::screen({0, 0}));
  // Made interactable again so that being inactive is the one reason left for the next refusal.
  button.setInteractable(true);
  button.gameObject().setActive(false);
  EXPECT_FALSE(ui.ui().click("Play"));
  EXPECT_FALSE(ui.ui().click("Nothing"));
  // Only the first call counted; the refused calls and the pointer press on the disabled button
  // added nothing.
  EXPECT_EQ(clicks, 1);
}

TEST(ProgrammaticClick, AThrowingListenerIsLoggedAndTheOthersRun) {
  UiFixture ui;
  engine::LogCapture log;
  engine::Button& button = ui.button("Play", {0, 0});
  int after = 0;
  // Added first, so the second listener runs only if the exception is caught for each listener
  // separately.
  button.onClick.addListener([] { throw engine::MissingReferenceError("gone"); });
  button.onClick.addListener([&] { ++after; });
  EXPECT_TRUE(ui.ui().click("Play"));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "gone"), 1);
}

}  // namespace
}  // namespace uitest
