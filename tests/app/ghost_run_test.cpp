// The ghost of a stored best run on track 1, ridden by the autopilot: the live split is positive
// while the rider is behind the ghost, negative while ahead, and absent with the Ghost setting off.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/prefs/preference_store.h"
#include "run_bikegame.h"

namespace {

// The autopilot takes over at `start` seconds and the run ends at `quit`; the split is sampled.
std::string autopilotRide(double start, double quit) {
  return R"({"steps": [{"at": 0, "sample": ["var:GhostSplit"], "every": 0.5}, {"at": )" + std::to_string(start) +
         R"(, "autopilot": true}, {"at": )" + std::to_string(quit) + R"(, "quit": true}]})";
}

// The split samples taken after `from` seconds (NaN where there was none).
std::vector<double> splitsAfter(const std::vector<nlohmann::json>& trace, double from) {
  std::vector<double> splits;
  for (const auto& line : trace) {
    if (line["kind"] != "sample" || line["of"] != "var:GhostSplit" || line["t"].get<double>() < from) continue;
    splits.push_back(line["value"].is_number() ? line["value"].get<double>() : std::nan(""));
  }
  return splits;
}

class GhostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data);
    // The best run: the autopilot setting off two seconds late, to the finish.
    ASSERT_EQ(ride(autopilotRide(2.0, 34.0)), 0);
    ASSERT_TRUE(std::filesystem::exists(data + "/best-run-track-1.bkrun"));
  }
  void TearDown() override { std::filesystem::remove_all(data); }

  int ride(const std::string& script) {
    writeText(scriptPath, script);
    return runBikegame("--headless --scene trackride --track 1 --prefs " + data + "/prefs.db --script " + scriptPath +
                       " --trace " + tracePath);
  }

  const std::string data = tempPath("ghost-data");
  const std::string scriptPath = tempPath("ghost.json");
  const std::string tracePath = tempPath("ghost.jsonl");
};

}  // namespace

TEST_F(GhostRun, TheSplitIsNegativeAheadOfTheGhostAndPositiveBehindIt) {
  const struct {
    const char* what;
    double start;
    int sign;
  } rides[] = {{"setting off at once: ahead", 0.0, -1}, {"setting off four seconds late: behind", 4.0, +1}};
  for (const auto& r : rides) {
    ASSERT_EQ(ride(autopilotRide(r.start, 9.0)), 0) << r.what;
    const std::vector<double> splits = splitsAfter(readTrace(tracePath), 7.0);
    ASSERT_FALSE(splits.empty()) << r.what;
    for (const double split : splits) {
      EXPECT_FALSE(std::isnan(split)) << r.what;
      EXPECT_GT(split * r.sign, 1.0) << r.what << ": split " << split;
    }
  }
}

TEST_F(GhostRun, WithTheGhostSettingOffThereIsNoSplit) {
  {
    engine::PreferenceStore store(data + "/prefs.db");
    store.setInt("Ghost", 0);
    ASSERT_TRUE(store.save());
  }
  ASSERT_EQ(ride(autopilotRide(0.0, 9.0)), 0);
  const std::vector<double> splits = splitsAfter(readTrace(tracePath), 7.0);
  ASSERT_FALSE(splits.empty());
  for (const double split : splits) EXPECT_TRUE(std::isnan(split)) << split;
}
