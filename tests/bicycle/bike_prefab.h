// The shipped bike, instantiated from content/prefabs/Bike.prefab.json through the scene's
// Resources, with the game's content library (events, variables, tyre materials) on the real
// content folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_types.h"

#include "events/float_variable.h"
#include "events/game_event.h"
#include "platform/content/content_library.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_system.h"

namespace bike_prefab {

inline void registerGameTypes() { app::registerGameTypes(engine::TypeRegistry::global()); }

inline std::filesystem::path contentRoot() {
  const char* source = std::getenv("BK_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

inline constexpr const char* kPrefabPath = "prefabs/Bike";
// Axle height of the prefab's wheels above the ground (m): the tyre radius.
inline constexpr float kWheelRadius = 0.34f;

// The game's content with its assets loaded. Declare it before the scenes it is attached to: its
// assets must outlive them.
class Content {
 public:
  Content() : library_((registerGameTypes(), contentRoot())) { library_.loadAssets(); }

  engine::ContentLibrary& library() { return library_; }
  FloatVariable& speed() { return asset<FloatVariable>("variables/speed"); }
  Vorlo::GameEvents::GameEvent& crashEvent() { return asset<Vorlo::GameEvents::GameEvent>("events/crash"); }

  // Every content error so far, one per line, for failure messages.
  std::string errorText() const {
    std::string text;
    for (const auto& e : library_.errors().all()) text += e.describe() + "\n";
    return text;
  }

 private:
  template <class T>
  T& asset(const char* id) {
    T* found = library_.findAsset<T>(id);
    if (!found) throw engine::MissingReferenceError(std::string("the content has no asset ") + id);
    return *found;
  }

  engine::ContentLibrary library_;
};

// What a test that rides the bike holds, in the order it must be made: the log captured, the
// game's content (which outlives the scene), the scene with its frame loop and emulated input.
// Fixtures derive from SceneTest<>, or SceneTest<::testing::TestWithParam<P>> for a table.
template <class Base = ::testing::Test>
class SceneTest : public Base {
 protected:
  engine::LogCapture log;
  Content content;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::InputSystem& input = engine::InputSystem::ensure(scene);
};

}  // namespace bike_prefab
