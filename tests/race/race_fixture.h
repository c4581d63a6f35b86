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

#include "events/float_variable.h"
#include "events/game_event.h"
#include "menus/menu_manager.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/remote_config.h"
#include "race/game_manager.h"
#include "race/track_details.h"
#include "tests/race/small_game.h"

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

using small_game::StoredPrefs;

class RaceGame : public small_game::SmallGame {
  std::filesystem::path configFile_;
  std::string lastTracks_ = "Track 1";

 public:
  // `configText`: the remote configuration document the fetch brings.
  explicit RaceGame(const StoredPrefs& stored = {}, const std::string& configText = "{}", bool withMenus = true)
      : SmallGame("race", kAssets, stored),
        configFile_(std::filesystem::temp_directory_path() /
                    ("bk_race_config_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json")) {
    std::ofstream(configFile_) << configText;
    engine::RemoteConfigSettings settings;
    settings.source = configFile_.string();
    config = scene.services().add(std::make_unique<engine::RemoteConfig>(settings));
    load("race", sceneText(withMenus));
    manager = GameManager::Instance.get();
  }
  ~RaceGame() override { std::filesystem::remove(configFile_); }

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
    return *library().findAsset<FloatVariable>("variables/best-" + std::to_string(track));
  }

  engine::RemoteConfig* config = nullptr;
  GameManager* manager = nullptr;
};

}  // namespace race_test
