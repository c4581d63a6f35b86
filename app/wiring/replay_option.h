// `--replay FILE` and `--record FILE`: reading a run file before anything starts (a refused file
// ends the game with one line, status 2), taking the recorded scene, track, seed and frame
// duration for the run, giving every scene its RunSession, and writing the bike's run when the
// game stops.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "race/replay/run_record.h"

namespace engine {
class Scene;
}

namespace app {

struct ReplayLoad {
  std::optional<replay::Run> run;  // when the file was read
  std::string error;               // why not ("... refused: truncated in the pose samples")
};

// Reads the run file at `path`.
ReplayLoad loadReplay(const std::string& path);

// The recorded run's scene, track, seed and (headless) frame duration, in place of the options'.
void takeReplaySettings(Options& options, const replay::Run& run);

// Gives `scene` its RunSession, stamped for this game and run; with `replayRun`, set to replay it,
// re-simulated when its physics version is this game's, else from its poses (saying which).
void installRunSession(engine::Scene& scene, const Options& options, const std::string& sceneName,
                       std::optional<replay::Run> replayRun);

// Whether a replay has played to its end.
bool replayFinished(const engine::Scene& scene);

// Ends the attempt under way (unfinished) and, with --record, writes the last attempt there.
// Returns false, with a log line, when the file cannot be written.
bool endRecording(engine::Scene& scene, const Options& options);

}  // namespace app
