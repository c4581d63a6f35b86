// Instant retry in the game: R, the gamepad's North button and the HUD's "Retry" button each
// restart the attempt through the pause menu's steps: cleanup, one frame, load-level, a new bike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "run_bikegame.h"

TEST(InstantRetryRun, RTheNorthButtonAndTheRetryButtonEachRestartTheAttempt) {
  const std::string data = tempPath("retry-data"), script = tempPath("retry.json"), trace = tempPath("retry.jsonl");
  std::filesystem::create_directories(data);
  writeText(script, R"({"steps": [{"at": 0, "autopilot": true},
    {"at": 8, "hold": "<Keyboard>/r"}, {"at": 8.1, "release": "<Keyboard>/r"},
    {"at": 12, "click": "Retry"},
    {"at": 16, "hold": "<Gamepad>/buttonNorth"}, {"at": 16.1, "release": "<Gamepad>/buttonNorth"},
    {"at": 18, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --track 1 --prefs " + data + "/prefs.db --script " + script + " --trace " + trace),
            0);
  struct Restart {
    long long cleanupFrame = -1, loadFrame = -1;
    bool spawned = false;
  };
  std::vector<Restart> restarts;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "log" && line["level"] == "error") ADD_FAILURE() << line["text"];
    if (line["kind"] != "event" || line["t"].get<double>() < 7.0) continue;
    const std::string name = line["name"];
    if (name == "Cleanup") restarts.push_back({line["frame"].get<long long>()});
    if (restarts.empty()) continue;
    if (name == "Load Level" && restarts.back().loadFrame < 0) restarts.back().loadFrame = line["frame"];
    if (name == "Bike Spawned") restarts.back().spawned = true;
  }
  ASSERT_EQ(restarts.size(), 3u) << "R, Retry and North";
  for (const Restart& r : restarts) {
    EXPECT_EQ(r.loadFrame, r.cleanupFrame + 1) << "load-level one frame after cleanup";
    EXPECT_TRUE(r.spawned);
  }
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}

// From the crashed menu: track 4 ridden with accelerate held and a short steer to the right half a
// second after "GO" crashes about 14 s later (the timings follow the ride model and track 4; a
// change to either may need new ones). R, or the gamepad's North button, then restarts as the
// pause menu's Restart does: cleanup, load-level one frame later, a new bike, the HUD at once, and
// the new bike rides off after the countdown. The HUD's own Retry button is hidden there, so it
// cannot be pressed under the crashed menu (its Play Again does the same restart).
TEST(InstantRetryRun, RAndTheNorthButtonRestartFromTheCrashedMenu) {
  for (const char* control : {"<Keyboard>/r", "<Gamepad>/buttonNorth"}) {
    SCOPED_TRACE(control);
    const std::string script = tempPath("crash-retry.json"), trace = tempPath("crash-retry.jsonl");
    writeText(script, std::string(R"({"steps": [{"at": 0, "sample": ["tag:Player"], "every": 0.5},
      {"at": 5, "hold": "<Keyboard>/shift"}, {"at": 6, "hold": "<Keyboard>/d"}, {"at": 6.5, "release": "<Keyboard>/d"},
      {"at": 23.6, "click": "Retry"},
      {"at": 24, "hold": ")") +
                          control + R"("}, {"at": 24.1, "release": ")" + control + R"("},
      {"at": 34, "quit": true}]})");
    ASSERT_EQ(runBikegame("--headless --track 4 --prefs " + tempPath("crash-retry.db") + " --script " + script +
                          " --trace " + trace),
              0);
    std::vector<std::string> menus;
    long long crashedFrame = -1, cleanupFrame = -1, loadFrame = -1, spawnFrame = -1;
    double go = -1, fastest = 0;
    for (const auto& line : readTrace(trace)) {
      const std::string kind = line["kind"];
      if (kind == "log" && line["level"] == "error") ADD_FAILURE() << line["text"];
      if (kind == "menu" && !line["current"].is_null()) menus.push_back(line["current"]);
      if (kind == "menu" && line["current"] == "Crashed") crashedFrame = line["frame"];
      if (kind == "click") {
        EXPECT_EQ(line["ok"], false);
        EXPECT_EQ(line["reason"], "inactive") << "the HUD's Retry is hidden under the crashed menu";
      }
      if (crashedFrame < 0) continue;
      const long long frame = line["frame"];
      if (kind == "event" && line["name"] == "Cleanup" && cleanupFrame < 0) cleanupFrame = frame;
      if (kind == "event" && line["name"] == "Load Level" && loadFrame < 0) loadFrame = frame;
      if (kind == "event" && line["name"] == "Bike Spawned" && spawnFrame < 0) spawnFrame = frame;
      if (kind == "event" && line["name"] == "Countdown Complete") go = line["t"];
      if (kind == "sample" && go > 0 && line["found"] == true) {
        const auto& v = line["velocity"];
        fastest = std::max(fastest, std::hypot(v[0].get<double>(), v[1].get<double>(), v[2].get<double>()));
      }
    }
    ASSERT_GT(crashedFrame, 0) << "the ride crashed and the crashed menu came";
    EXPECT_GT(cleanupFrame, crashedFrame);
    EXPECT_EQ(loadFrame, cleanupFrame + 1) << "load-level one frame after cleanup";
    EXPECT_EQ(spawnFrame, loadFrame) << "a new bike";
    const auto crashed = std::find(menus.begin(), menus.end(), "Crashed");
    ASSERT_NE(crashed, menus.end());
    EXPECT_EQ(std::vector<std::string>(crashed + 1, menus.end()), (std::vector<std::string>{"HUD", "HUD"}))
        << "the HUD at once, then as the level start slides it in";
    EXPECT_GT(go, 24.0) << "the restart counted down again";
    EXPECT_GT(fastest, 3.0) << "and the new bike rides";
    for (const auto& path : {script, trace, tempPath("crash-retry.db")}) std::filesystem::remove(path);
  }
}
