// One attempt from the load to the end menu, through the shipped race test scene: the timings of
// the road, the first-come rule of finish and crash, the pause, the timer's life, the countdown
// enabled again mid-run, and R restarting the attempt.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "menus/menu_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text.h"
#include "race_test_game.h"

namespace {

using race_test::Entry;
using race_test::RaceTestGame;
using Vorlo::Menus::MenuManager;

constexpr double kTolerance = 1e-4;  // game time is a sum of float frame steps

Entry must(const Entry* entry, const std::string& what) {
  if (!entry) throw std::runtime_error("never happened: " + what);
  return *entry;
}

// The first menu-ready that follows the load of the attempt.
Entry hudReady(const RaceTestGame& g) { return must(g.find("Menu Ready", 1, g.find("Load Level")), "HUD ready"); }

std::string labelText(RaceTestGame& g) {
  return g.countdown().transform().child(0).gameObject().getComponent<engine::Text>()->text();
}

TEST(LevelLifecycle, TheRoadOfOneAttemptWithoutAds) {
  RaceTestGame g;
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  EXPECT_EQ(g.players(), 1);
  const Entry ready = hudReady(g);
  const Entry start = must(g.find("Countdown Start"), "countdown start");
  const Entry complete = must(g.find("Countdown Complete"), "countdown complete");
  EXPECT_NEAR(start.t - ready.t, 0.5, kTolerance);
  EXPECT_NEAR(complete.t - start.t, 4.0, kTolerance);
  // The HUD was asked for on the load, then the level was announced and the bike spawned.
  EXPECT_EQ(must(g.find("menu HUD"), "HUD").frame, must(g.find("Load Level"), "load").frame);
  EXPECT_EQ(must(g.find("Bike Spawned"), "spawn").frame, must(g.find("Load Level"), "load").frame);

  g.seconds(1.0f);
  g.raise("events/level-complete");
  const Entry finish = must(g.find("Level Complete"), "finish");
  ASSERT_TRUE(g.runUntil("menu End Of Level", 1, 5.0f));
  EXPECT_NEAR(must(g.find("menu End Of Level"), "end menu").t - finish.t, 2.0, kTolerance);
  EXPECT_EQ(g.log().count(engine::LogLevel::Info, "Level Complete"), 1);
  ASSERT_TRUE(g.runUntil("Menu Ready", 2, 2.0f));
  EXPECT_TRUE(MenuManager::Instance->IsCurrentMenu(MenuManager::Instance->MenuHelper->EndOfLevelMenuTag));
}

struct FirstComeCase {
  const char* name;
  const char* first;
  const char* second;
  const char* menu;
  double wait;  // from the first event to the menu (s)
};

class FirstCome : public ::testing::TestWithParam<FirstComeCase> {};

// Whichever of finish and crash comes first decides the attempt; the other changes nothing.
TEST_P(FirstCome, OnlyTheFirstOnesMenuOpens) {
  const FirstComeCase& c = GetParam();
  RaceTestGame g;
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  g.seconds(1.0f);
  const std::size_t before = g.journal.size();
  g.raise(c.first);
  const Entry first = g.journal.at(before);  // the raise itself, before what its answers raise
  g.seconds(0.1f);
  g.raise(c.second);
  g.seconds(5.0f);
  EXPECT_EQ(g.count("menu End Of Level") + g.count("menu Crashed"), 1);
  EXPECT_NEAR(must(g.find(std::string("menu ") + c.menu), c.menu).t - first.t, c.wait, kTolerance);
  EXPECT_EQ(g.log().count(engine::LogLevel::Info, "Bike Crashed"), g.count("Crash"));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FirstCome,
    ::testing::Values(FirstComeCase{"FinishThenCrash", "events/level-complete", "events/crash", "End Of Level", 2.0},
                      FirstComeCase{"CrashThenFinish", "events/crash", "events/level-complete", "Crashed", 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A pause holds the wait after the HUD, the countdown and the timer: in game time nothing changes,
// only the frames between them grow by the pause.
TEST(LevelLifecycle, APauseHoldsTheWaitTheCountdownAndTheTimer) {
  constexpr int kPauseFrames = 50;
  RaceTestGame g;
  auto pause = [&] {
    g.scene.clock().setTimeScale(0.0f);
    g.frames(kPauseFrames);
    g.scene.clock().setTimeScale(1.0f);
  };
  ASSERT_TRUE(g.runUntil("Menu Ready"));
  g.seconds(0.2f);
  pause();  // in the half-second wait
  ASSERT_TRUE(g.runUntil("Countdown Start"));
  g.seconds(1.5f);
  const std::string shownBefore = labelText(g);
  const engine::Vec3 scaleBefore = g.countdown().transform().child(0).localScale();
  g.scene.clock().setTimeScale(0.0f);
  g.frames(kPauseFrames);  // in the countdown
  EXPECT_EQ(labelText(g), shownBefore);
  EXPECT_EQ(g.countdown().transform().child(0).localScale(), scaleBefore);
  g.scene.clock().setTimeScale(1.0f);
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  g.seconds(1.0f);
  const float timerBefore = g.timer().Value();
  pause();  // riding
  EXPECT_EQ(g.timer().Value(), timerBefore + 0.0f);

  const Entry ready = hudReady(g);
  const Entry start = must(g.find("Countdown Start"), "start");
  const Entry complete = must(g.find("Countdown Complete"), "complete");
  EXPECT_NEAR(start.t - ready.t, 0.5, kTolerance);
  EXPECT_EQ(start.frame - ready.frame, 25 + kPauseFrames);
  EXPECT_NEAR(complete.t - start.t, 4.0, kTolerance);
  EXPECT_EQ(complete.frame - start.frame, 200 + kPauseFrames);
}

// The HUD coming back from the pause menu raises menu-ready again, but starts no second countdown.
TEST(LevelLifecycle, TheHudBackFromThePauseMenuStartsNoSecondCountdown) {
  RaceTestGame g;
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  const auto& tags = *MenuManager::Instance->MenuHelper;
  MenuManager::Instance->ShowMenu(tags.HudMenuTag, MenuManager::EaseDirection::Instant,
                                  MenuManager::EaseDirection::Instant);
  g.seconds(6.0f);
  EXPECT_EQ(g.count("Menu Ready"), 2);
  EXPECT_EQ(g.count("Countdown Start"), 1);
  EXPECT_EQ(g.count("Countdown Complete"), 1);
}

// The timer reads 0 from the spawn until the countdown completes, then grows by the frame step every
// frame, stops at the finish and keeps its value for the end-of-level menu.
TEST(LevelLifecycle, TheTimersWholeLife) {
  RaceTestGame g;
  g.timer().Value(12.5f);  // left over from an earlier attempt
  ASSERT_TRUE(g.runUntil("Bike Spawned"));
  EXPECT_EQ(g.timer().Value(), 0.0f);
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  EXPECT_EQ(g.timer().Value(), 0.0f);
  g.frames(100);
  EXPECT_NEAR(g.timer().Value(), 100 * RaceTestGame::kFrame, 1e-4);
  g.raise("events/level-complete");
  const float atFinish = g.timer().Value();
  g.seconds(4.0f);
  EXPECT_EQ(g.timer().Value(), atFinish);
  EXPECT_EQ(g.count("menu End Of Level"), 1);
}

// Switched off and on again while it runs, the countdown starts again at "3" with no tween of the old
// count left: it completes once, four seconds after the second start.
TEST(LevelLifecycle, EnablingTheCountdownAgainMidRunRestartsItCleanly) {
  RaceTestGame g;
  ASSERT_TRUE(g.runUntil("Countdown Start"));
  g.seconds(1.5f);
  ASSERT_EQ(labelText(g), "2");
  engine::GameObject& countdown = g.countdown();  // found by name only while active
  countdown.setActive(false);
  countdown.setActive(true);
  const double restartedAt = g.scene.clock().time();
  EXPECT_EQ(labelText(g), "3");
  EXPECT_EQ(engine::TweenSystem::of(g.scene).runningCount(), 1);
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  g.seconds(3.0f);
  EXPECT_EQ(g.count("Countdown Complete"), 1);
  EXPECT_NEAR(must(g.find("Countdown Complete"), "complete").t - restartedAt, 4.0, kTolerance);
  EXPECT_FALSE(countdown.activeSelf());
  EXPECT_EQ(countdown.transform().child(0).gameObject().getComponent<engine::Text>()->text(), "");
}

// R restarts through the cleanup and load-level events: the old bike goes, a new one stands on the
// podium, the timer is 0 and the countdown runs again. A restart in the wait after the finish takes
// the old attempt's menu with it.
TEST(LevelLifecycle, RRestartsTheAttempt) {
  RaceTestGame g;
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  g.seconds(1.0f);
  g.raise("events/level-complete");
  g.seconds(1.0f);
  g.pressKey("<Keyboard>/r", true);
  g.frames(1);
  g.pressKey("<Keyboard>/r", false);
  EXPECT_EQ(g.count("Cleanup"), 2);
  EXPECT_EQ(g.count("Load Level"), 2);
  g.frames(1);
  EXPECT_EQ(g.players(), 1);
  EXPECT_EQ(g.timer().Value(), 0.0f);
  ASSERT_TRUE(g.runUntil("Countdown Complete", 2));
  const Entry secondLoad = must(g.find("Load Level", 2), "second load");
  const Entry ready = must(g.find("Menu Ready", 1, &secondLoad), "HUD ready again");
  EXPECT_NEAR(must(g.find("Countdown Start", 1, &ready), "second countdown").t - ready.t, 0.5, kTolerance);
  EXPECT_EQ(g.count("menu End Of Level") + g.count("menu Crashed"), 0);  // the old attempt's wait opened nothing
  g.raise("events/ad-closed");                                           // an ad of the old attempt closing late
  EXPECT_EQ(g.count("menu End Of Level") + g.count("menu Crashed"), 0);
  const std::size_t before = g.journal.size();
  g.raise("events/crash");
  const Entry crash = g.journal.at(before);
  ASSERT_TRUE(g.runUntil("menu Crashed", 1, 4.0f));
  EXPECT_NEAR(must(g.find("menu Crashed"), "crash menu").t - crash.t, 3.0, kTolerance);
}

// Two level starts without a cleanup between them (a load-level event raised twice): the second
// spawns no bike beside the first, which would collide with it, and the attempt goes on.
TEST(LevelLifecycle, ASecondLevelStartWhileABikeIsOnTheTrackSpawnsNoSecondBike) {
  RaceTestGame g;
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  g.raise("events/load-level");
  g.frames(1);
  EXPECT_EQ(g.players(), 1);
  EXPECT_EQ(g.count("Bike Spawned"), 1);
  EXPECT_EQ(g.log().count(engine::LogLevel::Warning, "StartLevel ignored: a bike is already on the track"), 1);
  // A restart through the cleanup still brings a new bike.
  g.raise("events/cleanup");
  g.frames(1);
  g.raise("events/load-level");
  g.frames(1);
  EXPECT_EQ(g.players(), 1);
  EXPECT_EQ(g.count("Bike Spawned"), 2);
}

struct BrokenTrackCase {
  const char* name;
  const char* track;  // the track's template
  int bikes;          // bikes in the scene after the load
  int spawnedEvents;
  int errors;  // missing-reference errors logged
};

class BrokenTracks : public ::testing::TestWithParam<BrokenTrackCase> {};

// A track without a podium spawns no bike and raises nothing; a podium without its marker is a
// missing reference before any bike is made. The load itself goes on: the HUD and the countdown.
TEST_P(BrokenTracks, SpawnNothing) {
  const BrokenTrackCase& c = GetParam();
  RaceTestGame g(1, c.track);
  ASSERT_TRUE(g.runUntil("Countdown Complete"));
  EXPECT_EQ(g.players(), c.bikes);
  EXPECT_EQ(g.count("Bike Spawned"), c.spawnedEvents);
  EXPECT_EQ(g.log().count(engine::LogLevel::Error, "has no StartPodium"), c.errors);
  // The finish without a bike: "Level Complete" is logged, then the missing bike ends the step, and
  // neither ad nor menu follows.
  g.raise("events/level-complete");
  g.seconds(3.0f);
  EXPECT_EQ(g.log().count(engine::LogLevel::Info, "Level Complete"), 1);
  EXPECT_EQ(g.log().count(engine::LogLevel::Error, "no object tagged Player"), 1);
  EXPECT_EQ(g.count("menu End Of Level"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Podiums, BrokenTracks,
    ::testing::Values(BrokenTrackCase{"NoPodium", R"({"root": {"name": "Bare Track"}})", 0, 0, 0},
                      BrokenTrackCase{
                          "PodiumWithoutItsMarker",
                          R"({"root": {"name": "Odd Track", "children": [{"name": "Podium", "tag": "StartPodium"}]}})",
                          0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
