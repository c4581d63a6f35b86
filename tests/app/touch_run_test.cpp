// The touch test scene ridden by touch alone, through the real executable: scripted fingers on the
// on-screen controls (pressed by name), the box car answering through the same Bike actions that
// keys and gamepads drive, and the control set chosen in the settings panel kept for the next run.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/run_bikegame.h"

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

TEST(TouchRun, TheSetChosenInTheSettingsIsTheOneTheNextRideShows) {
  const std::string prefs = tempPath("touch-choice.db");
  std::filesystem::remove(prefs);
  const Ride choose = ride(prefs, R"(
    {"at": 0.2, "click": "Options"},
    {"at": 0.4, "click": "Controls 1"},
    {"at": 0.6, "click": "Close"},
    {"at": 0.8, "quit": true})");
  EXPECT_TRUE(choose.failedInputs.empty()) << choose.failedInputs.front();

  // The next run: the dynamic stick. The thumb lands low on the left half and steers left from
  // there while the other thumb pedals; the fixed stick is gone.
  const Ride r = ride(prefs, R"(
    {"at": 0.5, "pointer": "down", "id": 3, "on": "Accelerate Button"},
    {"at": 0.6, "pointer": "down", "id": 4, "on": "Steer Area", "offset": [-150, 120]},
    {"at": 2.0, "pointer": "drag", "id": 4, "on": "Steer Area", "offset": [-220, 120]},
    {"at": 2.0, "pointer": "down", "id": 5, "on": "Steer Stick Base"},
    {"at": 3.0, "pointer": "up", "id": 4, "pos": [1, 1]},
    {"at": 3.0, "quit": true})");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_EQ(r.failedInputs.size(), 1u);
  EXPECT_NE(r.failedInputs[0].find("Steer Stick Base"), std::string::npos) << r.failedInputs[0];
  EXPECT_GT(at(r, 2.0).z - at(r, 0.5).z, 5.0f);
  EXPECT_LT(at(r, 3.0).heading, -3.0f);
  std::filesystem::remove(prefs);
}

}  // namespace
