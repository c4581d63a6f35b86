// A small game for the race-flow tests: three tiny tracks ("Tracks/Track 1" to 3, each one named
// object), their records and best-time variables, the cleanup and load-level events, an in-memory
// preference store and a file-backed remote configuration, and a scene with the game manager and
// track 1 already in place. A journal notes, per frame, every event raised and every change of the
// track objects in the scene.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game_types.h"
#include "events/float_variable.h"
#include "events/game_event.h"
#include "menus/menu_manager.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/remote_config.h"
#include "race/game_manager.h"
#include "race/track_details.h"

namespace race_test {

inline const char* kAssets = R"({"assets": [
  {"id": "events/cleanup", "type": "GameEvent", "name": "Cleanup"},
  {"id": "events/load-level", "type": "GameEvent", "name": "Load Level"},
  {"id": "menus/main", "type": "EnumTag", "name": "Main Menu"},
  {"id": "variables/best-1", "type": "FloatVariable", "name": "Best 1"},
  {"id": "variables/best-2", "type": "FloatVariable", "name": "Best 2"},
  {"id": "variables/best-3", "type": "FloatVariable", "name": "Best 3"},
  {"id": "tracks/1", "type": "TrackDetails", "name": "Track 1",
   "fields": {"bestTime": {"asset": "variables/best-1"}, "starTimes": [60, 90, 120]}},
  {"id": "tracks/2", "type": "TrackDetails", "name": "Track 2",
   "fields": {"bestTime": {"asset": "variables/best-2"}, "starTimes": [30, 40, 50]}},
  {"id": "tracks/3", "type": "TrackDetails", "name": "Track 3",
   "fields": {"bestTime": {"asset": "variables/best-3"}, "starTimes": [20, 25, 30]}}
]})";

// The menu manager (when `withMenus`) with a main menu, the game manager and track 1.
inline std::string sceneText(bool withMenus) {
  const std::string menus = R"(
  {"name": "Menu Manager", "components": [{"type": "MenuManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Main Menu", "components": [{"type": "BasicMenu", "fields": {"menuType": {"asset": "menus/main"}}}],
     "children": [{"name": "Content"}]}]},)";
  return std::string(R"({"objects": [)") + (withMenus ? menus : "") + R"(
  {"id": 1, "name": "Track 1"},
  {"name": "Game Manager", "components": [{"type": "GameManager", "fields": {
    "CleanupGameEvent": {"asset": "events/cleanup"},
    "LoadLevelGameEvent": {"asset": "events/load-level"},
    "mainMenuTag": {"asset": "menus/main"},
    "CurrentTrack": {"ref": 1},
    "TrackDetails": [{"asset": "tracks/1"}, {"asset": "tracks/2"}, {"asset": "tracks/3"}]}}]}
]})";
}

// What the store holds when the game starts.
using StoredPrefs = std::function<void(engine::PreferenceStore&)>;

class RaceGame {
  // Declared first: the content's assets and the log outlive the scene.
  std::filesystem::path configFile_;
  engine::ContentLibrary library_;
  int observer_ = 0;
  std::string lastTracks_ = "Track 1";

 public:
  engine::LogCapture log;

  // `configText`: the remote configuration document the fetch brings.
  explicit RaceGame(const StoredPrefs& stored = {}, const std::string& configText = "{}", bool withMenus = true)
      : configFile_(std::filesystem::temp_directory_path() /
                    ("bk_race_config_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json")),
        library_((app::registerGameTypes(engine::TypeRegistry::global()),
                  std::filesystem::temp_directory_path() / "bk_race_no_such_content")) {
    std::ofstream(configFile_) << configText;
    GameManager::currentTrackLoaded = 1;  // as when the program starts
    EXPECT_EQ(library_.loadAssetText("race.assets.json", kAssets), 0);
    for (int n = 1; n <= 3; ++n) {
      library_.loadPrefabText("Tracks/Track " + std::to_string(n),
                              R"({"root": {"name": "Track )" + std::to_string(n) + R"("}})");
    }
    library_.attach(scene);
    prefs = scene.services().add(std::make_unique<engine::PreferenceStore>(""));
    if (stored) stored(*prefs);
    engine::RemoteConfigSettings settings;
    settings.source = configFile_.string();
    config = scene.services().add(std::make_unique<engine::RemoteConfig>(settings));
    observer_ = Vorlo::GameEvents::GameEvent::addRaiseObserver([this](const auto& event) { note(event.name()); });
    library_.loadSceneText("race.scene.json", sceneText(withMenus), scene);
    manager = GameManager::Instance.get();
  }
  ~RaceGame() {
    Vorlo::GameEvents::GameEvent::removeRaiseObserver(observer_);
    std::filesystem::remove(configFile_);
  }

  // Runs frames and notes the track objects whenever they change.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.runFrame(0.02);
      const std::string now = trackNames();
      if (now != lastTracks_) note("tracks " + now);
      lastTracks_ = now;
    }
  }

  // Waits (up to 5 s of wall time) until the configuration fetch has been delivered.
  void deliverFetch() {
    for (int i = 0; i < 500 && config->pendingFetches() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      config->pump();
    }
  }

  // Names of the root objects that are tracks, in creation order ("Track 1").
  std::string trackNames() const {
    std::string names;
    for (engine::GameObject* root : scene.rootObjects()) {
      if (root->name().rfind("Track ", 0) == 0) names += (names.empty() ? "" : ",") + root->name();
    }
    return names.empty() ? "none" : names;
  }

  FloatVariable& bestTime(int track) {
    return *library_.findAsset<FloatVariable>("variables/best-" + std::to_string(track));
  }
  engine::ContentLibrary& library() { return library_; }

  std::string journal;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::PreferenceStore* prefs = nullptr;
  engine::RemoteConfig* config = nullptr;
  GameManager* manager = nullptr;

 private:
  void note(const std::string& what) {
    journal += (journal.empty() ? "" : " | ") + std::to_string(scene.clock().frameCount()) + " " + what;
  }
};

}  // namespace race_test
