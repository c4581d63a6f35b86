// Instant retry in the game: R, the gamepad's North button and the HUD's "Retry" button each
// restart the attempt through the pause menu's steps: cleanup, one frame, load-level, a new bike.
#include <gtest/gtest.h>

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
