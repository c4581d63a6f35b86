// The camera test scene ridden headless: the autopilot rides the bike down track 1, and the cart on
// its path beside the road keeps level with it the whole way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_bikegame.h"

namespace {

const char* const kRide = R"({"steps": [
  {"at": 0, "sample": ["tag:Player", "tag:DollyCart"], "every": 0.5},
  {"at": 8, "quit": true}]})";

// The cart's path runs straight beside the road, 8 m right of its centre line (x 0).
constexpr double kPathX = 8.0;
constexpr double kTolerance = 0.05;  // (m); a cart left behind or stuck is off by metres

}  // namespace

TEST(CameraTestRun, TheCartKeepsLevelWithTheBikeTheAutopilotRides) {
  const std::string script = tempPath("cameratest.json"), trace = tempPath("cameratest.jsonl");
  writeText(script, kRide);
  ASSERT_EQ(runBikegame("--headless --scene cameratest --prefs " + tempPath("prefs.db") + " --script " + script +
                        " --trace " + trace),
            0);
  nlohmann::json lastBike;
  int compared = 0;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] != "sample" || line["found"] != true) continue;
    if (line["of"] == "tag:Player") lastBike = line;
    if (line["of"] != "tag:DollyCart" || lastBike.is_null() || line["t"] != lastBike["t"]) continue;
    const double bikeZ = lastBike["position"][2];
    const double cartX = line["position"][0], cartZ = line["position"][2];
    EXPECT_NEAR(cartZ, bikeZ, kTolerance) << "at " << line["t"];
    EXPECT_NEAR(cartX, kPathX, kTolerance) << "at " << line["t"];
    ++compared;
  }
  EXPECT_GE(compared, 14);
  EXPECT_GT(double(lastBike["position"][2]), 50.0) << "the autopilot rode the bike down the road";
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}
