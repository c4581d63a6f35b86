// Whole scenes played headless through scripts, checked through their traces.
#include <gtest/gtest.h>

#include "run_bikegame.h"

namespace {

// Shift is held from 0.5 s until the quit, and D for 1.5 s in between, so the ride is straight
// first, then bends. Sampling every 0.5 s up to 4.5 s gives about ten samples.
const char* const kRide = R"({"steps": [
  {"at": 0, "sample": ["tag:Player"], "every": 0.5},
  {"at": 0.5, "hold": "<Keyboard>/shift"},
  {"at": 2, "hold": "<Keyboard>/d"},
  {"at": 3.5, "release": "<Keyboard>/d"},
  {"at": 4.5, "quit": true}]})";

// Keeps the trace's order, so front() is the earliest sample and back() the latest. The kind is
// tested first because reading a key that a const JSON object lacks is undefined, and lines of
// other kinds need not have "of".
std::vector<nlohmann::json> samplesOf(const std::vector<nlohmann::json>& trace, const std::string& of) {
  std::vector<nlohmann::json> samples;
  for (const auto& line : trace) {
    if (line["kind"] == "sample" && line["of"] == of) samples.push_back(line);
  }
  return samples;
}

}  // namespace

TEST(ScriptedRun, VehicleRideMovesForwardAndTurnsRight) {
  const std::string script = tempPath("ride.json"), trace = tempPath("ride.jsonl");
  writeText(script, kRide);
  ASSERT_EQ(runBikegame("--headless --scene vehicletest --prefs " + tempPath("prefs.db") + " --script " + script +
                        " --trace " + trace),
            0);
  const auto samples = samplesOf(readTrace(trace), "tag:Player");
  // Leaves some slack below the expected ten samples, and guards front() and back() against an
  // empty list.
  ASSERT_GE(samples.size(), 8u);
  const auto& first = samples.front();
  const auto& last = samples.back();
  ASSERT_EQ(last["found"], true);
  // A position is [x, y, z], so indices 0 and 2 give the place on the ground; the height is not
  // checked.
  const double startX = first["position"][0], startZ = first["position"][2];
  const double endX = last["position"][0], endZ = last["position"][2];
  EXPECT_GT(endZ - startZ, 10.0) << "pedalling drives it forward (+z)";
  EXPECT_GT(endX - startX, 1.0) << "holding D turns it to the right (+x)";
  // Index 1 of the Euler angles is the turn about the vertical axis, in degrees. The two bounds
  // reject a left turn in either notation: -10 fails the lower one and 350 the upper one.
  const double yaw = last["euler"][1];
  EXPECT_GT(yaw, 5.0);
  EXPECT_LT(yaw, 180.0) << "a right turn is a positive yaw";
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}

TEST(ScriptedRun, SameScriptSceneAndSeedGiveByteIdenticalTraces) {
  const std::string script = tempPath("same.json"), a = tempPath("a.jsonl"), b = tempPath("b.jsonl");
  writeText(script, kRide);
  // Both runs share everything but the trace path, which is appended last. Wall-clock times or the
  // trace's own path written into the trace would break the comparison.
  const std::string common =
      "--headless --scene vehicletest --prefs " + tempPath("prefs.db") + " --seed 7 --script " + script + " --trace ";
  ASSERT_EQ(runBikegame(common + a), 0);
  ASSERT_EQ(runBikegame(common + b), 0);
  const std::string first = readText(a);
  // readText returns an empty string for a file it can't open, so without this two absent traces
  // would count as equal.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, readText(b));
  for (const auto& path : {script, a, b}) std::filesystem::remove(path);
}

// The same button is clicked once by its bare name and once by its path in the hierarchy, and both
// must find it.
TEST(ScriptedRun, ClickFiresTheButtonAndAMissingControlIsTraced) {
  const std::string script = tempPath("click.json"), trace = tempPath("click.jsonl");
  writeText(script, R"({"steps": [
    {"at": 0.1, "click": "Play"},
    {"at": 0.2, "click": "Canvas/Window/Play"},
    {"at": 0.2, "click": "NoSuchButton"},
    {"at": 0.3, "quit": true}]})");
  // A click on a button that doesn't exist is traced but doesn't fail the run: the exit status is
  // still 0.
  ASSERT_EQ(runBikegame("--headless --scene uitest --prefs " + tempPath("prefs.db") + " --script " + script +
                        " --trace " + trace),
            0);
  int pressed = 0, missing = 0, callbacks = 0;
  for (const auto& line : readTrace(trace)) {
    if (line["kind"] == "click" && line["ok"] == true) ++pressed;
    if (line["kind"] == "click" && line["name"] == "NoSuchButton") {
      EXPECT_EQ(line["ok"], false);
      EXPECT_EQ(line["reason"], "missing");
      ++missing;
    }
    // rfind with position 0 tests whether the text starts with the phrase. This log line shows
    // that the callback ran, while an "ok" click line only shows what the runner reported.
    if (line["kind"] == "log" && line["text"].get<std::string>().rfind("uitest: button clicked", 0) == 0) ++callbacks;
  }
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(callbacks, 2) << "each click ran the button's callback";
  std::filesystem::remove(script);
  std::filesystem::remove(trace);
}

TEST(ScriptedRun, MalformedScriptIsRefusedBeforeTheRun) {
  const std::string script = tempPath("bad.json"), trace = tempPath("bad.jsonl");
  writeText(script, R"({"steps": [{"at": 1, "hold": "shift"}]})");
  // The path "shift" lacks its <Layout> part, so parsing fails and the game exits with 2, a status
  // distinct from runBikegame's -1 for a process that did not exit normally.
  EXPECT_EQ(runBikegame("--headless --scene empty --prefs " + tempPath("prefs.db") + " --script " + script +
                        " --trace " + trace),
            2);
  EXPECT_FALSE(std::filesystem::exists(trace)) << "nothing ran";
  // A script file that can't be read is refused with the same status as a malformed one.
  EXPECT_EQ(runBikegame("--headless --scene empty --script /nonexistent/script.json"), 2);
  std::filesystem::remove(script);
}

// The stats sample counts what the scene holds: a track with its bike holds far more than the
// empty scene, nothing changes while the bike stands still, and the process's memory is read.
TEST(ScriptedRun, StatsSampleCountsTheSceneAndTheProcess) {
  const std::string script = tempPath("stats.json"), trace = tempPath("stats.jsonl");
  writeText(script, R"({"steps": [{"at": 0.5, "sample": ["stats"], "every": 0.5}, {"at": 2.1, "quit": true}]})");
  // Both runs write to the same trace path, so the samples are parsed into memory before the next
  // run starts. It uses EXPECT because a fatal ASSERT can't be used in a function that returns a
  // value.
  auto statsOf = [&](const std::string& scene) {
    EXPECT_EQ(runBikegame("--headless --scene " + scene + " --prefs " + tempPath("prefs.db") + " --script " + script +
                          " --trace " + trace),
              0);
    return samplesOf(readTrace(trace), "stats");
  };
  const auto empty = statsOf("empty");
  // The text is pasted into a shell command line, so it can carry the track option along with the
  // scene name.
  const auto ride = statsOf("trackride --track 1");
  // Samples fall at 0.5, 1, 1.5 and 2 s, and the quit at 2.1 s comes before a fifth.
  ASSERT_EQ(empty.size(), 4u);
  ASSERT_EQ(ride.size(), 4u);
  for (const char* count : {"objects", "components", "bodies", "routines", "calls"}) {
    SCOPED_TRACE(count);
    // Memory is left out of these counts, as it may change while the scene stands still.
    for (const auto& sample : ride) EXPECT_EQ(sample[count], ride.front()[count]) << "a bike at rest changes nothing";
  }
  EXPECT_EQ(empty.front()["bodies"], 0);
  EXPECT_GT(ride.front()["objects"].get<int>(), empty.front()["objects"].get<int>() + 50);
  EXPECT_GT(ride.front()["components"].get<int>(), ride.front()["objects"].get<int>());
  EXPECT_GE(ride.front()["bodies"].get<int>(), 4) << "terrain, floor, finish gate, bike";
  // A floor of 10 million bytes shows that a real figure was read, without tying the test to one
  // machine.
  EXPECT_GT(ride.front()["resident_bytes"].get<double>(), 10e6);
  for (const auto& path : {script, trace, tempPath("prefs.db")}) std::filesystem::remove(path);
}
