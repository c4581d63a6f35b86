/*
 * Checks that a modal canvas takes input away from the canvas beneath it until it is hidden. One
 * scene puts the game's canvas under a modal overlay and counts clicks and back presses on each
 * side, so a test acts through the UI system and then reads which side was reached. Input goes
 * straight to the UI system as injected pointers, SDL events or control names, and a frame is run
 * where a stale focus has to be dropped.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

SDL_Event key(SDL_Keycode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event padButton(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = button;
  return e;
}

// A "Play" button on the game's canvas, and above it a modal canvas with a full-screen backdrop
// and its own "Close" button (the game's canvas has a "Close" button too).
struct ModalScene {
  // Must stay the first member: the initialisers below run in declaration order and build their
  // objects through it.
  UiFixture ui;
  engine::Button& play = ui.button("Play", {0, 0});
  engine::Button& gameClose = ui.button("Close", {-400, -250});
  engine::GameObject& overlay = ui.scene.createObject("Overlay");
  engine::Canvas& overlayCanvas = overlay.addComponent<engine::Canvas>();
  engine::GameObject& backdrop = ui.panel("Backdrop", {0, 0}, {1280, 720}, &overlay.transform());
  engine::Button& close = ui.panel("Close", {400, 250}, {80, 80}, &overlay.transform()).addComponent<engine::Button>();
  int plays = 0, closes = 0, gameBacks = 0, modalBacks = 0;

  // The listeners capture this, so a scene has to stay at the address where it was built.
  ModalScene() {
    overlayCanvas.modal = true;
    overlayCanvas.sortingOrder = 10;
    play.onClick.addListener([this] { ++plays; });
    close.onClick.addListener([this] { ++closes; });
    ui.ui().onCancel.addListener([this] { ++gameBacks; });
    overlayCanvas.onCancel.addListener([this] { ++modalBacks; });
  }
};

TEST(ModalCanvas, WhileShownItAloneReceivesInput) {
  struct Press {
    const char* name;
    std::function<void(ModalScene&)> press;  // aims at the game's Play button
  };
  const Press presses[] = {
      {"pointer",
       [](ModalScene& s) {
         s.ui.ui().injectPointerDown(0, UiFixture::screen({0, 0}));
         s.ui.ui().injectPointerUp(0, UiFixture::screen({0, 0}));
       }},
      {"keyboard confirm on a focused control",
       [](ModalScene& s) {
         s.ui.ui().setFocus(&s.play);
         s.ui.ui().handleEvent(key(SDLK_RETURN));
       }},
      {"gamepad A on a focused control",
       [](ModalScene& s) {
         s.ui.ui().setFocus(&s.play);
         s.ui.ui().handleEvent(padButton(SDL_CONTROLLER_BUTTON_A));
       }},
      {"keyboard moves then confirm",
       [](ModalScene& s) {
         // With the overlay hidden, Tab has Play and the game's Close to go through, so three
         // moves are enough, and the break keeps a further Tab from leaving Play. With the overlay
         // shown Play is not reached, and the confirm must not click it.
         for (int i = 0; i < 3; ++i) {
           s.ui.ui().handleEvent(key(SDLK_TAB));
           if (s.ui.ui().focused() == &s.play) break;
         }
         s.ui.ui().handleEvent(key(SDLK_RETURN));
       }},
      {"scripted click by name", [](ModalScene& s) { s.ui.ui().click("Play"); }},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    ModalScene s;
    p.press(s);
    EXPECT_EQ(s.plays, 0) << "reached the control under the modal canvas";
    // The first press may have left the focus on Play; this frame drops it, so the second press
    // has to set up its own.
    s.ui.loop.runFrame(0.02f);
    s.overlay.setActive(false);
    p.press(s);
    EXPECT_EQ(s.plays, 1) << "the control is usable once the modal canvas is gone";
  }
}

TEST(ModalCanvas, OwnsTheBackKeyAndTheFocus) {
  ModalScene s;
  s.ui.ui().handleEvent(key(SDLK_ESCAPE));
  s.ui.ui().handleEvent(padButton(SDL_CONTROLLER_BUTTON_B));
  EXPECT_EQ(s.modalBacks, 2);
  EXPECT_EQ(s.gameBacks, 0);
  // Focus left on a control underneath is dropped on the next frame; moves stay inside.
  s.ui.ui().setFocus(&s.play);
  s.ui.loop.runFrame(0.02f);
  EXPECT_EQ(s.ui.ui().focused(), nullptr);
  // From no focus, Tab lands on the overlay's Close, the one control there; the next Tab has
  // nowhere else to go and stays.
  s.ui.ui().handleEvent(key(SDLK_TAB));
  EXPECT_EQ(s.ui.ui().focused(), &s.close);
  s.ui.ui().handleEvent(key(SDLK_TAB));
  EXPECT_EQ(s.ui.ui().focused(), &s.close);
  s.ui.ui().handleEvent(key(SDLK_RETURN));
  EXPECT_EQ(s.closes, 1);

  s.overlay.setActive(false);
  // No frame runs after the overlay is hidden, so the back key has to change hands at once.
  s.ui.ui().handleEvent(key(SDLK_ESCAPE));
  EXPECT_EQ(s.gameBacks, 1);
  EXPECT_EQ(s.modalBacks, 2);
}

TEST(ModalCanvas, NamedClicksPickTheReachableInteractableControl) {
  using Outcome = engine::UiSystem::ClickOutcome;
  ModalScene s;
  // Two controls named "Close": the one input can reach is pressed.
  EXPECT_EQ(s.ui.ui().clickNamed("Close"), Outcome::Pressed);
  EXPECT_EQ(s.closes, 1);
  // A path singles out the game's Close, so the reachable one of the same name cannot stand in for
  // it.
  EXPECT_EQ(s.ui.ui().clickNamed("Canvas/Close"), Outcome::BehindModal);
  EXPECT_EQ(s.ui.ui().clickNamed("Play"), Outcome::BehindModal);
  EXPECT_EQ(s.ui.ui().clickNamed("Backdrop"), Outcome::NotAControl);
  EXPECT_EQ(s.ui.ui().clickNamed("Nothing"), Outcome::Missing);

  s.overlay.setActive(false);
  int gameCloses = 0;
  s.gameClose.onClick.addListener([&] { ++gameCloses; });
  EXPECT_EQ(s.ui.ui().clickNamed("Close"), Outcome::Pressed);  // the overlay's is inactive now
  EXPECT_EQ(gameCloses, 1);
  EXPECT_EQ(s.ui.ui().clickNamed("Overlay/Close"), Outcome::Inactive);
  s.gameClose.setInteractable(false);
  // Neither Close can be pressed now: the overlay's is inactive and the game's is not
  // interactable. The active one decides the outcome.
  EXPECT_EQ(s.ui.ui().clickNamed("Close"), Outcome::NotInteractable);
  EXPECT_EQ(s.closes, 1);
}

}  // namespace
}  // namespace uitest
