// The game scene holds track 1 as a placed copy of its prefab (scripts/make_game_scene.py writes
// it): the copy must follow the prefab, or the game would open on a stale track 1.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fixtures/shipped_content.h"

namespace {

nlohmann::json readJson(const std::string& relative) {
  std::ifstream in(fixtures::contentRoot() + "/" + relative);
  return nlohmann::json::parse(in);
}

// The prefab's local ids as the scene numbers them (offset past the scene's own ids).
void offsetIds(nlohmann::json& node, int by) {
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) {
      if ((key == "id" || key == "ref") && value.is_number_integer()) {
        value = value.get<int>() + by;
      } else {
        offsetIds(value, by);
      }
    }
  } else if (node.is_array()) {
    for (auto& value : node) offsetIds(value, by);
  }
}

TEST(GameScene, TrackOneInTheSceneIsTheTrackOnePrefab) {
  const nlohmann::json scene = readJson("scenes/game.scene.json");
  nlohmann::json track = readJson("prefabs/Tracks/Track 1.prefab.json")["root"];
  offsetIds(track, 100000);
  track["id"] = 1;
  track["name"] = "Track 1";
  const nlohmann::json* placed = nullptr;
  for (const auto& object : scene["objects"]) {
    if (object.value("name", "") == "Track 1") placed = &object;
  }
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(*placed, track) << "track 1 changed: run python3 scripts/make_game_scene.py";
}

}  // namespace
