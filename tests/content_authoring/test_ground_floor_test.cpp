// The test ground's floor: a bike that leaves the world (here: spawned beyond the terrain's edge)
// lands on the floor tagged "Ground" below it and crashes the normal way, with the scene's crash
// response, instead of falling for ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "authoring_fixture.h"
#include "events/game_event.h"
#include "platform/content/resources.h"
#include "platform/math/angles.h"

namespace {

std::filesystem::path contentRoot() {
  const char* source = std::getenv("BK_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

}  // namespace

TEST(TestGroundFloor, ABikeBeyondTheTerrainsEdgeCrashesOnTheFloorBelow) {
  authoring::registerEngineTypes();
  engine::LogCapture log;
  engine::ContentLibrary library{contentRoot()};
  library.loadAssets();
  int crashes = 0;
  const int observer = Vorlo::GameEvents::GameEvent::addRaiseObserver(
      [&](const Vorlo::GameEvents::GameEvent& event) { crashes += event.name() == "Crash" ? 1 : 0; });
  {
    engine::Scene scene;
    library.attach(scene);
    engine::FrameLoop loop{scene};
    ASSERT_FALSE(library.loadScene("scenes/testground.scene.json", scene).empty());
    // The terrain spans 320 m around the origin; the bike starts 40 m beyond its edge, on its side
    // as a bike that has tumbled off the world comes down.
    engine::GameObject* start = scene.find("Bike Start");
    ASSERT_NE(start, nullptr);
    start->transform().setPosition({200.0f, 2.0f, 0.0f});
    start->transform().setRotation(engine::fromEuler({0.0f, 0.0f, 90.0f}));
    for (int i = 0; i < 200 && crashes == 0; ++i) loop.runFrame(engine::kFixedStepSeconds);
    engine::GameObject* bike = scene.findWithTag("Player");
    ASSERT_NE(bike, nullptr) << "the bike is still in the world";
    EXPECT_NEAR(bike->transform().position().y, -24.0f, 1.0f) << "on the floor";
  }
  Vorlo::GameEvents::GameEvent::removeRaiseObserver(observer);
  EXPECT_EQ(crashes, 1);
  EXPECT_EQ(log.count(engine::LogLevel::Info, "Bike Crashed"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}
