// What the runs of one game session share, kept as a scene service: how a new recording is stamped
// (game, scene, seed, and the physics version of the track it rode), where best runs are kept, the attempt that ended
// last, and, for `--replay`, the run being replayed and how.
//
// Without a session in the scene (tests that build a bare bike) a recorder still records, stamped
// with defaults, and keeps nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "race/replay/best_run_store.h"
#include "race/replay/run_record.h"

class RunRecorder;
namespace engine {
class Scene;
}

namespace replay {

enum class ReplayMode { Resimulate, PlayPoses };

class RunSession {
 public:
  explicit RunSession(RunHeader stamp, BestRunStore bestRuns = BestRunStore({}));

  static RunSession& of(const engine::Scene& scene);
  static RunSession* find(const engine::Scene& scene);

  // Game version, scene, seed and frame duration of every recording, and the physics version of a
  // session that cannot tell tracks apart (no versioning set).
  const RunHeader& stamp() const { return stamp_; }

  // How the physics version of a track (0: the scene without one) is worked out; each track's is
  // worked out once, when first asked for, since a session may ride several (Next Level).
  void versionPhysicsWith(std::function<std::uint64_t(int track)> version);
  // The physics version of runs on `track`.
  std::uint64_t physicsVersionFor(int track);
  const BestRunStore& bestRuns() const { return bestRuns_; }

  // The track ridden when no game manager says (the trackride scene's choice; 0 for none).
  int track = 0;

  // The attempt that ended last (finished, crashed or cut short), when any did.
  const std::optional<Run>& lastAttempt() const { return lastAttempt_; }
  // Keeps `run` as the last attempt and offers it as the best of its track.
  void attemptEnded(Run run);
  // Called for every attempt that ends (the ghost and the split listen), after it is kept.
  std::function<void(const Run&)> onAttemptEnded;

  // The recorder of the attempt under way; the game ends its attempt when it stops.
  RunRecorder* recording = nullptr;
  // The recorder whose attempt ended last, while its bike is there: its run goes on past the
  // copy in lastAttempt() with the rider's fall after a crash; a watch plays it on its bike.
  RunRecorder* lastEnded = nullptr;

  // The run `--replay` plays, and how; none in a normal game.
  void startReplay(Run run, ReplayMode mode);
  const Run* replay() const { return replay_ ? &*replay_ : nullptr; }
  ReplayMode replayMode() const { return mode_; }
  // Set by the replaying bike when the run's last step has been played.
  bool replayDone = false;

 private:
  RunHeader stamp_;
  BestRunStore bestRuns_;
  std::function<std::uint64_t(int track)> physicsVersion_;
  std::map<int, std::uint64_t> physicsVersions_;
  std::optional<Run> lastAttempt_;
  std::optional<Run> replay_;
  ReplayMode mode_ = ReplayMode::Resimulate;
};

}  // namespace replay
