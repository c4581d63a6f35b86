// A newcomer's first play of the game a player starts, headless through the real executable: the
// main menu, Play, Track 1 (Track 2 still locked), the countdown, the ride to the finish, the
// end-of-level menu with its new-best badge, Next Level to track 2; a second launch with the same
// store finds the best time and track 2 open. A crash on track 2 ends at the crashed menu, and
// Play Again restarts the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/run_bikegame.h"

namespace {

struct Play {
  std::vector<std::string> menus;  // current menus in order, none left out
  std::vector<nlohmann::json> clicks;
  std::vector<std::string> logs;
  std::vector<std::string> events;
  bool badgeShown = false;
  float bestTime1 = -1;
  int errors = 0;
};

Play readPlay(const std::string& trace) {
  Play play;
  for (const auto& line : readTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind == "menu" && !line["current"].is_null()) play.menus.push_back(line["current"]);
    if (kind == "click") play.clicks.push_back(line);
    if (kind == "event") play.events.push_back(line["name"]);
    if (kind == "log") {
      play.logs.push_back(line["text"]);
      if (line["level"] == "error") ++play.errors;
    }
    if (kind == "sample" && line["of"] == "tag:NewBestBadge" && line["found"] == true) play.badgeShown = true;
    if (kind == "sample" && line["of"] == "var:Best Time 1") play.bestTime1 = line["value"];
  }
  return play;
}

bool contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines) {
    if (line == text) return true;
  }
  return false;
}

TEST(GameRun, ANewcomersFirstPlayFromTheMainMenuToTrackTwoAndBack) {
  const std::string prefs = tempPath("game_prefs.db"), script = tempPath("game.json"), trace = tempPath("game.jsonl");
  std::filesystem::remove(prefs);
  // Track 1 with the track autopilot (accelerate held, steering along the road), to the finish,
  // then Next Level into track 2 and a ride there.
  writeText(script, R"({"clock": "unscaled", "steps": [
    {"at": 0, "sample": ["tag:NewBestBadge", "var:Best Time 1"], "every": 0.5},
    {"at": 1, "click": "Play"},
    {"at": 2.4, "click": "Track 2"},
    {"at": 2.5, "click": "Track 1"},
    {"at": 3, "autopilot": true},
    {"at": 38, "autopilot": false},
    {"at": 38, "click": "Next Level"},
    {"at": 38, "hold": "<Keyboard>/shift"},
    {"at": 48, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --prefs " + prefs + " --script " + script + " --trace " + trace), 0);
  const Play first = readPlay(trace);
  EXPECT_EQ(first.errors, 0);
  EXPECT_TRUE(contains(first.logs, "Has 1: False"));
  EXPECT_EQ(first.menus, (std::vector<std::string>{"Main Menu", "Level Select", "HUD", "End Of Level", "HUD", "HUD"}))
      << "Next Level shows the HUD at once, and the level start slides it in again";
  ASSERT_EQ(first.clicks.size(), 4u);
  EXPECT_EQ(first.clicks[1]["ok"], false) << "track 2 is locked before track 1 has a time";
  EXPECT_EQ(first.clicks[1]["reason"], "not interactable");
  for (int i : {0, 2, 3}) EXPECT_EQ(first.clicks[i]["ok"], true) << first.clicks[i].dump();
  EXPECT_TRUE(contains(first.logs, "Level Complete"));
  EXPECT_EQ(std::count(first.events.begin(), first.events.end(), "Countdown Complete"), 2) << "track 2 under way";
  EXPECT_TRUE(first.badgeShown) << "a first finish is a new best";
  EXPECT_GT(first.bestTime1, 1.0f);

  // The second launch: the best time is found again and track 2 opens straight away.
  writeText(script, R"({"clock": "unscaled", "steps": [
    {"at": 0, "sample": ["var:Best Time 1"], "every": 0.5},
    {"at": 1, "click": "Play"},
    {"at": 2.5, "click": "Track 2"},
    {"at": 4, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --prefs " + prefs + " --script " + script + " --trace " + trace), 0);
  const Play second = readPlay(trace);
  EXPECT_TRUE(contains(second.logs, "Has 1: True"));
  EXPECT_FLOAT_EQ(second.bestTime1, first.bestTime1);
  ASSERT_EQ(second.clicks.size(), 2u);
  EXPECT_EQ(second.clicks[1]["ok"], true) << second.clicks[1].dump();
  EXPECT_EQ(second.menus.back(), "HUD");
  for (const auto& path : {prefs, script, trace}) std::filesystem::remove(path);
}

// Track 2: accelerate held and a short steer to the left 0.45 s into the ride take the bike off the
// land, where it crashes about 37 s later; the crashed menu's Play Again starts track 2 again.
// (The timings follow the ride model: a change to it or to track 2 may need new ones.)
TEST(GameRun, ACrashOnTrackTwoEndsAtTheCrashedMenuAndPlayAgainRestartsIt) {
  const std::string script = tempPath("crash.json"), trace = tempPath("crash.jsonl");
  writeText(script, R"({"clock": "unscaled", "steps": [
    {"at": 1, "hold": "<Keyboard>/shift"},
    {"at": 6, "hold": "<Keyboard>/a"},
    {"at": 7.5, "release": "<Keyboard>/a"},
    {"at": 52, "click": "Play Again"},
    {"at": 58, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --track 2 --prefs " + tempPath("crash_prefs.db") + " --script " + script +
                        " --trace " + trace),
            0);
  const Play play = readPlay(trace);
  EXPECT_EQ(play.errors, 0);
  EXPECT_TRUE(contains(play.logs, "Bike Crashed"));
  EXPECT_FALSE(contains(play.logs, "Level Complete"));
  EXPECT_EQ(play.menus, (std::vector<std::string>{"Main Menu", "HUD", "Crashed", "HUD", "HUD"}));
  ASSERT_EQ(play.clicks.size(), 1u);
  EXPECT_EQ(play.clicks[0]["ok"], true);
  EXPECT_EQ(std::count(play.events.begin(), play.events.end(), "Countdown Start"), 2)
      << "the restart counts down again";
  for (const auto& path : {script, trace}) std::filesystem::remove(path);
}

TEST(GameRun, TheTrackOptionGoesStraightIntoThatTrack) {
  const std::string trace = tempPath("track_option.jsonl");
  ASSERT_EQ(runBikegame("--headless --track 2 --seconds 6 --prefs " + tempPath("track_prefs.db") + " --trace " + trace),
            0);
  const Play play = readPlay(trace);
  EXPECT_EQ(play.menus, (std::vector<std::string>{"Main Menu", "HUD"}));
  EXPECT_TRUE(contains(play.events, "Countdown Start"));
  std::filesystem::remove(trace);
}

}  // namespace

// The same script in the same game gives the same trace, byte for byte: two rides of track 1 to
// the finish, the second followed by an interstitial (AdFrequency 2), so the ads service's
// initialisation, loads and show all take part.
TEST(GameRun, TwoHeadlessRunsOfTheSameScriptGiveTheSameTrace) {
  const std::string script = tempPath("same.json"), data = tempPath("same-data");
  writeText(script, R"({"steps": [
    {"at": 1, "click": "Play"},
    {"at": 2, "click": "Track 1"},
    {"at": 3, "autopilot": true},
    {"at": 42, "click": "Play Again"},
    {"at": 86, "quit": true}]})");
  std::string traces[2];
  for (std::string& trace : traces) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    ASSERT_EQ(runBikegame("--headless --prefs " + data + "/prefs.db --script " + script + " --trace " + data +
                          "/trace.jsonl"),
              0);
    trace = readText(data + "/trace.jsonl");
  }
  EXPECT_NE(traces[0].find("Ad shown!"), std::string::npos) << "the second finish shows an interstitial";
  EXPECT_NE(traces[0].find("Ad loaded"), std::string::npos);
  const auto differ = std::mismatch(traces[0].begin(), traces[0].end(), traces[1].begin(), traces[1].end());
  EXPECT_TRUE(traces[0] == traces[1]) << "the traces differ from byte " << (differ.first - traces[0].begin());
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
}
