// Game events wired through content files, and the game's own content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "events/float_variable.h"
#include "events_fixture.h"
#include "platform/content/content_library.h"

using Vorlo::GameEvents::GameEvent;

namespace {

using ContentWiring = EventsFixture;

// Without BK_SOURCE_DIR the test looks under the working directory, so a run by hand has to start
// from the source root for content/events to be found.
std::filesystem::path sourceDir() {
  const char* dir = std::getenv("BK_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

}  // namespace

TEST_F(ContentWiring, AListenerWiredInAPrefabCallsItsMethodWithTheConstantWhenTheEventIsRaised) {
  const auto root = std::filesystem::temp_directory_path() / "bk_events_wiring";
  // A failed ASSERT returns before the cleanup at the end, so leftovers of an earlier run are
  // removed first and cannot be loaded as extra assets.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Test");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the library reads it.
  std::ofstream(root / "events.assets.json")
      << R"({"assets": [{"id": "events/go", "type": "GameEvent", "name": "Go"}]})";
  std::ofstream(root / "Test" / "Starter.prefab.json") << R"({"root": {"name": "Starter", "components": [
      {"id": 1, "type": "Marker"},
      {"type": "GameEventListener", "fields": {
          "Event": {"asset": "events/go"},
          "Response": [{"target": {"ref": 1}, "method": "MarkFlag", "argument": true}]}}]}})";
  engine::ContentLibrary library(root);
  engine::LogCapture log;
  ASSERT_EQ(library.loadAssets(), 0);
  engine::Prefab* prefab = library.loadPrefab("Test/Starter");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject& copy = prefab->instantiate(scene);
  Marker& m = *copy.getComponent<Marker>();
  // MarkFlag writes name() through journal. The pointer is not part of the prefab data and starts
  // null, so it must be set before the raise.
  m.setName("Starter");
  m.journal = &journal;

  auto* go = library.findAsset<GameEvent>("events/go");
  ASSERT_NE(go, nullptr);
  go->Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"Starter:true"}));
  EXPECT_TRUE(log.lines().empty());
  // The library is local and ends before gtest calls TearDown, so the copy and its listener are
  // destroyed here, while the loaded event still exists.
  TearDown();
  std::filesystem::remove_all(root);
}

// The events folder only: other folders hold assets of types this suite does not register.
TEST_F(ContentWiring, TheGameEventsContentLoadsWithoutErrors) {
  engine::ContentLibrary library(sourceDir() / "content" / "events");
  EXPECT_EQ(library.loadAssets(), 0);
  EXPECT_NE(library.findAsset<GameEvent>("events/crash"), nullptr);
  EXPECT_NE(library.findAsset<FloatVariable>("variables/timer"), nullptr);
  EXPECT_EQ(library.findAssetByName("Speed"), library.findAsset("variables/speed"));
}
