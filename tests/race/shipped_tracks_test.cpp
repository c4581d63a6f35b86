// Every shipped track: its template instantiates without an error or a warning, with the objects
// the race flow relies on (the start podium high up, the finish trigger raising level-complete for
// the "Player", the terrain and its "Ground", the end podium, the level-camera viewpoint, the floor
// that catches a bike leaving the world), and its record has a picture, its own best-time variable
// and three star times that rise star by star.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "events/game_event.h"
#include "events/on_trigger.h"
#include "platform/content/content_library.h"
#include "platform/content/resources.h"
#include "platform/core/core.h"
#include "platform/physics/colliders.h"
#include "platform/render/terrain.h"
#include "race/end_podium.h"
#include "race/start_podium.h"
#include "race/track_details.h"

namespace {

constexpr int kShippedTracks = 5;

std::filesystem::path contentRoot() {
  const char* source = std::getenv("BK_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

// Every object of the subtree, depth first.
void collect(engine::GameObject& root, std::vector<engine::GameObject*>& out) {
  out.push_back(&root);
  for (engine::Transform* child : root.transform().children()) collect(child->gameObject(), out);
}

class ShippedTrack : public ::testing::TestWithParam<int> {
 protected:
  ShippedTrack() : content_((app::registerGameTypes(engine::TypeRegistry::global()), contentRoot())) {
    content_.loadAssets();
    content_.attach(scene);
  }
  engine::ContentLibrary content_;

 public:
  engine::Scene scene;
};

TEST_P(ShippedTrack, InstantiatesCleanlyWithEverythingTheRaceNeeds) {
  const int n = GetParam();
  engine::LogCapture log;
  engine::Prefab* prefab = engine::Resources::of(scene).load("Tracks/Track " + std::to_string(n));
  ASSERT_NE(prefab, nullptr);
  engine::GameObject& track = prefab->instantiate(scene);
  engine::FrameLoop loop(scene);
  loop.runFrame(0.02);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  }
  std::vector<engine::GameObject*> objects;
  collect(track, objects);
  auto tagged = [&](const char* tag) {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* o : objects) {
      if (o->compareTag(tag)) found.push_back(o);
    }
    return found;
  };

  // The start podium, with the place the bike is made at, high above the finish.
  const auto podiums = tagged("StartPodium");
  ASSERT_EQ(podiums.size(), 1u);
  auto* start = podiums[0]->getComponent<StartPodium>();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->bikeStart);
  const engine::Vec3 bikeStart = start->bikeStart->position();

  // The finish: a trigger volume whose OnTrigger raises level-complete for the "Player".
  auto* levelComplete = content_.findAsset<Vorlo::GameEvents::GameEvent>("events/level-complete");
  int finishes = 0;
  engine::Vec3 finishAt{0.0f};
  for (engine::GameObject* o : objects) {
    auto* relay = o->getComponent<OnTrigger>();
    if (!relay) continue;
    const engine::TypeInfo* type = engine::TypeRegistry::global().typeOf(*relay);
    auto* event = type->findField("onTriggerEnter")->valueIn<engine::Ref<Vorlo::GameEvents::GameEvent>>(*relay);
    auto* tag = type->findField("tagToDetect")->valueIn<std::string>(*relay);
    auto* volume = o->getComponent<engine::Collider>();
    if (event && event->get() == levelComplete && tag && *tag == "Player" && volume && volume->isTrigger()) {
      ++finishes;
      finishAt = o->transform().position();
    }
  }
  EXPECT_EQ(finishes, 1);
  EXPECT_GT(bikeStart.y, finishAt.y + 15.0f) << "a downhill: the start stands high above the finish";

  // The terrain and what crashes a bike: its surface, its obstacles and the floor under the world.
  const auto terrains = tagged("Terrain");
  ASSERT_EQ(terrains.size(), 1u);
  auto* terrain = terrains[0]->getComponentInChildren<engine::Terrain>(true);
  ASSERT_NE(terrain, nullptr);
  int groundColliders = 0;
  float lowestGround = 1e30f;
  for (engine::GameObject* o : tagged("Ground")) {
    if (auto* collider = o->getComponent<engine::Collider>(); collider && !collider->isTrigger()) {
      ++groundColliders;
      lowestGround = std::min(lowestGround, o->transform().position().y);
    }
  }
  EXPECT_GE(groundColliders, 2) << "the terrain's surface and the floor below it";
  EXPECT_LT(lowestGround, terrain->sampleHeight(bikeStart) - 20.0f) << "a floor well below the land";
  EXPECT_GT(bikeStart.y, terrain->sampleHeight(bikeStart)) << "the bike starts above the ground";

  int endPodiums = 0, levelCameras = 0;
  for (engine::GameObject* o : objects) {
    endPodiums += o->getComponent<EndPodium>() ? 1 : 0;
    levelCameras += o->name() == "Level Camera" ? 1 : 0;
  }
  EXPECT_EQ(endPodiums, 1);
  EXPECT_EQ(levelCameras, 1);
  scene.destroy(track);
  scene.flushDestroyed();
}

TEST_P(ShippedTrack, HasARecordWithAPictureItsOwnBestTimeAndThreeStarTimes) {
  const int n = GetParam();
  auto* record = content_.findAsset<TrackDetails>("tracks/" + std::to_string(n));
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->trackSprite);
  EXPECT_GE(record->trackSprite->width, 64);
  ASSERT_TRUE(record->bestTime);
  std::set<const FloatVariable*> others;
  for (int other = 1; other <= kShippedTracks; ++other) {
    if (other == n) continue;
    if (auto* r = content_.findAsset<TrackDetails>("tracks/" + std::to_string(other)); r && r->bestTime) {
      others.insert(r->bestTime.get());
    }
  }
  EXPECT_EQ(others.count(record->bestTime.get()), 0u) << "every track has a best-time variable of its own";
  ASSERT_EQ(record->starCount(), 3);
  // Thresholds rise star by star: a time within the first (the smallest) earns all three.
  EXPECT_GT(record->StarTime(0), 0.0f);
  EXPECT_LT(record->StarTime(0), record->StarTime(1));
  EXPECT_LT(record->StarTime(1), record->StarTime(2));
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrack, ::testing::Range(1, kShippedTracks + 1),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

}  // namespace
