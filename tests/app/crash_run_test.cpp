// The bike on the test ground, steered into the red crate: at riding speed the rider is thrown
// against it and the bike crashes; rolling into it at walking pace only stops the bike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run_bikegame.h"

namespace {

// Both rides take the same line: pedal from the start, steer right until the bike heads for the
// red crate (centre (0, 1, 9), faces at z = 8), then keep straight on. Only the pedalling differs.
std::string rideIntoTheRedCrate(double stopPedallingAt) {
  return R"({"steps": [
  {"at": 0, "sample": ["tag:Player"], "every": 0.25},
  {"at": 0.2, "hold": "<Keyboard>/shift"},
  {"at": 0.5, "hold": "<Keyboard>/d"},
  {"at": )" +
         std::to_string(stopPedallingAt) + R"(, "release": "<Keyboard>/shift"},
  {"at": 2.25, "release": "<Keyboard>/d"},
  {"at": 8, "quit": true}]})";
}

// What a ride showed: how often the crash was raised and logged, and where the bike got to.
struct RideOutcome {
  int crashEvents = 0;
  int crashLogs = 0;
  double crashZ = -1e9;     // the bike's last sampled z before the crash (m)
  double furthestZ = -1e9;  // the furthest the bike got along +z (m)
};

RideOutcome ride(const std::string& name, double stopPedallingAt) {
  const std::string script = tempPath(name + ".json"), trace = tempPath(name + ".jsonl");
  writeText(script, rideIntoTheRedCrate(stopPedallingAt));
  RideOutcome outcome;
  const int status = runBikegame("--headless --scene testground --prefs " + tempPath(name + ".db") + " --script " +
                                 script + " --trace " + trace);
  EXPECT_EQ(status, 0);
  double lastZ = -1e9;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "sample" && line["of"] == "tag:Player" && line["found"] == true) {
      lastZ = line["position"][2];
      outcome.furthestZ = std::max(outcome.furthestZ, lastZ);
    }
    if (line["kind"] == "event" && line["name"] == "Crash") {
      if (outcome.crashEvents == 0) outcome.crashZ = lastZ;
      ++outcome.crashEvents;
    }
    if (line["kind"] == "log" && line["text"] == "Bike Crashed") ++outcome.crashLogs;
  }
  for (const std::string& path : {script, trace, tempPath(name + ".db")}) std::filesystem::remove(path);
  return outcome;
}

}  // namespace

TEST(CrashRun, RidingIntoTheRedCrateAtSpeedCrashesTheBike) {
  // Pedalling all the way to the crate (reached at about 3.1 s), then no more: a rider who kept
  // pushing the bike against the wall would raise the crash again with every new touch.
  const RideOutcome hard = ride("crash_hard", 3.5);
  EXPECT_EQ(hard.crashEvents, 1) << "the crash sensor raises the crash once";
  EXPECT_EQ(hard.crashLogs, 1) << "the scene's crash response ran";
  EXPECT_GT(hard.crashZ, 5.0) << "the crash happened at the red crate, not on the way there";
  EXPECT_LT(hard.crashZ, 8.0) << "the bike was stopped at the crate's face";
}

TEST(CrashRun, RollingIntoTheRedCrateAtWalkingPaceOnlyStopsTheBike) {
  const RideOutcome gentle = ride("crash_gentle", 1.2);  // a short push (about 1.3 m/s at the crate), then coasting
  EXPECT_GT(gentle.furthestZ, 6.8) << "the bike reached the crate's face, so the ride did test the contact";
  EXPECT_LT(gentle.furthestZ, 8.0) << "the crate stopped it";
  EXPECT_EQ(gentle.crashEvents, 0);
  EXPECT_EQ(gentle.crashLogs, 0);
}
