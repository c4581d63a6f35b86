// Every engine and vehicle-base type registered once in the game's registry, and a scene that
// builds prefabs and scenes given as text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio/audio_types.h"
#include "platform/content/content_library.h"
#include "platform/content/content_types.h"
#include "platform/content/prefab.h"
#include "platform/core/core.h"
#include "events/events_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "vehicle/bicycle_types.h"
#include "vehicle/vehicle_types.h"

namespace authoring {

// Registration adds fields each time it runs, so it runs once per test program.
inline void registerEngineTypes() {
  static const bool registered = [] {
    auto& r = engine::TypeRegistry::global();
    engine::registerContentTypes(r);
    registerEventsTypes(r);
    engine::registerPhysicsTypes(r);
    engine::registerRenderTypes(r);
    engine::registerAudioTypes(r);
    engine::registerUiTypes(r);
    registerVehicleTypes(r);
    registerBicycleTypes(r);
    return true;
  }();
  (void)registered;
}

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
