// "Watch" in the game: from the end-of-level menu after track 1 ridden to its finish, and from the
// crashed menu after a crash on track 2, the attempt just ended plays again to its end (the finish
// pose bit for bit; after a crash the ragdoll where it lies), with pause, a quarter speed and
// restart from keys, the gamepad and the on-screen buttons. While watching no game event is
// raised and no menu changes; leaving returns to the same menu, whose Play Again still works.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "run_bikegame.h"

namespace {

// What a watched game showed.
struct Watched {
  std::vector<std::string> watchLogs;      // the watch's own log lines, in order
  std::string finalPose;                   // the recorder's final pose bits at the end of the attempt
  std::vector<std::string> menus;          // the menus that became current
  long long watchFrom = -1, watchTo = -1;  // frames of the watch's start and its leaving
  int changesWhileWatching = 0;            // events raised and menus asked for or shown in between
  int errors = 0;
  std::vector<double> hips;  // the live rider's hips at the last sample before the watch
};

Watched readWatched(const std::string& trace) {
  Watched w;
  for (const auto& line : readTrace(trace)) {
    const std::string kind = line["kind"];
    const long long frame = line["frame"];
    if (kind == "log") {
      const std::string text = line["text"];
      if (line["level"] == "error") ++w.errors;
      if (text.rfind("Watch: ", 0) == 0) w.watchLogs.push_back(text.substr(7));
      if (text.rfind("Watch: the attempt", 0) == 0) w.watchFrom = frame;
      if (text == "Watch: back to the menu") w.watchTo = frame;
      const auto pose = text.find("; final pose ");
      if (text.rfind("Run finished", 0) == 0 || text.rfind("Run crashed", 0) == 0) w.finalPose = text.substr(pose + 13);
    }
    if (kind == "menu" && !line["current"].is_null()) w.menus.push_back(line["current"]);
    const bool during = w.watchFrom >= 0 && w.watchTo < 0 && frame > w.watchFrom;
    if (during && (kind == "event" || kind == "menu" || kind == "menu-request")) {
      ++w.changesWhileWatching;
      ADD_FAILURE() << "while watching: " << line.dump();
    }
    if (kind == "sample" && line["of"] == "tag:CyclistHips" && line["found"] == true && w.watchFrom < 0)
      w.hips = line["position"].get<std::vector<double>>();
  }
  return w;
}

bool has(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

}  // namespace

TEST(WatchRun, TheFinishedAttemptPlaysToItsFinishWithPauseQuarterSpeedAndRestart) {
  const std::string script = tempPath("watch_finish.json"), trace = tempPath("watch_finish.jsonl");
  // The replay starts at 36 s; each control at a whole second of it.
  writeText(script, R"({"clock": "unscaled", "steps": [{"at": 0, "autopilot": true},
    {"at": 36, "click": "Watch"},
    {"at": 38, "hold": "<Keyboard>/space"}, {"at": 38.1, "release": "<Keyboard>/space"},
    {"at": 39, "click": "Watch Pause"},
    {"at": 40, "hold": "<Keyboard>/s"}, {"at": 40.1, "release": "<Keyboard>/s"},
    {"at": 44, "click": "Watch Slow"},
    {"at": 45, "hold": "<Keyboard>/r"}, {"at": 45.1, "release": "<Keyboard>/r"},
    {"at": 46, "hold": "<Gamepad>/buttonWest"}, {"at": 46.1, "release": "<Gamepad>/buttonWest"},
    {"at": 46.5, "hold": "<Gamepad>/buttonWest"}, {"at": 46.6, "release": "<Gamepad>/buttonWest"},
    {"at": 47, "click": "Watch Restart"},
    {"at": 80, "click": "Watch Back"},
    {"at": 81, "click": "Play Again"},
    {"at": 83, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --track 1 --prefs " + tempPath("watch_finish.db") + " --script " + script +
                        " --trace " + trace),
            0);
  const Watched w = readWatched(trace);
  EXPECT_EQ(w.errors, 0);
  ASSERT_GE(w.watchFrom, 0);
  ASSERT_GT(w.watchTo, w.watchFrom);
  EXPECT_EQ(w.changesWhileWatching, 0);
  // Pausing holds the replay's time, a quarter speed plays a quarter of real time (4 s -> 1 s),
  // restart starts again from 0. A press lands in the frame of its time, before or after the
  // watch's own step in that frame: within a frame (1/60 s).
  const struct {
    const char* what;
    double at;  // s of the replay
  } expected[] = {{"paused at ", 2.0},       {"playing from ", 2.0}, {"quarter speed from ", 3.0},
                  {"full speed from ", 4.0}, {"from the start", -1}, {"paused at ", 1.0},
                  {"playing from ", 1.0},    {"from the start", -1}};
  std::vector<std::string> controls;
  for (const std::string& line : w.watchLogs) {
    if (line.rfind("the attempt", 0) != 0 && line.rfind("reached", 0) != 0 && line != "back to the menu")
      controls.push_back(line);
  }
  ASSERT_EQ(controls.size(), std::size(expected));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const std::string& line = controls[i];
    ASSERT_EQ(line.rfind(expected[i].what, 0), 0u) << i << ": " << line;
    if (expected[i].at >= 0)
      EXPECT_NEAR(std::stod(line.substr(std::strlen(expected[i].what))), expected[i].at, 0.021) << line;
  }
  ASSERT_FALSE(w.finalPose.empty());
  EXPECT_TRUE(has(w.watchLogs, "reached the end at step ")) << "the replay reached the finish";
  for (const std::string& line : w.watchLogs) {
    if (line.rfind("reached the end", 0) == 0)
      EXPECT_NE(line.find("final pose " + w.finalPose), std::string::npos) << line << " vs " << w.finalPose;
  }
  EXPECT_EQ(w.menus, (std::vector<std::string>{"Main Menu", "HUD", "End Of Level", "HUD", "HUD"}))
      << "back at the end-of-level menu, whose Play Again starts the track again";
  for (const auto& path : {script, trace, tempPath("watch_finish.db")}) std::filesystem::remove(path);
}

// Track 2's crash line of the game test: the bike crashes about 42 s in, the crashed menu is up by
// 45.7 s, the watch starts at 46.5 s while the fall is still being recorded.
TEST(WatchRun, TheCrashedAttemptPlaysToWhereTheRagdollLies) {
  const std::string script = tempPath("watch_crash.json"), trace = tempPath("watch_crash.jsonl");
  writeText(script, R"({"clock": "unscaled", "steps": [
    {"at": 1, "hold": "<Keyboard>/shift"},
    {"at": 6, "hold": "<Keyboard>/a"}, {"at": 7.5, "release": "<Keyboard>/a"},
    {"at": 46.3, "sample": ["tag:CyclistHips"]},
    {"at": 46.5, "click": "Watch"},
    {"at": 96, "click": "Watch Back"},
    {"at": 97, "click": "Play Again"},
    {"at": 99, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --track 2 --prefs " + tempPath("watch_crash.db") + " --script " + script +
                        " --trace " + trace),
            0);
  const Watched w = readWatched(trace);
  EXPECT_EQ(w.errors, 0);
  ASSERT_GT(w.watchTo, w.watchFrom);
  EXPECT_EQ(w.changesWhileWatching, 0);
  ASSERT_EQ(w.hips.size(), 3u);
  std::string end;
  for (const std::string& line : w.watchLogs) {
    if (line.rfind("reached the end", 0) == 0) end = line;
  }
  ASSERT_FALSE(end.empty()) << "the replay reached the end of the fall";
  std::istringstream rider(end.substr(end.find("rider at ") + 9));
  double x = 0, y = 0, z = 0;
  rider >> x >> y >> z;
  EXPECT_LT(std::hypot(x - w.hips[0], y - w.hips[1], z - w.hips[2]), 0.05)
      << "the replayed ragdoll ends where the live one lies: " << end;
  EXPECT_EQ(w.menus, (std::vector<std::string>{"Main Menu", "HUD", "Crashed", "HUD", "HUD"}));
  for (const auto& path : {script, trace, tempPath("watch_crash.db")}) std::filesystem::remove(path);
}
