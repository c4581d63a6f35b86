// The track autopilot riding shipped tracks headless through the trackride scene, and the refusal of
// a track the content does not have.
#include <gtest/gtest.h>

#include <string>

#include "run_bikegame.h"

namespace {

// Runs the game executable once per ride and judges it afterwards from its exit status and the log
// lines in its trace. autopilotRide gathers both into a RideOutcome, whose fields the tests then
// check.
struct RideOutcome {
  int status = -1;
  std::string finishLine;  // "Track N finished in T s", when it finished
  int crashes = 0;
  int errors = 0;
};

RideOutcome autopilotRide(int track, double seconds) {
  const std::string name = "autopilot_" + std::to_string(track);
  const std::string script = tempPath(name + ".json"), trace = tempPath(name + ".jsonl");
  // The script has no quit step, so the seconds argument is what bounds a ride that never
  // finishes.
  writeText(script, R"({"steps": [{"at": 0, "autopilot": true}]})");
  RideOutcome outcome;
  outcome.status = runBikegame("--headless --scene trackride --track " + std::to_string(track) + " --seconds " +
                               std::to_string(seconds) + " --prefs " + tempPath(name + ".db") + " --script " + script +
                               " --trace " + trace);
  for (const auto& line : readTrace(trace)) {
    // Other kinds of trace line need not carry a text, so they are skipped before it is read.
    if (line["kind"] != "log") continue;
    const std::string text = line["text"];
    // Matches only at the start of the text; the words after the number keep track 1 from matching
    // a line such as "Track 10 finished in".
    if (text.rfind("Track " + std::to_string(track) + " finished in ", 0) == 0) outcome.finishLine = text;
    if (text == "Bike Crashed") ++outcome.crashes;
    if (line["level"] == "error") ++outcome.errors;
  }
  for (const std::string& path : {script, trace, tempPath(name + ".db")}) std::filesystem::remove(path);
  return outcome;
}

TEST(TrackRide, TheAutopilotFinishesTheGentleFirstTrack) {
  const RideOutcome ride = autopilotRide(1, 70);
  EXPECT_EQ(ride.status, 0);
  EXPECT_NE(ride.finishLine, "") << "no finish within 70 s";
  EXPECT_EQ(ride.crashes, 0);
  EXPECT_EQ(ride.errors, 0);
}

TEST(TrackRide, TheAutopilotFinishesTheHairpinDescent) {
  const RideOutcome ride = autopilotRide(5, 200);
  EXPECT_EQ(ride.status, 0);
  EXPECT_NE(ride.finishLine, "") << "no finish within 200 s";
  EXPECT_EQ(ride.crashes, 0);
  EXPECT_EQ(ride.errors, 0);
}

TEST(TrackRide, AnUnknownTrackIsRefusedBeforeTheRun) {
  EXPECT_EQ(runBikegame("--headless --scene trackride --track 99 --frames 1"), 2);
  EXPECT_EQ(runBikegame("--headless --scene trackride --track 0 --frames 1"), 2);
  // The same command with a valid track exits with 0, which ties the status 2 above to the track
  // number.
  EXPECT_EQ(runBikegame("--headless --scene trackride --track 1 --frames 1"), 0);
}

}  // namespace
