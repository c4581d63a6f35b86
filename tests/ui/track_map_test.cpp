// Track maps: the road drawn from its control points, fitted in the picture, with the start and the
// finish marked, on the land's colour.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/picture_description.h"
#include "platform/ui/track_map.h"

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba at(const engine::Picture& p, int x, int y) {
  const uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
  return {px[0], px[1], px[2], px[3]};
}

TEST(TrackMap, DrawsTheRoadWithItsStartAndFinishOnTheLand) {
  // An L-shaped road: 100 m up the picture, then 100 m to the right.
  const engine::Sprite map = engine::makeTrackMap(100, {{0, 0}, {0, 100}, {100, 100}}, {0.4f, 0.6f, 0.3f, 1});
  ASSERT_EQ(map->width, 100);
  // 14 % margins: the start (0, 0) lands at the bottom-left (14, 14), the finish at the top-right.
  const Rgba start = at(*map, 14, 14), finish = at(*map, 86, 86), bend = at(*map, 14, 60);
  const Rgba land = at(*map, 60, 30), corner = at(*map, 0, 0);
  EXPECT_GT(start.g, start.r + 60) << "green start";
  EXPECT_TRUE((finish.r < 40 && finish.g < 40) || (finish.r > 220 && finish.g > 220)) << "chequered finish";
  EXPECT_LT(bend.r, 80) << "dark asphalt along the first leg";
  EXPECT_NEAR(bend.r, bend.g, 10);
  EXPECT_GT(land.g, land.r) << "the land's green away from the road";
  EXPECT_EQ(land.a, 255);
  EXPECT_LT(corner.a, 128) << "rounded corners";
}

TEST(TrackMap, TheDescriptionRefusesAPathOfOnePointAndAnOversizedMap) {
  engine::PictureDescription d;
  d.kind = "trackMap";
  d.size = 128;
  d.path = {{0, 0}};
  EXPECT_NE(engine::pictureDescriptionProblem(d), "");
  d.path.push_back({10, 10});
  EXPECT_EQ(engine::pictureDescriptionProblem(d), "");
  EXPECT_NE(engine::buildPicture(d), nullptr);
  d.size = 4096;
  EXPECT_NE(engine::pictureDescriptionProblem(d), "");
}

TEST(TrackMap, IsTheSameWhicheverMapsWereMadeBefore) {
  // Maps of one size share the land's shading; a map of another size between them changes nothing.
  const std::vector<engine::Vec2> road = {{0, 0}, {30, 50}, {0, 100}};
  const engine::Vec4 land{0.5f, 0.6f, 0.3f, 1};
  const engine::Sprite small = engine::makeTrackMap(64, road, land);
  const engine::Sprite large = engine::makeTrackMap(100, road, {0.3f, 0.4f, 0.5f, 0.5f});
  EXPECT_EQ(engine::makeTrackMap(64, road, land)->rgba, small->rgba);
  EXPECT_EQ(engine::makeTrackMap(100, road, {0.3f, 0.4f, 0.5f, 0.5f})->rgba, large->rgba);
  EXPECT_EQ(at(*large, 50, 50).a, 128) << "the land's own alpha (0.5) scales its coverage";
}

}  // namespace
