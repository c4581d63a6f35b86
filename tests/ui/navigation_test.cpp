/*
 * Drives focus with keys and gamepad buttons over a small menu and checks where it lands and what
 * gets clicked. Events go through the scene's window event dispatcher, so the route from there to
 * the UI system is tested too; the last test calls the UI system directly. Each button appends its
 * name to one shared list, which makes the order of clicks visible as well as their number.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/window_events.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

void key(engine::Scene& scene, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  engine::WindowEvents::ensure(scene).dispatch(e);
}

void pad(engine::Scene& scene, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  engine::WindowEvents::ensure(scene).dispatch(e);
}

// A column of three menu buttons and one to the right of the middle one.
struct MenuFixture : UiFixture {
  engine::Button* top = &button("Top", {0, 100});
  engine::Button* middle = &button("Middle", {0, 0});
  engine::Button* bottom = &button("Bottom", {0, -100});
  engine::Button* side = &button("Side", {300, 10});
  std::vector<std::string> clicks;
  MenuFixture() {
    for (engine::Button* b : {top, middle, bottom, side}) {
      // The button pointer is captured by value because the loop variable is gone by the time a
      // click arrives.
      b->onClick.addListener([this, b] { clicks.push_back(b->gameObject().name()); });
    }
  }
};

TEST(Navigation, KeyboardMovesFocusAndConfirms) {
  MenuFixture ui;
  key(ui.scene, SDLK_DOWN);  // the first move focuses the top-left control
  EXPECT_EQ(ui.ui().focused(), ui.top);
  key(ui.scene, SDLK_DOWN);
  key(ui.scene, SDLK_RIGHT);
  EXPECT_EQ(ui.ui().focused(), ui.side);
  EXPECT_TRUE(ui.side->isFocused());
  EXPECT_FALSE(ui.middle->isFocused());
  // Left returns from Side to Middle and Down reaches Bottom, which Return clicks. Shift+Tab then
  // steps back to Middle for Space, hence the list Bottom, Middle.
  key(ui.scene, SDLK_LEFT);
  key(ui.scene, SDLK_DOWN);
  key(ui.scene, SDLK_DOWN);  // nothing further down: focus stays
  key(ui.scene, SDLK_RETURN);
  key(ui.scene, SDLK_TAB, KMOD_LSHIFT);
  key(ui.scene, SDLK_SPACE);
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Bottom", "Middle"}));
}

TEST(Navigation, GamepadAndBack) {
  MenuFixture ui;
  int backs = 0;
  // With no listener for the back action, cancel reports that nobody handled it.
  EXPECT_FALSE(ui.ui().cancel());
  ui.ui().onCancel.addListener([&] { ++backs; });
  pad(ui.scene, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(ui.scene, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad(ui.scene, SDL_CONTROLLER_BUTTON_A);
  pad(ui.scene, SDL_CONTROLLER_BUTTON_B);
  key(ui.scene, SDLK_ESCAPE);
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Middle"}));
  EXPECT_EQ(backs, 2);
}

TEST(Navigation, SkipsControlsThatCannotBeUsedAndDropsAHiddenFocus) {
  MenuFixture ui;
  ui.middle->setInteractable(false);
  ui.ui().setFocus(ui.top);
  // Down from Top passes over the disabled Middle at y 0 and takes Bottom at y -100.
  ui.ui().navigate(engine::NavigationMove::Down);
  EXPECT_EQ(ui.ui().focused(), ui.bottom);
  ui.bottom->gameObject().setActive(false);
  // The focus on a hidden control is cleared during the frame; after that submit has no target and
  // returns false.
  ui.loop.runFrame(1.0f / 60.0f);
  EXPECT_EQ(ui.ui().focused(), nullptr);
  EXPECT_FALSE(ui.ui().submit());
  EXPECT_TRUE(ui.clicks.empty());
}

}  // namespace
}  // namespace uitest
