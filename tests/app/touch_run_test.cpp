// The touch test scene ridden by touch alone, through the real executable: scripted fingers on the
// on-screen controls (pressed by name), the box car answering through the same Bike actions that
// keys and gamepads drive, and the control set chosen in the settings panel kept for the next run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/prefs/preference_store.h"

#include "tests/app/run_bikegame.h"

extern char** environ;

namespace {

struct Ride {
  std::vector<nlohmann::json> samples;  // the car, every half second
  int inputs = 0;
  std::vector<std::string> failedInputs;
  std::vector<std::string> errors;
};

Ride ride(const std::string& prefs, const std::string& steps) {
  const std::string script = tempPath("touch.json"), trace = tempPath("touch.jsonl");
  writeText(script, R"({"steps": [{"at": 0, "sample": ["tag:Player"], "every": 0.5}, )" + steps + "]}");
  EXPECT_EQ(runBikegame("--headless --scene touchtest --prefs " + prefs + " --script " + script + " --trace " + trace),
            0);
  Ride r;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "sample") r.samples.push_back(line);
    if (line["kind"] == "input" || line["kind"] == "click") {
      ++r.inputs;
      if (line["ok"] != true) r.failedInputs.push_back(line.dump());
    }
    if (line["kind"] == "log" && line["level"] == "error") r.errors.push_back(line["text"]);
  }
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
  return r;
}

// Where the car is at `t` (s): z forward along the start straight, and its heading (degrees, to the right).
struct Pose {
  float z = 0, x = 0, heading = 0;
};
Pose at(const Ride& r, double t) {
  for (const auto& s : r.samples) {
    if (std::fabs(s["t"].get<double>() - t) < 0.02) {
      const float yaw = s["euler"][1].get<float>();
      return {s["position"][2].get<float>(), s["position"][0].get<float>(), yaw > 180 ? yaw - 360 : yaw};
    }
  }
  ADD_FAILURE() << "no sample at " << t;
  return {};
}

TEST(TouchRun, TheFixedStickAndThePedalButtonRideTheCarForwardAndIntoARightTurn) {
  const Ride r = ride(tempPath("touch-prefs.db"), R"(
    {"at": 0.5, "pointer": "down", "id": 1, "on": "Accelerate Button"},
    {"at": 0.6, "pointer": "down", "id": 0, "on": "Steer Stick"},
    {"at": 2.0, "pointer": "drag", "id": 0, "on": "Steer Stick Base", "offset": [70, 0]},
    {"at": 3.0, "pointer": "up", "id": 0, "on": "Steer Stick Base"},
    {"at": 3.0, "quit": true})");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  EXPECT_EQ(r.inputs, 4);
  EXPECT_TRUE(r.failedInputs.empty()) << r.failedInputs.front();
  // Pedalled straight for 1.5 s, then steered right for one more.
  EXPECT_GT(at(r, 2.0).z - at(r, 0.5).z, 5.0f);
  EXPECT_NEAR(at(r, 2.0).heading, 0.0f, 0.5f);
  EXPECT_GT(at(r, 3.0).heading, 3.0f);
  EXPECT_GT(at(r, 3.0).x, at(r, 2.0).x + 0.5f);
}

TEST(TouchRun, TheSetChosenInTheGamesSettingsIsTheOneTheNextRaceShows) {
  const std::string prefs = tempPath("touch-choice.db"), script = tempPath("choice.json"),
                    trace = tempPath("choice.jsonl");
  std::filesystem::remove(prefs);
  // The main menu's Options, the free stick, Close: then quit, and start again on track 1.
  writeText(script, R"({"clock": "unscaled", "steps": [
    {"at": 1.0, "click": "Options"},
    {"at": 1.2, "click": "Controls 1"},
    {"at": 1.4, "click": "Close"},
    {"at": 1.6, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --prefs " + prefs + " --script " + script + " --trace " + trace), 0);
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "click") EXPECT_EQ(line["ok"], true) << line.dump();
  }
  // The thumb lands low on the left half and slides 35 px left and 35 px up: half the stick's
  // range each way. The fixed stick of set 0 is not there.
  writeText(script, R"({"steps": [
    {"at": 1.0, "pointer": "down", "id": 4, "on": "Steer Area", "offset": [-150, 120]},
    {"at": 1.2, "pointer": "drag", "id": 4, "on": "Steer Area", "offset": [-185, 85]},
    {"at": 1.2, "pointer": "down", "id": 5, "on": "Steer Stick Base"},
    {"at": 1.3, "sample": ["control:<Gamepad>/leftStick"], "every": 10},
    {"at": 1.4, "pointer": "up", "id": 4, "pos": [1, 1]},
    {"at": 1.5, "sample": ["control:<Gamepad>/leftStick"], "every": 10},
    {"at": 1.6, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --track 1 --prefs " + prefs + " --script " + script + " --trace " + trace), 0);
  std::vector<nlohmann::json> failed, sticks;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "input" && line["ok"] != true) failed.push_back(line);
    if (line["kind"] == "sample") sticks.push_back(line["value"]);
  }
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["on"], "Steer Stick Base");
  ASSERT_EQ(sticks.size(), 2u);
  EXPECT_NEAR(sticks[0][0].get<float>(), -0.5f, 1e-4f);
  EXPECT_NEAR(sticks[0][1].get<float>(), 0.5f, 1e-4f);
  EXPECT_EQ(sticks[1], nlohmann::json::array({0.0, 0.0}));
  for (const std::string& file : {prefs, script, trace}) std::filesystem::remove(file);
}

// The choice is saved when the settings panel closes: a game killed (SIGKILL) right after, with no
// clean exit to save the store, still starts with it.
TEST(TouchRun, TheSetChosenInTheSettingsSurvivesAKillRightAfterTheyClose) {
  const std::string prefs = tempPath("touch-kill.db"), script = tempPath("kill.json"), trace = tempPath("kill.jsonl");
  std::filesystem::remove(prefs);
  std::filesystem::remove(trace);
  writeText(script, R"({"clock": "unscaled", "steps": [
    {"at": 1.0, "click": "Options"},
    {"at": 1.2, "click": "Controls 1"},
    {"at": 1.4, "click": "Close"},
    {"at": 3600, "quit": true}]})");
  const pid_t pid = spawnBikegame({"--headless", "--prefs", prefs, "--script", script, "--trace", trace});
  ASSERT_NE(pid, -1);
  // The trace line of the Close click is written once the click has run (the panel closed).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (readText(trace).find(R"("name":"Close")") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
  ASSERT_NE(readText(trace).find(R"("name":"Close","ok":true)"), std::string::npos) << readText(trace);
  {
    engine::PreferenceStore store(prefs);  // what the next start reads
    EXPECT_EQ(store.getInt("TouchControls", -1), 1);
  }
  for (const std::string& file : {prefs, script, trace}) std::filesystem::remove(file);
}

}  // namespace

namespace {

// What the track autopilot held on every frame of its ride of a track: the stick, pedal and brake.
struct Controls {
  double t = 0;
  float steer = 0, pedal = 0, brake = 0;
};

constexpr const char* kFrame = "--frame-dt 0.02";  // one fixed step a frame: a frame's touch is that step's input
constexpr float kStickRange = 70.0f;               // the touch sticks' range (canvas units; 1 px headless at 1280x720)
constexpr double kHudIn = 1.0;                     // by then the HUD has slid in (s)

// The frames, and the frame on which the autopilot's ride reached the finish (0 when it did not).
std::vector<Controls> recordAutopilot(int track, const std::string& prefs, long long& finishFrame) {
  const std::string script = tempPath("record.json"), trace = tempPath("record.jsonl");
  writeText(script, R"({"steps": [{"at": 0, "autopilot": true},
    {"at": 0, "sample": ["control:<Gamepad>/leftStick", "control:<Gamepad>/buttonEast", "control:<Gamepad>/buttonSouth"]},
    {"at": 50, "quit": true}]})");
  EXPECT_EQ(runBikegame("--headless --track " + std::to_string(track) + " " + kFrame + " --prefs " + prefs +
                        " --script " + script + " --trace " + trace),
            0);
  std::vector<Controls> frames;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "log" && line["text"] == "Level Complete") finishFrame = line["frame"];
    if (line["kind"] != "sample") continue;
    const std::string of = line["of"];
    if (frames.empty() || frames.back().t != line["t"].get<double>()) frames.push_back({line["t"].get<double>()});
    const float value = line["value"][0];
    if (of.ends_with("leftStick")) frames.back().steer = value;
    if (of.ends_with("buttonEast")) frames.back().pedal = value;
    if (of.ends_with("buttonSouth")) frames.back().brake = value;
  }
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
  return frames;
}

// The same controls as touches: a thumb on the stick dragged to each frame's steering, a finger on
// the pedal and one on the brake button while they were held.
std::string touchesFor(const std::vector<Controls>& frames) {
  nlohmann::json steps = nlohmann::json::array();
  Controls held;
  bool first = true;
  for (const Controls& f : frames) {
    // The thumbs land once the HUD has come in; the bike takes no input before the countdown ends.
    if (f.t < kHudIn) continue;
    const double at = f.t - 0.005;  // inside the frame that ended at t
    if (first) steps.push_back({{"at", at}, {"pointer", "down"}, {"id", 0}, {"on", "Steer Stick"}});
    if (first || f.steer != held.steer) {
      steps.push_back({{"at", at},
                       {"pointer", "drag"},
                       {"id", 0},
                       {"on", "Steer Stick Base"},
                       {"offset", {f.steer * kStickRange, 0}}});
    }
    const std::pair<float Controls::*, const char*> buttons[] = {{&Controls::pedal, "Accelerate Button"},
                                                                 {&Controls::brake, "Brake Button"}};
    for (int b = 0; b < 2; ++b) {
      const float now = f.*buttons[b].first, before = first ? 0.0f : held.*buttons[b].first;
      if (now != before)
        steps.push_back(
            {{"at", at}, {"pointer", now == 1.0f ? "down" : "up"}, {"id", 1 + b}, {"on", buttons[b].second}});
    }
    held = f;
    first = false;
  }
  steps.push_back({{"at", 50}, {"quit", true}});
  return nlohmann::json{{"steps", steps}}.dump();
}

// The game started on a track: the HUD with its touch controls, the countdown, the ride. Track 1 runs
// straight downhill; track 3 winds, and a ride of it without the stick never reaches the finish.
class TouchTrackRun : public ::testing::TestWithParam<int> {};

TEST_P(TouchTrackRun, RiddenByTouchAloneFromTheCountdownToTheFinishLikeTheAutopilot) {
  const int track = GetParam();
  long long autopilotFinish = 0;
  const std::vector<Controls> frames = recordAutopilot(track, tempPath("autopilot-race.db"), autopilotFinish);
  ASSERT_GT(frames.size(), 500u);
  ASSERT_GT(autopilotFinish, 0) << "the autopilot did not finish track " << track;

  const std::string prefs = tempPath("touch-race.db"), script = tempPath("touch-race.json"),
                    trace = tempPath("touch-race.jsonl");
  writeText(script, touchesFor(frames));
  ASSERT_EQ(runBikegame("--headless --track " + std::to_string(track) + " " + kFrame + " --prefs " + prefs +
                        " --script " + script + " --trace " + trace),
            0);
  int touches = 0;
  long long countdownDone = 0, finish = 0;
  std::vector<std::string> failed, errors, menus;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "input") {
      ++touches;
      if (line["ok"] != true) failed.push_back(line.dump());
    }
    if (line["kind"] == "event" && line["name"] == "Countdown Complete" && countdownDone == 0)
      countdownDone = line["frame"];
    if (line["kind"] == "menu" && line["current"].is_string()) menus.push_back(line["current"]);
    const std::string text = line["kind"] == "log" ? line["text"].get<std::string>() : "";
    if (text == "Level Complete") finish = line["frame"];
    if (line["kind"] == "log" && (line["level"] == "error" || text == "Bike Crashed")) errors.push_back(text);
  }
  EXPECT_GT(touches, 100);
  EXPECT_TRUE(failed.empty()) << failed.front();
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_GT(countdownDone, 0) << "no countdown";
  ASSERT_GT(finish, countdownDone) << "the bike never reached the finish";
  // The same input through the touch controls rides the same ride, and the end-of-level menu comes.
  // A touch lands on a float pixel position, so the stick reads the autopilot's value to about
  // seven digits; over half a minute of riding that moves the finish by a few frames at most.
  EXPECT_NEAR(static_cast<double>(finish), static_cast<double>(autopilotFinish), 10.0);
  EXPECT_EQ(menus.back(), "End Of Level");
  for (const std::string& file : {prefs, script, trace, tempPath("autopilot-race.db")}) std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TouchTrackRun, ::testing::Values(1, 3),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

}  // namespace
