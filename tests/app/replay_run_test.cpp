// Recording a run and replaying it with the real executable: a re-simulation reaches the end at the
// recorded step with the recorded final pose, bit for bit; a run of other physics plays its poses;
// a file that cannot be replayed is refused with one line before anything starts.
#include <gtest/gtest.h>

#include <regex>

#include "race/replay/run_file.h"
#include "run_bikegame.h"

namespace {

// The log line the bike's recorder writes when its attempt ends: outcome, step and final pose bits.
struct RunEnd {
  std::string outcome;
  long step = -1;
  std::string pose;
};

RunEnd runEndIn(const std::vector<nlohmann::json>& trace) {
  static const std::regex line("Run (finished|crashed|stopped) at step ([0-9]+); final pose ([0-9a-f ]+)");
  RunEnd end;
  for (const auto& entry : trace) {
    if (entry["kind"] != "log") continue;
    std::smatch m;
    const std::string text = entry["text"];
    if (std::regex_search(text, m, line)) end = {m[1], std::stol(m[2]), m[3]};
  }
  return end;
}

bool logged(const std::vector<nlohmann::json>& trace, const std::string& fragment) {
  for (const auto& entry : trace) {
    if (entry["kind"] == "log" && entry["text"].get<std::string>().find(fragment) != std::string::npos) return true;
  }
  return false;
}

// Exit status of bikegame, with its standard error kept in `errors`.
int runKeepingErrors(const std::string& arguments, std::string& errors) {
  const std::string file = tempPath("stderr.txt");
  const int status = std::system((std::string(BIKEGAME_EXE) + " " + arguments + " >/dev/null 2>" + file).c_str());
  errors = readText(file);
  std::filesystem::remove(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kSteadyRide = R"({"steps": [
  {"at": 0.5, "hold": "<Keyboard>/shift"},
  {"at": 1.5, "hold": "<Keyboard>/a"},
  {"at": 2.0, "release": "<Keyboard>/a"},
  {"at": 4, "quit": true}]})";
// The track autopilot rides track 1 to its finish (some 27 s) through the real input path.
const char* const kTrackRide = R"({"steps": [{"at": 0, "autopilot": true}, {"at": 32, "quit": true}]})";
// Leaning hard at speed takes it over: the run ends in a crash.
const char* const kCrashingRide = R"({"steps": [
  {"at": 0.5, "hold": "<Keyboard>/shift"},
  {"at": 2, "hold": "<Keyboard>/d"},
  {"at": 6, "quit": true}]})";

}  // namespace

TEST(ReplayRun, ARecordedRideReSimulatesToTheSameStepAndPoseBitForBit) {
  const struct {
    const char* name;
    const char* scene;
    const char* script;
    const char* outcome;
  } rides[] = {{"to the finish", "--scene trackride --track 1", kTrackRide, "finished"},
               {"steady", "--scene testground", kSteadyRide, "stopped"},
               {"crashing", "--scene testground", kCrashingRide, "crashed"}};
  // A data folder of its own: a finished run is kept as the track's best beside the store.
  const std::string data = tempPath("replay-data");
  std::filesystem::create_directories(data);
  const std::string prefs = " --prefs " + data + "/prefs.db";
  for (const auto& ride : rides) {
    const std::string script = tempPath("ride.json"), run = tempPath("ride.bkrun");
    const std::string recordTrace = tempPath("record.jsonl"), replayTrace = tempPath("replay.jsonl");
    writeText(script, ride.script);
    ASSERT_EQ(runBikegame("--headless " + std::string(ride.scene) + " --seed 5" + prefs + " --script " + script +
                          " --record " + run + " --trace " + recordTrace),
              0)
        << ride.name;
    const RunEnd recorded = runEndIn(readTrace(recordTrace));
    EXPECT_EQ(recorded.outcome, ride.outcome) << ride.name;
    ASSERT_GT(recorded.step, 100) << ride.name;

    ASSERT_EQ(runBikegame("--headless" + prefs + " --replay " + run + " --trace " + replayTrace), 0) << ride.name;
    const auto replayed = readTrace(replayTrace);
    EXPECT_TRUE(logged(replayed, "re-simulating")) << ride.name;
    const RunEnd again = runEndIn(replayed);
    EXPECT_EQ(again.outcome, recorded.outcome) << ride.name;
    EXPECT_EQ(again.step, recorded.step) << ride.name;
    EXPECT_EQ(again.pose, recorded.pose) << ride.name;
    EXPECT_TRUE(logged(replayed, "with the recorded final pose, bit for bit")) << ride.name;
    for (const auto& path : {script, run, recordTrace, replayTrace}) std::filesystem::remove(path);
  }
  EXPECT_TRUE(std::filesystem::exists(data + "/best-run-track-1.bkrun")) << "the finish is kept as the track's best";
  std::filesystem::remove_all(data);
}

// The physics version is that of the track actually ridden, not of the one the game started with:
// a ride chosen through the menus (and so the best run it stores), or one after Next Level,
// re-simulates bit for bit.
TEST(ReplayRun, ARunOnATrackChosenInTheGameReSimulatesBitForBit) {
  const struct {
    const char* name;
    const char* options;
    const char* script;
    const char* replayed;  // the file replayed, in the data folder
  } rides[] = {
      {"through the menus to the finish", "",
       R"({"steps": [{"at": 1, "click": "Play"}, {"at": 2, "click": "Track 1"}, {"at": 3, "autopilot": true},
                     {"at": 40, "quit": true}]})",
       "best-run-track-1.bkrun"},
      {"on track 2 after Next Level", "--track 1",
       R"({"steps": [{"at": 0, "autopilot": true}, {"at": 38, "click": "Next Level"}, {"at": 50, "quit": true}]})",
       "run.bkrun"},
  };
  for (const auto& ride : rides) {
    const std::string data = tempPath("game-replay-data");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string prefs = " --prefs " + data + "/prefs.db", script = data + "/ride.json";
    writeText(script, ride.script);
    ASSERT_EQ(runBikegame("--headless " + std::string(ride.options) + prefs + " --script " + script + " --record " +
                          data + "/run.bkrun"),
              0)
        << ride.name;
    const std::string trace = data + "/replay.jsonl";
    ASSERT_EQ(runBikegame("--headless" + prefs + " --replay " + data + "/" + ride.replayed + " --trace " + trace), 0)
        << ride.name;
    const auto replayed = readTrace(trace);
    EXPECT_TRUE(logged(replayed, "re-simulating")) << ride.name;
    EXPECT_TRUE(logged(replayed, "with the recorded final pose, bit for bit")) << ride.name;
    std::filesystem::remove_all(data);
  }
}

TEST(ReplayRun, ARunOfOtherPhysicsPlaysItsPosesAndSaysSo) {
  const std::string script = tempPath("poses.json"), run = tempPath("poses.bkrun"), trace = tempPath("poses.jsonl");
  writeText(script, kSteadyRide);
  const std::string prefs = " --prefs " + tempPath("prefs.db");
  ASSERT_EQ(runBikegame("--headless --scene testground" + prefs + " --script " + script + " --record " + run), 0);
  replay::RunDecode decoded = replay::decodeRun(readText(run));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  decoded.run.header.physicsVersion ^= 1;  // as if recorded by a game whose bike rides differently
  writeText(run, replay::encodeRun(decoded.run));
  ASSERT_EQ(runBikegame("--headless" + prefs + " --replay " + run + " --trace " + trace), 0);
  const auto replayed = readTrace(trace);
  EXPECT_TRUE(logged(replayed, "Replay: playing the recorded poses"));
  EXPECT_TRUE(logged(replayed, "played the recorded poses to step " + std::to_string(decoded.run.header.endStep)));
  EXPECT_FALSE(logged(replayed, "re-simulating"));
  for (const auto& path : {script, run, trace}) std::filesystem::remove(path);
}

TEST(ReplayRun, AFileThatCannotBeReplayedIsRefusedWithOneLine) {
  replay::Run run;
  run.header.scene = "testground";
  run.header.endStep = 1;
  run.inputs.resize(1);
  run.poses.resize(1);
  const std::string good = replay::encodeRun(run);
  std::string future = good;
  future[8] = 7;
  replay::Run endless = run;  // a frame of 1e-300 s: the replay's clock would never move
  endless.header.frameSeconds = 1e-300;
  std::string damaged = good;
  damaged[20] ^= 0x01;
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"damaged", damaged, "checksum"},
      {"truncated", good.substr(0, good.size() - 3), "checksum"},
      {"of a later format", future, "format version 7"},
      {"not a run at all", "hello", "not a run file"},
      {"of a vanishing frame duration", replay::encodeRun(endless), "frame duration out of range"},
  };
  const std::string file = tempPath("bad.bkrun");
  for (const auto& c : cases) {
    writeText(file, c.bytes);
    std::string errors;
    EXPECT_EQ(runKeepingErrors("--headless --replay " + file, errors), 2) << c.what;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.what << ": " << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << c.what << ": " << errors;
  }
  std::string errors;
  EXPECT_EQ(runKeepingErrors("--headless --replay " + tempPath("missing.bkrun"), errors), 2);
  EXPECT_NE(errors.find("cannot be read"), std::string::npos) << errors;
  std::filesystem::remove(file);
}

// A script or CI job that asked for a run must not take a run that was never written for one.
TEST(ReplayRun, ARecordingThatCannotBeWrittenFailsTheRunWithOneLine) {
  std::string errors;
  EXPECT_EQ(runKeepingErrors("--headless --scene testground --seconds 1 --prefs " + tempPath("unwritten.db") +
                                 " --record /nonexistent-folder/run.bkrun",
                             errors),
            1);
  std::size_t lines = 0;
  for (std::size_t at = errors.find("not written"); at != std::string::npos; at = errors.find("not written", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << errors;
  EXPECT_NE(errors.find("/nonexistent-folder/run.bkrun"), std::string::npos) << errors;
  std::filesystem::remove(tempPath("unwritten.db"));
}
