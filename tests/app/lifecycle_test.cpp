// Leaving the game in the middle of a ride: the ride and its sound stop, the preference store
// reaches the disk, and coming back goes on where it stopped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>

#include "app/lifecycle/app_lifecycle.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/prefs/preference_store.h"
#include "run_bikegame.h"

namespace {

// The braces zero every field not set here, so an event carries only its type and window event id.
// SDL keeps that id in a Uint8, hence the cast.
SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  return event;
}

SDL_Event appEvent(SDL_EventType type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

// A scene with a preference store and the lifecycle attached, already one frame old when a test
// gets it. `scene` is declared before `loop` because the loop is built from it. `store` is a plain
// pointer, while ownership of the store went into the scene's services.
struct Ride {
  explicit Ride(const std::string& prefsPath) {
    store = scene.services().add(std::make_unique<engine::PreferenceStore>(prefsPath));
    app::AppLifecycle::ensure(scene);
    loop.runFrame(1.0f / 60.0f);
  }
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::PreferenceStore* store = nullptr;
};

TEST(AppLifecycle, LeavingPausesTheRideAndItsSoundAndSavesTheStoreAndComingBackResumes) {
  // leaves[i] pairs with backs[i]. Both background events are answered by the same foreground
  // event, so it stands twice in `backs`.
  const SDL_Event leaves[] = {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                              appEvent(SDL_APP_WILLENTERBACKGROUND), appEvent(SDL_APP_DIDENTERBACKGROUND)};
  const SDL_Event backs[] = {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_RESTORED),
                             appEvent(SDL_APP_DIDENTERFOREGROUND), appEvent(SDL_APP_DIDENTERFOREGROUND)};
  for (int i = 0; i < 4; ++i) {
    const std::string path = tempPath("lifecycle-" + std::to_string(i) + ".sqlite");
    // A file left by an earlier run could already hold 42.5 and satisfy the disk check below
    // without any save.
    std::filesystem::remove(path);
    Ride ride(path);
    // Half speed tells restoring from resetting: a resume that simply set the scale to 1 would
    // fail.
    ride.scene.clock().setTimeScale(0.5f);  // a slow-motion moment, restored as it was
    ride.store->setFloat("Best_1", 42.5f);
    // Without a pending change here, the check for none after leaving would prove nothing.
    ASSERT_TRUE(ride.store->hasUnsavedChanges());

    // No frame runs before the checks, so the pause and the save must both happen within the
    // dispatch itself.
    engine::WindowEvents::of(ride.scene).dispatch(leaves[i]);
    EXPECT_EQ(ride.scene.clock().timeScale(), 0.0f) << i;
    EXPECT_TRUE(engine::AudioEngine::of(ride.scene).paused()) << i;
    EXPECT_FALSE(ride.store->hasUnsavedChanges()) << i;
    // A second store opened on the same path can't see the first one's memory, so the value has to
    // come from the file.
    EXPECT_FLOAT_EQ(engine::PreferenceStore(path).getFloat("Best_1"), 42.5f) << i << ": not on disk";
    const double before = ride.scene.clock().time();
    ride.loop.runFrame(1.0f / 60.0f);
    EXPECT_EQ(ride.scene.clock().time(), before) << i << ": the ride went on while away";

    engine::WindowEvents::of(ride.scene).dispatch(backs[i]);
    EXPECT_FLOAT_EQ(ride.scene.clock().timeScale(), 0.5f) << i;
    EXPECT_FALSE(engine::AudioEngine::of(ride.scene).paused()) << i;
    std::filesystem::remove(path);
  }
}

TEST(AppLifecycle, TheSoundPausedBeforeLeavingStaysPausedAndARepeatedLeavePausesOnce) {
  const std::string path = tempPath("lifecycle-repeat.sqlite");
  Ride ride(path);
  engine::AudioEngine::of(ride.scene).setPaused(true);
  engine::WindowEvents::of(ride.scene).dispatch(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // This second leave arrives with the scale already 0. Remembering that as the scale to restore
  // would leave the game stopped after the single return, where 1 is expected.
  engine::WindowEvents::of(ride.scene).dispatch(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  engine::WindowEvents::of(ride.scene).dispatch(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(ride.scene.clock().timeScale(), 1.0f);
  EXPECT_TRUE(engine::AudioEngine::of(ride.scene).paused());
  std::filesystem::remove(path);
}

TEST(AppLifecycle, AReplacedPauseHookDecidesThePause) {
  const std::string path = tempPath("lifecycle-hook.sqlite");
  Ride ride(path);
  int pauses = 0, resumes = 0;
  // The default pause would set the time scale to 0; these hooks only count, so the scale stays at
  // 1.
  app::AppLifecycle::ensure(ride.scene).setPauseHook({[&] { ++pauses; }, [&] { ++resumes; }});
  ride.store->setInt("Ads_Counter", 3);
  engine::WindowEvents::of(ride.scene).dispatch(appEvent(SDL_APP_WILLENTERBACKGROUND));
  engine::WindowEvents::of(ride.scene).dispatch(appEvent(SDL_APP_DIDENTERBACKGROUND));
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(ride.scene.clock().timeScale(), 1.0f) << "the hook decides, not the default";
  // Replacing the hook replaces the pause alone: the counter set above is still saved on leaving.
  EXPECT_FALSE(ride.store->hasUnsavedChanges());
  engine::WindowEvents::of(ride.scene).dispatch(appEvent(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_EQ(resumes, 1);
  std::filesystem::remove(path);
}

}  // namespace

#include "app/lifecycle/phone_keys.h"

namespace {

TEST(PhoneKeys, TheBackKeyActsAsEscapeAndOtherKeysPassUnchanged) {
  // Press and release are both translated, otherwise Escape would go down and never come up.
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event back{};
    back.type = type;
    back.key.keysym.sym = SDLK_AC_BACK;
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    app::translateBackKey(back);
    EXPECT_EQ(back.key.keysym.sym, SDLK_ESCAPE);
    EXPECT_EQ(back.key.keysym.scancode, SDL_SCANCODE_ESCAPE);
  }
  // The counterpart: a translation that ignored which key it was given would pass the loop above
  // but fail here.
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.sym = SDLK_SPACE;
  space.key.keysym.scancode = SDL_SCANCODE_SPACE;
  app::translateBackKey(space);
  EXPECT_EQ(space.key.keysym.sym, SDLK_SPACE);
}

}  // namespace
