// What the small games of the race and menu tests have in common: a content library that reads
// nothing from disk (assets, prefabs and the scene come from text), three one-object tracks
// ("Tracks/Track 1" to 3), an in-memory preference store filled by the test before the scene
// loads, and a journal that notes, per frame, every game event raised.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "events/game_event.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/preference_store.h"
#include "race/game_manager.h"

namespace small_game {

// What the store holds when the game starts.
using StoredPrefs = std::function<void(engine::PreferenceStore&)>;

class SmallGame {
  // Declared first: the content's assets and the log outlive the scene.
  engine::ContentLibrary library_;
  int observer_ = 0;

 public:
  engine::LogCapture log;

  SmallGame(const SmallGame&) = delete;
  SmallGame& operator=(const SmallGame&) = delete;
  virtual ~SmallGame() { Vorlo::GameEvents::GameEvent::removeRaiseObserver(observer_); }

  engine::ContentLibrary& library() { return library_; }

  std::string journal;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::PreferenceStore* prefs = nullptr;

 protected:
  // `name` names the asset file and the (missing) content folder in messages.
  SmallGame(const std::string& name, const char* assets, const StoredPrefs& stored)
      : library_((app::registerGameTypes(engine::TypeRegistry::global()),
                  std::filesystem::temp_directory_path() / ("bk_" + name + "_no_such_content"))) {
    GameManager::currentTrackLoaded = 1;  // as when the program starts
    EXPECT_EQ(library_.loadAssetText(name + ".assets.json", assets), 0);
    for (int n = 1; n <= 3; ++n) {
      library_.loadPrefabText("Tracks/Track " + std::to_string(n),
                              R"({"root": {"name": "Track )" + std::to_string(n) + R"("}})");
    }
    library_.attach(scene);
    prefs = scene.services().add(std::make_unique<engine::PreferenceStore>(""));
    if (stored) stored(*prefs);
  }

  // Loads the scene and starts the journal; the derived game calls it once it has added what the
  // scene needs at load.
  void load(const std::string& name, const std::string& sceneText) {
    observer_ = Vorlo::GameEvents::GameEvent::addRaiseObserver([this](const auto& event) { note(event.name()); });
    library_.loadSceneText(name + ".scene.json", sceneText, scene);
  }

  // Appended to each journal entry: what the derived game wants to see beside an event.
  virtual std::string context() const { return ""; }

  void note(const std::string& what) {
    journal += (journal.empty() ? "" : " | ") + std::to_string(scene.clock().frameCount()) + " " + what + context();
  }
};

}  // namespace small_game
