// Whole attempts in `bikegame --scene racetest`, headless and scripted, on the fixture tracks of
// tests/fixtures (track 1: a wall just past the finish; track 2: a light beam across the road at
// the rider's height just before it), measured from the traces: the waits of the road, the first
// of finish and crash deciding the menu, the ad between the finish and the menu, every ads failure
// still reaching the menu, and the ad request count across launches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "run_bikegame.h"

namespace {

namespace fs = std::filesystem;

struct Line {
  double t;
  std::string what;  // "event <name>", "log <text>", "menu <tag>" for a menu request
};

// The game's content with the fixture tracks as "Tracks/Track 1" and "Tracks/Track 2", made once.
const std::string& contentWithFixtureTracks() {
  static const std::string folder = [] {
    const char* source = std::getenv("BK_SOURCE_DIR");
    const fs::path root = source ? fs::path(source) : fs::path(".");
    const fs::path copy = tempPath("race_content");
    fs::remove_all(copy);
    fs::copy(root / "content", copy, fs::copy_options::recursive);
    fs::copy(root / "tests/fixtures/race_tracks/Tracks", copy / "Tracks", fs::copy_options::recursive);
    // The game finds its files through the folder's index.
    const std::string index = (root / "scripts/index-content").string() + " " + copy.string();
    EXPECT_EQ(std::system(index.c_str()), 0);
    return copy.string();
  }();
  return folder;
}

struct RaceRunSettings {
  std::string name;
  int track = 1;
  int frequency = 0;
  std::string houseAds =
      R"({"behaviour": {"initLatencySeconds": 0, "loadLatencySeconds": 0, "pictureWidth": 64, "pictureHeight": 36}})";
  double seconds = 25;
  bool freshPrefs = true;
  bool shippedTracks = false;  // the game's own tracks, ridden by the track autopilot
};

// Pedals from just after "GO" until the end; returns the trace's events, logs and menu requests.
std::vector<Line> play(const RaceRunSettings& run) {
  const std::string script = tempPath(run.name + ".json"), trace = tempPath(run.name + ".jsonl");
  const std::string config = tempPath(run.name + ".config.json"), ads = tempPath(run.name + ".ads.json");
  const std::string prefs = tempPath(run.name + ".sqlite");
  const std::string ride =
      run.shippedTracks ? R"({"at": 5.1, "autopilot": true})" : R"({"at": 5.2, "hold": "<Keyboard>/shift"})";
  writeText(script, R"({"steps": [)" + ride + R"(, {"at": )" + std::to_string(run.seconds) + R"(, "quit": true}]})");
  writeText(config, R"({"AdFrequency": )" + std::to_string(run.frequency) + "}");
  writeText(ads, run.houseAds);
  if (run.freshPrefs) fs::remove(prefs);
  const std::string content = run.shippedTracks ? "" : " --content " + contentWithFixtureTracks();
  EXPECT_EQ(
      runBikegame("--headless --scene racetest --track " + std::to_string(run.track) + content + " --prefs " + prefs +
                  " --config " + config + " --house-ads " + ads + " --script " + script + " --trace " + trace),
      0);
  std::vector<Line> lines;
  for (const auto& line : readTrace(trace)) {
    const std::string kind = line["kind"];
    if (kind == "event") lines.push_back({line["t"], "event " + line["name"].get<std::string>()});
    if (kind == "log") lines.push_back({line["t"], "log " + line["text"].get<std::string>()});
    if (kind == "menu-request" && !line["menu"].is_null()) {
      lines.push_back({line["t"], "menu " + line["menu"].get<std::string>()});
    }
  }
  return lines;
}

// Game time of the nth (1-based) line that is `what`, from line `from` on; -1 when none.
double timeOf(const std::vector<Line>& lines, const std::string& what, int nth = 1, double from = -1.0) {
  for (const Line& l : lines) {
    if (l.t >= from && l.what == what && --nth == 0) return l.t;
  }
  return -1.0;
}

int count(const std::vector<Line>& lines, const std::string& prefix) {
  int n = 0;
  for (const Line& l : lines) n += l.what.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

constexpr double kTolerance = 1e-4;

// Track 1: the countdown starts half a second after the HUD is in and completes four seconds later;
// the bike crosses the line and hits the wall behind it a moment later: only the end-of-level menu,
// asked for exactly two seconds after the finish.
TEST(RaceRun, TheWaitsOfTheRoadAndAFinishBeforeACrash) {
  const auto lines = play(RaceRunSettings{"finish_then_crash"});
  const double ready = timeOf(lines, "event Menu Ready");
  const double start = timeOf(lines, "event Countdown Start");
  const double complete = timeOf(lines, "event Countdown Complete");
  const double finish = timeOf(lines, "event Level Complete");
  const double crash = timeOf(lines, "event Crash");
  ASSERT_GT(ready, 0);
  EXPECT_NEAR(start - ready, 0.5, kTolerance);
  EXPECT_NEAR(complete - start, 4.0, kTolerance);
  ASSERT_GT(finish, complete);
  EXPECT_GT(crash, finish) << "the wall behind the line was not hit";
  EXPECT_NEAR(timeOf(lines, "menu End Of Level") - finish, 2.0, kTolerance);
  EXPECT_EQ(count(lines, "menu Crashed"), 0);
  EXPECT_EQ(count(lines, "menu End Of Level"), 1);
}

// Track 2: the rider hits the beam and the bike rolls on over the line: only the crash menu, asked
// for exactly three seconds after the crash.
TEST(RaceRun, ACrashBeforeTheFinish) {
  RaceRunSettings run{"crash_then_finish"};
  run.track = 2;
  const auto lines = play(run);
  const double crash = timeOf(lines, "event Crash");
  ASSERT_GT(crash, 0);
  EXPECT_GT(timeOf(lines, "event Level Complete"), crash) << "the bike did not roll over the line after the crash";
  EXPECT_NEAR(timeOf(lines, "menu Crashed") - crash, 3.0, kTolerance);
  EXPECT_EQ(count(lines, "menu End Of Level"), 0);
  EXPECT_EQ(count(lines, "log Bike Crashed"), 1);
}

// Frequency 1: the ad shows two seconds after the finish, and the end menu follows its close.
TEST(RaceRun, AnAdBetweenTheFinishAndTheMenu) {
  RaceRunSettings run{"ad_shown"};
  run.frequency = 1;
  const auto lines = play(run);
  const double finish = timeOf(lines, "event Level Complete");
  const double shown = timeOf(lines, "event Ad Shown");
  const double closed = timeOf(lines, "event Ad Closed");
  ASSERT_GT(finish, 0);
  EXPECT_GE(shown, finish + 2.0 - kTolerance);
  EXPECT_GT(closed, shown);
  EXPECT_NEAR(timeOf(lines, "menu End Of Level"), closed, kTolerance);
  EXPECT_EQ(count(lines, "log Ad shown!"), 1);
  EXPECT_EQ(count(lines, "log Ad has closed"), 1);
  EXPECT_EQ(count(lines, "log Impression event from ad unit id Interstitial_Android {"), 1);
}

struct FailureCase {
  const char* name;
  const char* behaviour;  // the failing part of the house ads
  std::vector<std::string> expectedLines;
};

class AdFailures : public ::testing::TestWithParam<FailureCase> {};

// However the ads fail, the end menu still comes.
TEST_P(AdFailures, StillReachTheEndMenu) {
  const FailureCase& c = GetParam();
  RaceRunSettings run{std::string("ad_failure_") + c.name};
  run.frequency = 1;
  run.seconds = 45;
  run.houseAds =
      std::string(
          R"({"behaviour": {"initLatencySeconds": 0, "loadLatencySeconds": 0, "pictureWidth": 64, "pictureHeight": 36, )") +
      c.behaviour + "}}";
  const auto lines = play(run);
  const double finish = timeOf(lines, "event Level Complete");
  ASSERT_GT(finish, 0);
  EXPECT_GE(timeOf(lines, "menu End Of Level"), finish + 2.0 - kTolerance);
  for (const std::string& expected : c.expectedLines) EXPECT_GE(timeOf(lines, expected), 0.0) << expected;
  EXPECT_EQ(count(lines, "event Ad Shown"), 0);
  if (std::string(c.name) == "load") {
    // Tried at start, then again 20 s of game time after each failure. The answers come from the
    // service's thread in real time, a few frames after each try (tests/ads times the tries exactly).
    const double first = timeOf(lines, "log Failed to load ad");
    const double second = timeOf(lines, "log Failed to load ad", 2);
    EXPECT_GE(second - first, 20.0 - kTolerance);
    EXPECT_LT(second - first, 20.5);
    EXPECT_GE(timeOf(lines, "log Failed to load ad", 3) - second, 20.0 - kTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AdFailures,
    ::testing::Values(FailureCase{"init", R"("initFailure": "No network")", {"log Initialization Failed: No network"}},
                      FailureCase{"load", R"("loadFailure": "No fill")", {"log Failed to load ad", "log No fill"}},
                      FailureCase{
                          "show", R"("showFailure": "Ad expired")", {"log Ad expired", "event Ad Show Failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frequency 2 over three launches on one store: the second launch's request is the second overall,
// so only it shows an ad.
TEST(RaceRun, TheAdRequestCountSurvivesARestart) {
  RaceRunSettings run{"ad_attempts"};
  run.frequency = 2;
  run.seconds = 20;
  std::vector<int> shown;
  for (int launch = 0; launch < 3; ++launch) {
    run.freshPrefs = launch == 0;
    shown.push_back(count(play(run), "event Ad Shown"));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 0}));
}

// The shipped track 1, ridden by the track autopilot from "GO": the finish, then the end-of-level
// menu two seconds later.
TEST(RaceRun, AShippedTrackFromPodiumToEndMenu) {
  RaceRunSettings run{"shipped_track_1"};
  run.shippedTracks = true;
  run.seconds = 40;
  const auto lines = play(run);
  const double finish = timeOf(lines, "event Level Complete");
  ASSERT_GT(finish, timeOf(lines, "event Countdown Complete")) << "the autopilot did not reach the finish";
  EXPECT_NEAR(timeOf(lines, "menu End Of Level") - finish, 2.0, kTolerance);
  EXPECT_EQ(count(lines, "event Crash"), 0);
}

}  // namespace
