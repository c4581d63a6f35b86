// A thousand attempts in one headless run of the game through its real menus: after every
// attempt the scene holds as many objects, components and physics bodies as after the first
// attempt on the same track, the process's memory stays within 5 % of the first attempt's, and
// nothing is logged as an error.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/prefs/preference_store.h"
#include "tests/app/run_bikegame.h"
#include "tests/soak/soak_plan.h"

namespace {

// BK_SOAK_ATTEMPTS runs a shorter (or longer) soak while working on it.
int attemptCount() {
  const char* wanted = std::getenv("BK_SOAK_ATTEMPTS");
  return wanted ? std::atoi(wanted) : 1000;
}

struct Checkpoint {
  nlohmann::json stats;
  double t = 0.0;
};

// Long frames make the run fast: the fixed steps stay at 50 per second, the per-frame work (menus,
// animation, camera) runs a third as often.
std::string frameDt() {
  const char* wanted = std::getenv("BK_SOAK_FRAME_DT");
  return wanted ? wanted : "0.05";
}

}  // namespace

TEST(Soak, AThousandAttemptsThroughTheMenusLeaveNothingBehind) {
  const std::string prefs = tempPath("soak_prefs.db"), script = tempPath("soak.json"), trace = tempPath("soak.jsonl");
  std::filesystem::remove(prefs);
  {
    // Every track open: a slow best on tracks 1 to 4 unlocks the next one.
    engine::PreferenceStore store(prefs);
    for (int n = 1; n <= 4; ++n) store.setFloat("Best_" + std::to_string(n), 999.0f);
    ASSERT_TRUE(store.save());
  }
  const int attempts = attemptCount();
  const SoakPlan plan(attempts);
  writeText(script, plan.script());
  const auto began = std::chrono::steady_clock::now();
  // The allocator's quarantine of freed blocks would grow the memory by hundreds of megabytes
  // over the run, hiding the figure the test watches.
  ASSERT_EQ(runBikegame("--headless --frame-dt " + frameDt() + " --prefs " + prefs + " --script " + script +
                            " --trace " + trace,
                        "ASAN_OPTIONS=${ASAN_OPTIONS:-}:quarantine_size_mb=0"),
            0);
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  std::vector<Checkpoint> checkpoints;
  int failedClicks = 0, pressedClicks = 0, errors = 0, warnings = 0, finishes = 0, crashes = 0, spawns = 0;
  for (const auto& line : readTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind == "sample" && line["of"] == "stats") checkpoints.push_back({line, line["t"]});
    if (kind == "click") ++(line["ok"] == true ? pressedClicks : failedClicks);
    if (kind == "event" && line["name"] == "Bike Spawned") ++spawns;
    if (kind != "log") continue;
    const std::string text = line["text"];
    if (line["level"] == "error") {
      ++errors;
      ADD_FAILURE() << "error line: " << line.dump();
    }
    warnings += line["level"] == "warning" ? 1 : 0;
    finishes += text == "Level Complete" ? 1 : 0;
    crashes += text == "Bike Crashed" ? 1 : 0;
  }
  EXPECT_EQ(errors, 0);
  // A crash attempt recovers by Play Again on the crashed menu, then Pause and Restart (three
  // presses), or, when the bike rode on, by Pause and Restart alone (Play Again finds nothing).
  EXPECT_LE(failedClicks, plan.crashAttempts());
  EXPECT_GE(pressedClicks, plan.requiredClicks() + 2 * plan.crashAttempts()) << "a required click pressed nothing";
  ASSERT_EQ(checkpoints.size(), plan.attempts().size());
  EXPECT_GE(spawns, attempts);
  EXPECT_EQ(finishes, plan.finishes());
  EXPECT_GT(crashes, 0) << "no crash attempt crashed";

  std::map<int, nlohmann::json> firstOnTrack;
  const double firstMemory = checkpoints.front().stats["resident_bytes"];
  double peakMemory = firstMemory;
  for (std::size_t i = 0; i < checkpoints.size(); ++i) {
    const SoakAttempt& attempt = plan.attempts()[i];
    const nlohmann::json& stats = checkpoints[i].stats;
    const auto [first, inserted] = firstOnTrack.emplace(attempt.track, stats);
    for (const char* count : {"objects", "components", "bodies"}) {
      EXPECT_EQ(stats[count], first->second[count])
          << count << " of attempt " << i << " on track " << attempt.track << " at " << attempt.checkpoint << " s";
    }
    const double memory = stats["resident_bytes"];
    peakMemory = std::max(peakMemory, memory);
    EXPECT_LE(memory, firstMemory * 1.05) << "attempt " << i << " at " << attempt.checkpoint << " s";
  }
  if (attempts >= 20) {
    ASSERT_EQ(firstOnTrack.size(), 4u) << "tracks 1 to 4 ridden";
  }
  std::printf(
      "soak: %zu attempts (%d finishes, %d crashes, %d spawns, %d warnings) in %.0f s; memory first %.1f MB, "
      "last %.1f MB, peak %.1f MB\n",
      checkpoints.size(), finishes, crashes, spawns, warnings, wallSeconds, firstMemory / 1e6,
      checkpoints.back().stats["resident_bytes"].get<double>() / 1e6, peakMemory / 1e6);
  for (const auto& [track, stats] : firstOnTrack) std::printf("soak: track %d %s\n", track, stats.dump().c_str());
  for (const auto& path : {prefs, script, trace}) std::filesystem::remove(path);
}
