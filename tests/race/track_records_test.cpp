// Track records and their displays: the stars a best time earns, and the best-time label.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text.h"
#include "race/show_best_time.h"
#include "race/star_rating.h"
#include "race_fixture.h"

namespace {

using race_test::RaceGame;

// Star objects of a StarRating on track 1 (thresholds 60, 90, 120), "+" shown and "-" hidden.
std::string starsFor(float bestTime) {
  RaceGame game;
  // The best time has to be in place before the rating is switched on, because the stars are read
  // straight after setActive with no frame run in between.
  game.bestTime(1).Value(bestTime);
  const auto roots =
      game.library().loadSceneText("stars.scene.json", R"({"objects": [{"name": "Rating", "active": false,
      "components": [{"type": "StarRating", "fields": {"trackDetails": {"asset": "tracks/1"},
                      "stars": [{"ref": 1}, {"ref": 2}, {"ref": 3}]}}],
      "children": [{"id": 1, "name": "Star 0"}, {"id": 2, "name": "Star 1"}, {"id": 3, "name": "Star 2"}]}]})",
                                   game.scene);
  EXPECT_TRUE(game.library().errors().all().empty());
  // A failed EXPECT does not stop the helper, so this return keeps roots[0] from being read on an
  // empty list. The text matches no row, so the calling test fails as well.
  if (roots.size() != 1) return "not built";
  engine::GameObject* rating = roots[0];
  rating->setActive(true);
  std::string shown;
  // Children are visited in scene order, the same order as the refs in "stars", so character i of
  // the result belongs to threshold i.
  for (engine::Transform* star : rating->transform().children()) shown += star->gameObject().activeSelf() ? "+" : "-";
  return shown;
}

TEST(StarRating, AStarIsEarnedByATimeWithinItsThreshold) {
  struct Row {
    float best;
    const char* stars;
  };
  // The comparison is inclusive and made star by star: 75 misses 60 but is within 90 and 120,
  // giving "-++", while 60 exactly earns all three. A best time of 0 also passes every threshold,
  // although the best-time label shows 0 as "NA".
  const Row rows[] = {{75, "-++"}, {60, "+++"}, {90, "-++"}, {120, "--+"}, {121, "---"}, {0, "+++"}};
  for (const Row& row : rows) EXPECT_EQ(starsFor(row.best), row.stars) << "best time " << row.best;
}

TEST(StarRating, MoreStarsThanThresholdsSetsThoseItReachesThenFails) {
  RaceGame game;
  game.bestTime(1).Value(80);
  // A, B and C start in the opposite state to the one expected, so each check proves that the
  // rating wrote to the star. With 80, A (60) goes off while B (90) and C (120) come on. D has
  // index 3, past the last threshold.
  const auto roots = game.library().loadSceneText("stars.scene.json", R"({"objects": [{"name": "Rating",
      "components": [{"type": "StarRating", "fields": {"trackDetails": {"asset": "tracks/1"},
                      "stars": [{"ref": 1}, {"ref": 2}, {"ref": 3}, {"ref": 4}]}}],
      "children": [{"id": 1, "name": "A", "active": true}, {"id": 2, "name": "B", "active": false},
                   {"id": 3, "name": "C", "active": false}, {"id": 4, "name": "D", "active": true}]}]})",
                                                  game.scene);
  ASSERT_EQ(roots.size(), 1u);
  auto active = [&](const char* star) { return roots[0]->transform().find(star)->gameObject().activeSelf(); };
  EXPECT_FALSE(active("A"));
  EXPECT_TRUE(active("B"));
  EXPECT_TRUE(active("C"));
  EXPECT_TRUE(active("D")) << "the fourth star has no threshold and is left alone";
  // The failed lookup ends up in the log as one error instead of escaping from loadSceneText, and
  // the stars set before it keep their new state.
  EXPECT_EQ(game.log.count(engine::LogLevel::Error, "IndexOutOfRangeError"), 1);
}

// A best-time label on a canvas; `fields` are the ShowBestTime fields.
engine::Text& label(RaceGame& game, const std::string& fields) {
  // The label writes its text during the load, so callers store the best time first. The returned
  // reference belongs to the game's scene and must not outlive the game.
  game.library().loadSceneText("label.scene.json",
                               R"({"objects": [{"name": "Canvas",
      "components": [{"type": "Canvas"}],
      "children": [{"name": "Best", "components": [{"type": "Text"}, {"type": "ShowBestTime", "fields": )" +
                                   fields + R"(}]}]}]})",
                               game.scene);
  return *game.scene.find("Canvas/Best")->getComponent<engine::Text>();
}

TEST(ShowBestTime, WritesTheTimeWithTwoDecimalsAndASizeMarkedSeconds) {
  struct Row {
    float best;
    const char* fields;
    const char* text;
  };
  // The suffix size is 48 unless a row sets it, and 30.5 is written without padding zeros. 61.257
  // rounds to 61.26. A time of 0 means none has been set: "NA", or an empty text with showNA off.
  const Row rows[] = {
      {12.5f, R"({"trackIdx": 2})", "12.50<size=48>S"},
      {61.257f, R"({"trackIdx": 2, "suffixSize": 30.5})", "61.26<size=30.5>S"},
      {0, R"({"trackIdx": 2})", "NA"},
      {0, R"({"trackIdx": 2, "showNA": false})", ""},
  };
  for (const Row& row : rows) {
    RaceGame game;
    game.bestTime(2).Value(row.best);
    EXPECT_EQ(label(game, row.fields).text(), row.text) << row.fields << " with " << row.best;
  }
}

TEST(ShowBestTime, TrackMinusOneShowsTheLoadedTrack) {
  RaceGame game;
  game.bestTime(3).Value(33.333f);
  game.manager->LoadTrack(3);
  // The load is not complete when LoadTrack returns, so frames are run and the loaded track is
  // asserted before the label, whose empty fields leave the track number at its default, reads it.
  game.frames(3);
  ASSERT_EQ(GameManager::currentTrackLoaded, 3);
  EXPECT_EQ(label(game, "{}").text(), "33.33<size=48>S");
}

TEST(ShowBestTime, KeepsItsTextUntilUpdateGlyphAndAfterABadTrackNumber) {
  RaceGame game;
  game.bestTime(1).Value(80);
  engine::Text& text = label(game, R"({"trackIdx": 1})");
  // Storing 70 changes the record but not the label, which still shows the 80 it read at load
  // until UpdateGlyph reads again.
  GameManager::StoreBestTime(1, 70);
  EXPECT_EQ(text.text(), "80.00<size=48>S");
  auto& show = *text.gameObject().getComponent<ShowBestTime>();
  show.UpdateGlyph();
  EXPECT_EQ(text.text(), "70.00<size=48>S");

  // A second game has its own log, so the count below covers just the bad track number. The label
  // stays empty because the lookup fails before any text is written.
  RaceGame other;
  engine::Text& bad = label(other, R"({"trackIdx": 7})");
  EXPECT_EQ(bad.text(), "");
  EXPECT_EQ(other.log.count(engine::LogLevel::Error, "IndexOutOfRangeError"), 1);
}

TEST(TrackDetails, StarTimeOutsideTheTableFails) {
  RaceGame game;
  auto* track = game.library().findAsset<TrackDetails>("tracks/1");
  // Valid indices run from 0 to 2. Called directly, a bad index on either side throws to the
  // caller; inside a component the same error is found in the log.
  EXPECT_EQ(track->StarTime(2), 120.0f);
  EXPECT_THROW(track->StarTime(3), engine::IndexOutOfRangeError);
  EXPECT_THROW(track->StarTime(-1), engine::IndexOutOfRangeError);
}

}  // namespace
