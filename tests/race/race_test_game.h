// One whole attempt in the shipped race test scene (content/scenes/racetest.scene.json, its wiring
// as shipped) on the small fixture track of tests/fixtures: the real bike, the menus and the
// managers, an in-memory preference store, an ads service that fails to initialise (so no ad is
// ever shown unless a case sets it up otherwise) and 0.02 s frames. A journal keeps the game time
// and frame of every game event and menu request.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "events/float_variable.h"
#include "events/game_event.h"
#include "menus/menu_manager.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"
#include "platform/core/system_order.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "race/game_manager.h"
#include "race/track_choice.h"

namespace race_test {

inline std::filesystem::path sourceRoot() {
  const char* source = std::getenv("BK_SOURCE_DIR");
  return source ? std::filesystem::path(source) : std::filesystem::path(".");
}

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Entry {
  double t;  // game time (s)
  long long frame;
  std::string what;  // an event's name, or "menu <tag>" for a menu request
};
// Entries are kept by value in the tests: the journal grows (and moves) as frames run.

class RaceTestGame {
  engine::ContentLibrary library_;
  engine::LogCapture log_;
  std::unique_ptr<engine::HeadlessInterstitialPresenter> presenter_;
  int eventObserver_ = 0;
  int menuObserver_ = 0;

 public:
  static constexpr float kFrame = 0.02f;

  // `trackText`: a track of the case's own in place of fixture track `track`.
  explicit RaceTestGame(int track = 1, const std::string& trackText = "")
      : library_((app::registerGameTypes(engine::TypeRegistry::global()), sourceRoot() / "content")) {
    library_.loadAssets();
    for (int n : {1, 2}) {
      const std::string path = "Tracks/Track " + std::to_string(n);
      const bool own = n == track && !trackText.empty();
      library_.loadPrefabText(
          path, own ? trackText : fileText(sourceRoot() / "tests/fixtures/race_tracks" / (path + ".prefab.json")));
    }
    library_.attach(scene);
    scene.services().add(std::make_unique<engine::PreferenceStore>(""));
    engine::HouseAdsSettings ads;
    ads.behaviour.initLatencySeconds = 0.0;
    ads.behaviour.initFailure = "no ads in these tests";
    presenter_ = std::make_unique<engine::HeadlessInterstitialPresenter>(engine::HeadlessPresenterSettings{});
    auto* service = scene.services().add(std::make_unique<engine::AdsService>(ads, presenter_.get()));
    scene.addSystem(*service, engine::system_order::kServices);
    eventObserver_ = Vorlo::GameEvents::GameEvent::addRaiseObserver([this](const auto& e) { note(e.name()); });
    menuObserver_ = Vorlo::Menus::MenuManager::addMenuRequestObserver(
        [this](const Vorlo::EnumTags::EnumTag* tag, const char*, const char*) {
          note("menu " + (tag ? tag->name() : std::string("none")));
        });
    scene.services().add(std::make_unique<TrackChoice>(TrackChoice{track}));
    library_.loadScene("scenes/racetest.scene.json", scene);
    GameManager::Instance->AdFrequency = 0;
  }
  ~RaceTestGame() {
    Vorlo::GameEvents::GameEvent::removeRaiseObserver(eventObserver_);
    Vorlo::Menus::MenuManager::removeMenuRequestObserver(menuObserver_);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Runs frames until `what` has been noted `nth` times (at most `limit` seconds).
  bool runUntil(const std::string& what, int nth = 1, float limit = 30.0f) {
    for (int i = 0; i < static_cast<int>(limit / kFrame) && count(what) < nth; ++i) loop.runFrame(kFrame);
    return count(what) >= nth;
  }

  int count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : journal) n += e.what == what ? 1 : 0;
    return n;
  }
  // The nth (1-based) entry of `what`, or of the first `what` after entry `after`.
  const Entry* find(const std::string& what, int nth = 1, const Entry* after = nullptr) const {
    bool open = after == nullptr;
    for (const Entry& e : journal) {
      if (after && e.frame == after->frame && e.what == after->what && e.t == after->t) {
        open = true;
        continue;
      }
      if (open && e.what == what && --nth == 0) return &e;
    }
    return nullptr;
  }

  void raise(const std::string& eventId) { library_.findAsset<Vorlo::GameEvents::GameEvent>(eventId)->Raise(); }
  FloatVariable& timer() { return *library_.findAsset<FloatVariable>("variables/timer"); }
  engine::GameObject& countdown() { return *scene.find("Countdown"); }
  int players() const {
    std::vector<engine::GameObject*> found;
    scene.findAllWithTag("Player", found);
    return static_cast<int>(found.size());
  }
  void pressKey(const std::string& path, bool down) {
    engine::InputSystem::of(scene).setControl(path, down ? 1.0f : 0.0f);
  }
  const engine::LogCapture& log() const { return log_; }

  std::vector<Entry> journal;
  engine::Scene scene;
  engine::FrameLoop loop{scene};

 private:
  void note(const std::string& what) { journal.push_back({scene.clock().time(), scene.clock().frameCount(), what}); }
};

}  // namespace race_test
