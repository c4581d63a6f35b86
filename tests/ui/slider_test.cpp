// The slider: a press or a drag (mouse or finger) sets the value under the pointer, left and right
// step it while it has keyboard or gamepad focus (up and down still move the focus), values stay
// in range, and only real changes notify.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/window_events.h"
#include "platform/ui/slider.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

// A 400 x 60 track at the screen centre for 0 to 0.5, with a button below it.
struct SliderFixture : UiFixture {
  engine::Slider* slider = nullptr;
  engine::Button* below = &button("Below", {0, -150});
  std::vector<float> changes;
  SliderFixture() {
    slider = &panel("Dead Zone", {0, 0}, {400.0f, 60.0f}).addComponent<engine::Slider>();
    slider->setRange(0.0f, 0.5f);
    slider->stepSize = 0.05f;
    slider->onValueChanged.addListener([this](float v) { changes.push_back(v); });
  }
  void key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    engine::WindowEvents::ensure(scene).dispatch(e);
  }
  void pad(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    engine::WindowEvents::ensure(scene).dispatch(e);
  }
};

TEST(Slider, PressAndDragSetTheValueUnderThePointer) {
  SliderFixture ui;
  // A finger lands at three quarters of the track and drags to its left end and past it.
  ui.ui().injectPointerDown(3, UiFixture::screen({100.0f, 0.0f}));
  EXPECT_NEAR(ui.slider->value(), 0.375f, 1e-5f);
  ui.ui().injectPointerMove(3, UiFixture::screen({-200.0f, 10.0f}));
  EXPECT_NEAR(ui.slider->value(), 0.0f, 1e-6f);
  ui.ui().injectPointerMove(3, UiFixture::screen({-400.0f, 80.0f}));  // off the track: held at the end
  EXPECT_EQ(ui.slider->value(), 0.0f);
  ui.ui().injectPointerUp(3, UiFixture::screen({-400.0f, 80.0f}));
  ASSERT_EQ(ui.changes.size(), 2u) << "the value went to 0.375, then to 0 once";
  // A mouse move without a press changes nothing.
  ui.ui().injectPointerMove(engine::kMousePointerId, UiFixture::screen({200.0f, 0.0f}));
  EXPECT_EQ(ui.slider->value(), 0.0f);
  ui.slider->setInteractable(false);
  ui.ui().injectPointerDown(engine::kMousePointerId, UiFixture::screen({200.0f, 0.0f}));
  EXPECT_EQ(ui.slider->value(), 0.0f);
}

TEST(Slider, LeftAndRightStepTheFocusedSliderUpAndDownMoveOn) {
  SliderFixture ui;
  ui.ui().setFocus(ui.slider);
  ui.key(SDLK_RIGHT);
  ui.key(SDLK_RIGHT);
  ui.pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_NEAR(ui.slider->value(), 0.15f, 1e-6f);
  ui.pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_NEAR(ui.slider->value(), 0.1f, 1e-6f);
  for (int i = 0; i < 20; ++i) ui.key(SDLK_RIGHT);
  EXPECT_EQ(ui.slider->value(), 0.5f);
  EXPECT_EQ(ui.ui().focused(), ui.slider) << "stepping keeps the focus";
  ui.key(SDLK_DOWN);
  EXPECT_EQ(ui.ui().focused(), ui.below);
  ui.key(SDLK_RIGHT);
  EXPECT_EQ(ui.slider->value(), 0.5f) << "only the focused slider steps";
}

TEST(Slider, CodeClampsAndNotifiesOnlyRealChanges) {
  SliderFixture ui;
  ui.slider->setValue(0.2f);
  ui.slider->setValue(0.2f);
  ui.slider->setValue(9.0f);
  ui.slider->setValueWithoutNotify(0.1f);
  ui.slider->setValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(ui.changes, (std::vector<float>{0.2f, 0.5f}));
  EXPECT_EQ(ui.slider->value(), 0.1f);
  EXPECT_NEAR(ui.slider->normalizedValue(), 0.2f, 1e-6f);
  ui.slider->setRange(0.3f, 0.2f);  // backwards: taken as 0.2 to 0.3, the value clamped into it
  EXPECT_EQ(ui.slider->minValue(), 0.2f);
  EXPECT_EQ(ui.slider->value(), 0.2f);
}

TEST(Slider, FillAndHandleShowTheValue) {
  SliderFixture ui;
  engine::GameObject& fill = ui.panel("Fill", {0, 0}, {10, 10}, &ui.slider->transform());
  engine::GameObject& handle = ui.panel("Handle", {0, 0}, {40, 60}, &ui.slider->transform());
  ui.slider->fillRect = fill.getComponent<engine::RectTransform>();
  ui.slider->handleRect = handle.getComponent<engine::RectTransform>();
  ui.slider->setValue(0.125f);
  EXPECT_NEAR(fill.getComponent<engine::RectTransform>()->size().x, 100.0f, 1e-3f);
  engine::Vec3 corners[4];
  handle.getComponent<engine::RectTransform>()->worldCorners(corners);
  EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, 640.0f - 200.0f + 100.0f, 1e-3f);
}

}  // namespace
}  // namespace uitest
