// The camera test scene ridden headless: the cart on its path beside the road keeps level with
// the vehicle the whole way along the straight.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "run_bikegame.h"

namespace {

const char* const kRide = R"({"steps": [
  {"at": 0, "sample": ["tag:Player", "tag:DollyCart"], "every": 0.25},
  {"at": 0.5, "hold": "<Keyboard>/shift"},
  {"at": 3.5, "quit": true}]})";

// The cart's path runs 5.5 m right of the road's centre line (x 0) along the straight; near its
// end the curve already leans into the bend that follows, and the nearest point with it.
constexpr double kPathX = 5.5;
constexpr double kStraightEndZ = 15.0;  // where the comparison stops, before the bend
constexpr double kTolerance = 0.25;     // (m); a cart left behind or stuck is off by metres

}  // namespace

TEST(CameraTestRun, TheCartKeepsLevelWithTheVehicleAlongTheStraight) {
  const std::string script = tempPath("cameratest.json"), trace = tempPath("cameratest.jsonl");
  writeText(script, kRide);
  ASSERT_EQ(runBikegame("--headless --scene cameratest --prefs " + tempPath("prefs.db") + " --script " + script +
                        " --trace " + trace),
            0);
  nlohmann::json lastVehicle;
  int compared = 0;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] != "sample") continue;
    if (line["of"] == "tag:Player") lastVehicle = line;
    if (line["of"] != "tag:DollyCart" || lastVehicle.is_null() || line["t"] != lastVehicle["t"]) continue;
    ASSERT_EQ(line["found"], true);
    const double vehicleZ = lastVehicle["position"][2];
    if (vehicleZ > kStraightEndZ) continue;
    const double cartX = line["position"][0], cartZ = line["position"][2];
    EXPECT_NEAR(cartZ, vehicleZ, kTolerance) << "at " << line["t"];
    EXPECT_NEAR(cartX, kPathX, kTolerance) << "at " << line["t"];
    ++compared;
  }
  EXPECT_GE(compared, 8);
  EXPECT_GT(double(lastVehicle["position"][2]), kStraightEndZ) << "the vehicle rode the whole straight";
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}
