// The components that wire a test scene as data: a spawner that makes copies of a prefab on start,
// on a call and on a key (through a keyboard shortcut), with calls after each copy; a counter shown
// on a label and in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring_fixture.h"
#include "platform/content/prefab_spawner.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/ui/counter_label.h"
#include "platform/ui/text.h"

namespace {

using engine::Vec3;

class SceneWiring : public authoring::ContentTest {
 protected:
  std::vector<engine::GameObject*> copies() {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* root : scene.rootObjects()) {
      if (root->name() == "Crate" && root->isAlive()) found.push_back(root);
    }
    return found;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(1.0f / 60.0f);
  }
  int infoLines(const std::string& text) const {
    int n = 0;
    for (const auto& line : log.lines()) n += line.level == engine::LogLevel::Info && line.text == text ? 1 : 0;
    return n;
  }
};

constexpr const char* kSpawnScene = R"({"objects": [
  {"name": "Spawn Point", "position": [1, 2, 3], "components": [
    {"id": 1, "type": "PrefabSpawner", "fields": {"prefab": {"prefab": "Test/Crate"}, "onSpawned": [
      {"target": {"ref": 2}, "method": "Add"}]}},
    {"type": "KeyShortcut", "fields": {"key": "<Keyboard>/r", "Response": [{"target": {"ref": 1}, "method": "Spawn"}]}}]},
  {"name": "Count", "components": [
    {"id": 3, "type": "Text"},
    {"id": 2, "type": "CounterLabel", "fields": {"label": {"ref": 3}, "labelFormat": "copies: {0}",
                                                 "logFormat": "spawned {0} of {0}"}}]}]})";

}  // namespace

TEST_F(SceneWiring, ASpawnerMakesACopyAtItsPoseOnStartOnEachCallAndOnEachKeyPress) {
  ASSERT_NE(library.loadPrefabText("Test/Crate", R"({"root": {"name": "Crate"}})"), nullptr) << errorText();
  ASSERT_FALSE(library.loadSceneText("wiring.scene.json", kSpawnScene, scene).empty()) << errorText();
  EXPECT_TRUE(copies().empty()) << "nothing is spawned before the spawner starts";
  frames(1);
  ASSERT_EQ(copies().size(), 1u);
  EXPECT_EQ(copies()[0]->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
  auto* spawner = scene.find("Spawn Point")->getComponent<engine::PrefabSpawner>();
  EXPECT_EQ(spawner->lastSpawned(), copies()[0]);

  spawner->Spawn();
  EXPECT_EQ(copies().size(), 2u);

  // Held for several frames, the key spawns once; pressed again, once more.
  engine::InputSystem& input = engine::InputSystem::ensure(scene);
  input.setControl("<Keyboard>/r", 1.0f);
  frames(5);
  input.setControl("<Keyboard>/r", 0.0f);
  frames(2);
  EXPECT_EQ(copies().size(), 3u);
  input.setControl("<Keyboard>/r", 1.0f);
  frames(2);
  EXPECT_EQ(copies().size(), 4u);
  for (engine::GameObject* copy : copies()) EXPECT_EQ(copy->transform().position(), Vec3(1.0f, 2.0f, 3.0f));

  // Each copy ran the calls after it: the counter counted every one, on its label and in the log.
  auto* counter = scene.find("Count")->getComponent<engine::CounterLabel>();
  EXPECT_EQ(counter->count(), 4);
  EXPECT_EQ(scene.find("Count")->getComponent<engine::Text>()->text(), "copies: 4");
  EXPECT_EQ(infoLines("spawned 1 of 1"), 1);
  EXPECT_EQ(infoLines("spawned 4 of 4"), 1);
  EXPECT_EQ(library.errors().count(), 0) << errorText();
}

TEST_F(SceneWiring, ASpawnerWithoutAPrefabSaysSoAndMakesNoCalls) {
  const char* text = R"({"objects": [{"name": "Empty Spawner", "components": [
    {"type": "PrefabSpawner", "fields": {"onSpawned": [{"target": {"ref": 2}, "method": "Add"}]}},
    {"id": 2, "type": "CounterLabel"}]}]})";
  ASSERT_FALSE(library.loadSceneText("empty.scene.json", text, scene).empty()) << errorText();
  frames(1);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
  EXPECT_EQ(scene.find("Empty Spawner")->getComponent<engine::CounterLabel>()->count(), 0);
}
