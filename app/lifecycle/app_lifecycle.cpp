#include "app/lifecycle/app_lifecycle.h"

#include <SDL2/SDL.h>

#include <memory>

#include "menus/game_pause.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/prefs/preference_store.h"

namespace app {
namespace {

// Why the game is left, or nullptr when `event` does not leave it.
const char* leaving(const SDL_Event& event) {
  if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND)
    return "the app went to the background";
  if (event.type == SDL_APP_TERMINATING) return "the system is ending the app";
  if (event.type != SDL_WINDOWEVENT) return nullptr;
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return "the window lost the focus";
  if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) return "the window was minimised";
  return nullptr;
}

bool comingBack(const SDL_Event& event) {
  if (event.type == SDL_APP_DIDENTERFOREGROUND) return true;
  return event.type == SDL_WINDOWEVENT &&
         (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_RESTORED);
}

}  // namespace

AppLifecycle::AppLifecycle(engine::Scene& scene) : scene_(scene), hook_(defaultHook()) {
  GamePause::ensure(scene);  // made first (with the audio engine), so it outlives this service
  listenerId_ = engine::WindowEvents::ensure(scene).addListener([this](const SDL_Event& event) {
    if (const char* why = leaving(event)) {
      leave(why);
    } else if (comingBack(event)) {
      comeBack();
    }
  });
}

AppLifecycle::~AppLifecycle() {
  if (auto* events = scene_.services().get<engine::WindowEvents>()) events->removeListener(listenerId_);
}

// The game's pause owner holds the reason "away": coming back ends only that reason, so a pause
// menu shown meanwhile keeps the game paused until the player chooses.
AppLifecycle::PauseHook AppLifecycle::defaultHook() {
  PauseHook hook;
  hook.pause = [this] { GamePause::ensure(scene_).hold(GamePause::Reason::AppAway); };
  hook.resume = [this] { GamePause::ensure(scene_).release(GamePause::Reason::AppAway); };
  return hook;
}

void AppLifecycle::setPauseHook(PauseHook hook) { hook_ = hook.pause && hook.resume ? std::move(hook) : defaultHook(); }

void AppLifecycle::leave(const std::string& why) {
  if (!away_) {
    away_ = true;
    engine::Log::info("Paused: " + why);
    hook_.pause();
  }
  checkpoint();  // every leave saves: the app may not get another chance
}

void AppLifecycle::comeBack() {
  if (!away_) return;
  away_ = false;
  hook_.resume();
}

void AppLifecycle::checkpoint() {
  if (auto* store = scene_.services().get<engine::PreferenceStore>(); store && store->hasUnsavedChanges())
    store->save();
}

AppLifecycle& AppLifecycle::of(const engine::Scene& scene) { return scene.services().require<AppLifecycle>(); }

AppLifecycle& AppLifecycle::ensure(engine::Scene& scene) {
  if (auto* existing = scene.services().get<AppLifecycle>()) return *existing;
  return *scene.services().add(std::make_unique<AppLifecycle>(scene));
}

}  // namespace app
