// A downhill ground layout: the land tilted with the road, a road with its own heights, and the
// centre line the autopilot follows.
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"
#include "platform/render/terrain.h"
#include "race/track_road.h"

namespace {

// A 100 m square of land from (0, 0, 0) falling 0.1 m per metre along +z, with a road down its
// middle from a height of 20 m to 12 m.
const char* kSlope = R"({"objects": [{"name": "Land", "tag": "Terrain", "components": [
  {"type": "Terrain", "fields": {"generation": {"samples": 51, "size": 100, "noise": {"amplitude": 0, "baseHeight": 20}}}},
  {"type": "GroundLayout", "fields": {"landSlope": [0, -0.1], "road": {"followLand": false, "width": 6,
    "flattenHalfWidth": 4, "flattenBlend": 5, "points": [[50, 20, 10], [50, 16, 50], [50, 12, 90]]}}}]}]})";

TEST(TrackRoad, TheLandFallsWithTheSlopeAndTheRoadKeepsItsOwnHeights) {
  app::registerGameTypes(engine::TypeRegistry::global());
  engine::LogCapture log;
  engine::ContentLibrary library(std::filesystem::temp_directory_path() / "bk_track_road_none");
  engine::Scene scene;
  library.loadSceneText("slope.scene.json", kSlope, scene);
  ASSERT_TRUE(library.errors().all().empty());
  const TrackRoadLine road = findTrackRoad(scene);
  ASSERT_NE(road.owner, nullptr);
  ASSERT_EQ(road.centreLine->size(), 3u);
  EXPECT_FLOAT_EQ((*road.centreLine)[1].y, 16.0f) << "the point's own height, not the land's";
  const auto* terrain = road.owner->getComponent<engine::Terrain>();
  // Away from the road the land is the tilted plane; on the road it is the road bed.
  EXPECT_NEAR(terrain->sampleHeight({10, 0, 20}), 20.0f - 2.0f, 0.05f);
  EXPECT_NEAR(terrain->sampleHeight({10, 0, 80}), 20.0f - 8.0f, 0.05f);
  EXPECT_NEAR(terrain->sampleHeight({50, 0, 50}), 16.0f, 0.05f);
  EXPECT_NEAR(terrain->sampleHeight({52, 0, 30}), 18.0f, 0.05f);
}

TEST(TrackRoad, NoneWithoutATerrainOrARoad) {
  engine::Scene scene;
  EXPECT_EQ(findTrackRoad(scene).owner, nullptr);
  scene.createObject("Land").setTag("Terrain");
  EXPECT_EQ(findTrackRoad(scene).owner, nullptr);
}

}  // namespace
