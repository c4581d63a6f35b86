// Every engine and vehicle-base type registered once in the game's registry, and a scene that
// builds prefabs and scenes given as text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/game_types.h"
#include "platform/content/content_library.h"
#include "platform/content/prefab.h"
#include "platform/core/core.h"

namespace authoring {

inline void registerEngineTypes() { app::registerGameTypes(engine::TypeRegistry::global()); }

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() { registerEngineTypes(); }
  void TearDown() override {
    for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }

  // Builds the prefab text as "Test/<name>"; nullptr when nothing could be built.
  engine::GameObject* instantiate(std::string_view text, std::string_view name = "Thing") {
    engine::Prefab* prefab = library.loadPrefabText("Test/" + std::string(name), text);
    return prefab ? &prefab->instantiate(scene) : nullptr;
  }

  // The errors reported so far, one per line, for failure messages.
  std::string errorText() const {
    std::string text;
    for (const auto& e : library.errors().all()) text += e.describe() + "\n";
    return text;
  }

  engine::LogCapture log;
  engine::ContentLibrary library{std::filesystem::temp_directory_path()};
  engine::Scene scene;
  engine::FrameLoop loop{scene};
};

}  // namespace authoring
