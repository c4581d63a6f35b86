// The camera test scene ridden headless: the autopilot rides the bike along the test ground's
// road, and the cart on its path beside the road keeps level with it through the bends.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "run_bikegame.h"

namespace {

const char* const kRide = R"({"steps": [
  {"at": 0, "sample": ["tag:Player", "tag:DollyCart"], "every": 0.5},
  {"at": 12, "quit": true}]})";

// The cart's path runs 5 m right of the road's centre line; the bike keeps near that line, so the
// cart stays about that far to its side. A cart left behind or stuck is tens of metres away.
constexpr double kBeside = 5.0;
constexpr double kTolerance = 0.8;   // (m): the bike's wander about the line, the path's bends
constexpr double kRidingFrom = 2.0;  // (s) the bike is out and riding by then

double flatDistance(const nlohmann::json& a, const nlohmann::json& b) {
  return std::hypot(double(a["position"][0]) - double(b["position"][0]),
                    double(a["position"][2]) - double(b["position"][2]));
}

}  // namespace

TEST(CameraTestRun, TheCartKeepsLevelWithTheBikeTheAutopilotRides) {
  const std::string script = tempPath("cameratest.json"), trace = tempPath("cameratest.jsonl");
  writeText(script, kRide);
  ASSERT_EQ(runBikegame("--headless --scene cameratest --prefs " + tempPath("prefs.db") + " --script " + script +
                        " --trace " + trace),
            0);
  nlohmann::json firstBike, lastBike;
  int compared = 0;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] != "sample" || line["found"] != true || double(line["t"]) < kRidingFrom) continue;
    if (line["of"] == "tag:Player") {
      if (firstBike.is_null()) firstBike = line;
      lastBike = line;
    }
    if (line["of"] != "tag:DollyCart" || lastBike.is_null() || line["t"] != lastBike["t"]) continue;
    EXPECT_NEAR(flatDistance(line, lastBike), kBeside, kTolerance) << "at " << line["t"];
    ++compared;
  }
  EXPECT_GE(compared, 18);
  ASSERT_FALSE(firstBike.is_null());
  EXPECT_GT(flatDistance(lastBike, firstBike), 80.0) << "the autopilot rode the bike along the road";
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}
