// The Controls screen headless: a rebinding waits for the next key from the frame after it was
// asked, swaps a key another action holds and says so, Escape cancels without closing the screen,
// the gamepad's steering waits for a stick, and the stick sliders and Reset reach the input system
// and the preference store.
#include <SDL.h>
#include <gtest/gtest.h>

#include "input/control_preferences.h"
#include "input/controls_screen.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

using engine::Vec2;

namespace {

struct ScreenFixture : ::testing::Test {
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::PreferenceStore* store = scene.services().add(std::make_unique<engine::PreferenceStore>(""));
  engine::InputSystem& input = engine::InputSystem::ensure(scene);
  engine::GameObject* root = nullptr;
  ControlsScreen* screen = nullptr;
  engine::Button* accelerateRow = nullptr;
  engine::Slider* deadZone = nullptr;
  engine::Slider* sensitivity = nullptr;

  engine::Text& text(const std::string& name) {
    return scene.createObject(name, &root->transform()).addComponent<engine::Text>();
  }
  engine::Slider& slider(const std::string& name) {
    engine::GameObject& o = scene.createObject(name, &root->transform());
    o.addComponent<engine::Image>();
    return o.addComponent<engine::Slider>();
  }

  void SetUp() override {
    engine::UiSystem::ensure(scene);
    engine::Scene::ConstructionBatch batch(scene);
    root = &scene.createObject("Controls");
    root->addComponent<engine::Canvas>().modal = true;
    screen = &root->addComponent<ControlsScreen>();
    for (const char* row : {"Accelerate", "Brake", "Steer Left", "Steer Right"}) {
      screen->keyboardLabels.emplace_back(&text(std::string("Keyboard ") + row));
      screen->gamepadLabels.emplace_back(&text(std::string("Gamepad ") + row));
    }
    screen->message = &text("Message");
    deadZone = &slider("Dead Zone");
    sensitivity = &slider("Sensitivity");
    screen->deadZoneSlider = deadZone;
    screen->sensitivitySlider = sensitivity;
    engine::GameObject& row = scene.createObject("Rebind Accelerate", &root->transform());
    row.addComponent<engine::Image>();
    accelerateRow = &row.addComponent<engine::Button>();
    accelerateRow->onClick.addListener([this] { screen->RebindKeyboard(0); });
  }

  void frame() { loop.runFrame(1.0f / 60.0f); }
  void press(const char* key) {
    input.keyboard().setValue(key, 1.0f);
    input.keyboard().setValue(key, 0.0f);
  }
  // A key as the window system reports it: the UI and the keyboard device both hear it.
  void sdlKey(SDL_Keycode sym, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    engine::WindowEvents::ensure(scene).dispatch(e);
  }
  void sdlTap(SDL_Keycode sym, SDL_Scancode code) {
    sdlKey(sym, code, true);
    sdlKey(sym, code, false);
  }
  std::string message() const { return screen->message->text(); }
  std::string keyboardLabel(int row) const { return screen->keyboardLabels[static_cast<std::size_t>(row)]->text(); }
};

TEST_F(ScreenFixture, ARebindingWaitsForTheNextKeySwapsAndSaysSo) {
  frame();
  EXPECT_EQ(keyboardLabel(1), "Ctrl");
  screen->RebindKeyboard(1);  // Brake
  press("space");             // the key that pressed the row, in the same frame: not an answer
  EXPECT_TRUE(screen->waiting());
  EXPECT_EQ(keyboardLabel(1), "...");
  EXPECT_EQ(message(), "Press a key for Brake (Escape cancels)");
  EXPECT_FALSE(accelerateRow->interactable()) << "the answering key must not press the screen's buttons";
  frame();
  press("a");
  EXPECT_FALSE(screen->waiting());
  EXPECT_EQ(keyboardLabel(1), "A");
  EXPECT_EQ(keyboardLabel(2), "Ctrl");
  EXPECT_EQ(message(), "Brake: A. Swapped: Steer Left is now Ctrl");
  EXPECT_EQ(store->getString("controls.keyboard.Brake"), "<Keyboard>/a");
  EXPECT_FALSE(store->hasUnsavedChanges());
  ASSERT_EQ(input.bindingOverrides().size(), 2u);
  screen->RebindKeyboard(0);  // the answering key pressing a row in the same frame
  EXPECT_FALSE(screen->waiting());
  screen->Close();  // the same frame as the answer: still ignored
  EXPECT_TRUE(root->activeSelf());
  frame();
  EXPECT_TRUE(accelerateRow->interactable());
  screen->Close();
  EXPECT_FALSE(root->activeSelf());
}

// The whole path of a player at the keyboard: Enter on the focused row asks, W answers without
// pressing the row again, Escape while waiting only cancels, and Escape afterwards closes the screen.
TEST_F(ScreenFixture, KeyboardPlayerRebindsThroughTheWindowSystemsEvents) {
  frame();
  engine::UiSystem::of(scene).setFocus(accelerateRow);
  sdlTap(SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_TRUE(screen->waiting());
  frame();
  sdlTap(SDLK_w, SDL_SCANCODE_W);
  EXPECT_FALSE(screen->waiting());
  EXPECT_EQ(keyboardLabel(0), "W");
  frame();
  EXPECT_EQ(engine::UiSystem::of(scene).focused(), accelerateRow) << "the row that asked has the focus back";

  sdlTap(SDLK_RETURN, SDL_SCANCODE_RETURN);
  frame();
  sdlTap(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(message(), "Cancelled");
  EXPECT_TRUE(root->activeSelf()) << "the Escape that cancels does not close the screen";
  EXPECT_EQ(keyboardLabel(0), "W");
  frame();
  sdlTap(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(root->activeSelf());
}

// R restarts the attempt: the screen says so and waits on for another key.
TEST_F(ScreenFixture, AKeyTheGameKeepsIsRefusedOnTheScreenAndTheWaitGoesOn) {
  frame();
  screen->RebindKeyboard(1);
  frame();
  press("r");
  EXPECT_TRUE(screen->waiting());
  EXPECT_EQ(message(), "R restarts the attempt, so it cannot be bound (Escape cancels)");
  EXPECT_TRUE(input.bindingOverrides().empty());
  press("b");
  EXPECT_FALSE(screen->waiting());
  EXPECT_EQ(keyboardLabel(1), "B");
}

TEST_F(ScreenFixture, EscapeCancelsTheWaitAndLeavesTheScreenOpen) {
  frame();
  screen->RebindKeyboard(0);
  frame();
  screen->Close();  // the back key while waiting
  press("escape");
  EXPECT_FALSE(screen->waiting());
  EXPECT_EQ(message(), "Cancelled");
  EXPECT_EQ(keyboardLabel(0), "Shift");
  EXPECT_TRUE(input.bindingOverrides().empty());
  EXPECT_TRUE(root->activeSelf());
}

TEST_F(ScreenFixture, TheGamepadSteersWithAStickAndIgnoresTheKeyboard) {
  frame();
  screen->RebindGamepad(3);
  frame();
  EXPECT_EQ(message(), "Move a stick to steer (Escape cancels)");
  press("d");  // the keyboard answers no gamepad row
  EXPECT_TRUE(screen->waiting());
  input.setControl("<Gamepad>/dpadLeft", 1.0f);
  EXPECT_TRUE(screen->waiting());
  EXPECT_EQ(message(), "The gamepad steers with a stick (Escape cancels)");
  input.setControl("<Gamepad>/rightStick", Vec2(0.2f, 0.0f));  // a nudge is not an answer
  EXPECT_TRUE(screen->waiting());
  input.setControl("<Gamepad>/rightStick", Vec2(-0.9f, 0.0f));
  EXPECT_FALSE(screen->waiting());
  EXPECT_EQ(screen->gamepadLabels[2]->text(), "Right Stick");
  EXPECT_EQ(store->getString("controls.gamepad.Steer"), "<Gamepad>/rightStick");
}

TEST_F(ScreenFixture, StickSlidersAndResetReachTheInputSystemAndTheStore) {
  frame();
  EXPECT_FLOAT_EQ(deadZone->value(), engine::InputSystem::kDefaultStickDeadZoneMin);
  EXPECT_EQ(deadZone->maxValue(), 0.5f);
  deadZone->setValue(0.3f);
  sensitivity->setValue(1.6f);
  EXPECT_FLOAT_EQ(input.stickDeadZoneMin, 0.3f);
  EXPECT_FLOAT_EQ(input.stickSensitivity, 1.6f);
  EXPECT_FLOAT_EQ(store->getFloat(control_prefs::kDeadZone), 0.3f);
  screen->RebindKeyboard(0);
  frame();
  press("w");
  frame();

  screen->ResetBindings();
  EXPECT_EQ(keyboardLabel(0), "Shift");
  EXPECT_TRUE(input.bindingOverrides().empty());
  EXPECT_FALSE(store->hasKey("controls.keyboard.Accelerate"));
  EXPECT_FALSE(store->hasKey(control_prefs::kDeadZone));
  EXPECT_FLOAT_EQ(input.stickDeadZoneMin, engine::InputSystem::kDefaultStickDeadZoneMin);
  EXPECT_FLOAT_EQ(sensitivity->value(), 1.0f);
  EXPECT_EQ(message(), "Controls reset");
}

}  // namespace
