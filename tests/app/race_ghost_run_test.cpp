// "Race Ghost" and the difference to the best on the end-of-level menu, in the game a player
// starts (track 1, the autopilot riding). Four finishes in a row:
//   1. the first: a new best, no difference shown;
//   2. Play Again, setting off late: a slower finish, "+…" against the first;
//   3. Race Ghost: the ghost rides the slower run just finished (not the best), so the split
//      shows the rider well ahead of it;
//   4. Play Again: the stored best is the ghost again, level with a rider who rides as it did.
// (Times follow the ride model and track 1: the autopilot finishes in about 26.4 s; every second
// finish shows an interstitial ad first, which delays its menu by 3 s.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/prefs/preference_store.h"
#include "run_bikegame.h"

namespace {

struct Sample {
  double t;
  double value;  // NaN when the variable held none
};

struct RaceGhostPlay {
  std::vector<Sample> split, difference, timer;
  std::vector<double> clicks;                      // when each button was pressed (s)
  std::vector<std::vector<std::string>> restarts;  // per click, the events up to the new bike
  int errors = 0;
};

// A click's line follows the events its press raised in the same frame (script steps run first in
// a frame), so a restart's events are those of the click's frame and the ones after it.
RaceGhostPlay readPlay(const std::string& trace) {
  RaceGhostPlay play;
  long long frame = -1;
  std::vector<std::string> frameEvents;
  bool inRestart = false;
  for (const auto& line : readTrace(trace)) {
    const std::string kind = line["kind"];
    if (line["frame"] != frame) frame = line["frame"], frameEvents.clear();
    if (kind == "log" && line["level"] == "error") ++play.errors;
    if (kind == "event") {
      frameEvents.push_back(line["name"]);
      if (inRestart) play.restarts.back().push_back(line["name"]);
      if (line["name"] == "Bike Spawned") inRestart = false;
    }
    if (kind == "click") {
      EXPECT_EQ(line["ok"], true) << line.dump();
      play.clicks.push_back(line["t"]);
      play.restarts.push_back(frameEvents);
      inRestart = std::find(frameEvents.begin(), frameEvents.end(), "Bike Spawned") == frameEvents.end();
    }
    if (kind != "sample") continue;
    const Sample sample{line["t"], line["value"].is_number() ? line["value"].get<double>() : std::nan("")};
    if (line["of"] == "var:Timer") play.timer.push_back(sample);
    if (line["of"] == "var:GhostSplit") play.split.push_back(sample);
    if (line["of"] == "var:BestDifference") play.difference.push_back(sample);
  }
  return play;
}

// The last sample taken before `t`.
double at(const std::vector<Sample>& samples, double t) {
  double value = std::nan("");
  for (const Sample& s : samples) {
    if (s.t < t) value = s.value;
  }
  return value;
}

}  // namespace

TEST(RaceGhostRun, RaceGhostRidesTheRunJustFinishedForOneAttemptAndTheMenuShowsTheDifferenceToTheBestBefore) {
  const std::string data = tempPath("race-ghost-data"), script = tempPath("race-ghost.json"),
                    trace = tempPath("race-ghost.jsonl");
  std::filesystem::create_directories(data);
  writeText(script,
            R"({"steps": [{"at": 0, "sample": ["var:GhostSplit", "var:BestDifference", "var:Timer"], "every": 0.1},
    {"at": 0, "autopilot": true},
    {"at": 36, "autopilot": false}, {"at": 36, "click": "Play Again"},
    {"at": 44, "autopilot": true},
    {"at": 78, "autopilot": false}, {"at": 78, "click": "Race Ghost"},
    {"at": 78, "autopilot": true},
    {"at": 115, "autopilot": false}, {"at": 115, "click": "Play Again"},
    {"at": 115, "autopilot": true},
    {"at": 128, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --track 1 --prefs " + data + "/prefs.db --script " + script + " --trace " + trace),
            0);
  const RaceGhostPlay play = readPlay(trace);
  EXPECT_EQ(play.errors, 0);
  ASSERT_EQ(play.clicks.size(), 3u) << "Play Again, Race Ghost, Play Again";
  EXPECT_EQ(play.restarts[1], play.restarts[0]) << "Race Ghost restarts as Play Again does";
  EXPECT_EQ(play.restarts[0],
            (std::vector<std::string>{"Cleanup", "Menu Ready", "Load Level", "Level Loaded", "Bike Spawned"}));

  // Each end-of-level menu, where the timer holds the finish: no difference after the first
  // finish, then the difference to the first (the best before each later finish).
  std::vector<double> finishes;
  for (double t : play.clicks) finishes.push_back(at(play.timer, t));
  EXPECT_TRUE(std::isnan(at(play.difference, play.clicks[0]))) << "a first finish has no best to compare with";
  const double slower = finishes[1] - finishes[0];
  ASSERT_GT(slower, 1.5) << "the second ride set off late";
  EXPECT_NEAR(at(play.difference, play.clicks[1]), slower, 0.011);
  EXPECT_NEAR(at(play.difference, play.clicks[2]), finishes[2] - finishes[0], 0.011);

  // The third ride races the second, slower run: well ahead of it all the way.
  for (double t = 88; t < 108; t += 2) EXPECT_LT(at(play.split, t), -1.5) << "at " << t << " s";
  // The fourth races the best again, riding as it did.
  for (double t = 124; t < 128; t += 1) EXPECT_NEAR(at(play.split, t), 0.0, 0.3) << "at " << t << " s";
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}

// With the Ghost setting off there is no ghost, but Race Ghost still gives one for the attempt it
// starts: the player asked for it. The attempt after that has none again.
TEST(RaceGhostRun, RaceGhostRidesEvenWithTheGhostSettingOffForThatAttemptOnly) {
  const std::string data = tempPath("race-ghost-off-data"), script = tempPath("race-ghost-off.json"),
                    trace = tempPath("race-ghost-off.jsonl");
  std::filesystem::create_directories(data);
  {
    engine::PreferenceStore store(data + "/prefs.db");
    store.setInt("Ghost", 0);
    ASSERT_TRUE(store.save());
  }
  writeText(script, R"({"steps": [{"at": 0, "sample": ["var:GhostSplit"], "every": 0.1},
    {"at": 8, "autopilot": true},
    {"at": 40, "autopilot": false}, {"at": 40, "click": "Race Ghost"}, {"at": 40, "autopilot": true},
    {"at": 80, "autopilot": false}, {"at": 80, "click": "Play Again"}, {"at": 80, "autopilot": true},
    {"at": 93, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --track 1 --prefs " + data + "/prefs.db --script " + script + " --trace " + trace),
            0);
  const RaceGhostPlay play = readPlay(trace);
  EXPECT_EQ(play.errors, 0);
  ASSERT_EQ(play.clicks.size(), 2u);
  for (double t = 12; t < 30; t += 2) EXPECT_TRUE(std::isnan(at(play.split, t))) << "no ghost at " << t << " s";
  for (double t = 50; t < 70; t += 2) EXPECT_LT(at(play.split, t), -1.5) << "the raced run at " << t << " s";
  for (double t = 88; t < 93; t += 1) EXPECT_TRUE(std::isnan(at(play.split, t))) << "no ghost again at " << t << " s";
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}

// The settings panel's "Ghost" switch, through the main menu's Options, is kept at once and shows
// the kept choice after a restart with the same store: the second launch's click turns it back on,
// which it would not if the switch had come up on again.
TEST(RaceGhostRun, TheGhostSwitchIsKeptAndShownAgainAfterARestart) {
  const std::string data = tempPath("ghost-switch-data"), script = tempPath("ghost-switch.json"),
                    trace = tempPath("ghost-switch.jsonl");
  std::filesystem::create_directories(data);
  writeText(script, R"({"clock": "unscaled", "steps": [{"at": 1, "click": "Options"}, {"at": 1.5, "click": "Ghost"},
    {"at": 2, "quit": true}]})");
  for (const int expected : {0, 1}) {
    SCOPED_TRACE(expected);
    ASSERT_EQ(runBikegame("--headless --prefs " + data + "/prefs.db --script " + script + " --trace " + trace), 0);
    int clicks = 0;
    for (const auto& line : readTrace(trace)) {
      if (line["kind"] == "log" && line["level"] == "error") ADD_FAILURE() << line["text"];
      if (line["kind"] != "click") continue;
      EXPECT_EQ(line["ok"], true) << line.dump();
      ++clicks;
    }
    EXPECT_EQ(clicks, 2);
    engine::PreferenceStore store(data + "/prefs.db");
    EXPECT_EQ(store.getInt("Ghost", -1), expected);
  }
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}
