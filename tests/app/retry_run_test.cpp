// The test ground's crash loop, headless: ride into the red crate, the camera goes after the
// rider's hips; R clears the bike and the ragdoll away and brings a new bike, which can crash again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "run_bikegame.h"

namespace {

// Pedal from the start, steer right until heading for the red crate, then straight on (the line of
// the crash run), from `from` seconds on.
std::string rideIntoTheCrate(double from) {
  auto at = [from](double t) { return std::to_string(from + t); };
  return R"({"at": )" + at(0.2) + R"(, "hold": "<Keyboard>/shift"},
  {"at": )" +
         at(0.5) + R"(, "hold": "<Keyboard>/d"},
  {"at": )" +
         at(2.25) + R"(, "release": "<Keyboard>/d"},
  {"at": )" +
         at(5.5) + R"(, "release": "<Keyboard>/shift"},)";
}

}  // namespace

TEST(RetryRun, RKeyClearsTheCrashAndBringsANewBikeThatCrashesAgain) {
  const std::string script = tempPath("retry.json"), trace = tempPath("retry.jsonl");
  writeText(script, R"({"steps": [
  {"at": 0, "sample": ["tag:CyclistHips", "tag:MainCamera"], "every": 0.25},
  )" + rideIntoTheCrate(0.0) +
                        R"(
  {"at": 6.0, "hold": "<Keyboard>/r"},
  {"at": 6.2, "release": "<Keyboard>/r"},
  )" + rideIntoTheCrate(6.5) +
                        R"(
  {"at": 12.5, "quit": true}]})");
  ASSERT_EQ(runBikegame("--headless --scene testground --prefs " + tempPath("retry.db") + " --script " + script +
                        " --trace " + trace),
            0);

  int crashes = 0, cleanups = 0, spawns = 0, errors = 0;
  double firstCrash = -1, cleanupAt = -1;
  double hipsAtRestX = 0, hipsAtRestZ = 0, cameraToHipsAtRest = 1e9, hipsAfterRetryZ = 1e9;
  for (const auto& line : readTrace(trace)) {
    const double t = line["t"];
    if (line["kind"] == "event" && line["name"] == "Crash") {
      ++crashes;
      if (firstCrash < 0) firstCrash = t;
    }
    if (line["kind"] == "event" && line["name"] == "Cleanup") {
      ++cleanups;
      cleanupAt = t;
    }
    if (line["kind"] == "event" && line["name"] == "Bike Spawned") ++spawns;
    if (line["kind"] == "log" && line["level"] == "error") ++errors;
    if (line["kind"] != "sample" || line["found"] != true) continue;
    if (line["of"] == "tag:CyclistHips" && t > 5.7 && t < 5.9) {
      hipsAtRestX = line["position"][0];
      hipsAtRestZ = line["position"][2];
    }
    if (line["of"] == "tag:MainCamera" && t > 5.7 && t < 5.9) {
      const double dx = double(line["position"][0]) - hipsAtRestX, dz = double(line["position"][2]) - hipsAtRestZ;
      cameraToHipsAtRest = std::sqrt(dx * dx + dz * dz);
    }
    if (line["of"] == "tag:CyclistHips" && t > 6.2 && t < 6.4) hipsAfterRetryZ = line["position"][2];
  }
  EXPECT_EQ(crashes, 2) << "one crash per bike";
  EXPECT_EQ(cleanups, 1);
  EXPECT_EQ(spawns, 2) << "the first bike and the one R brought";
  EXPECT_EQ(errors, 0);
  EXPECT_GT(firstCrash, 2.0);
  EXPECT_GT(cleanupAt, 5.9);
  // After the crash the camera chases the hips lying by the crate: about 5 m behind them.
  EXPECT_GT(hipsAtRestZ, 5.0) << "the rider lies by the crate";
  EXPECT_NEAR(cameraToHipsAtRest, 5.0, 1.0);
  // The new rider sits on the new bike at the start line again.
  EXPECT_LT(hipsAfterRetryZ, -3.0);
  for (const std::string& path : {script, trace, tempPath("retry.db")}) std::filesystem::remove(path);
}
