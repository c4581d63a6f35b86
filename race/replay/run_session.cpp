/*
 * Holds the runs of a session and decides what happens to an attempt when it ends. During a replay
 * the finished run is compared with the recording and logged; otherwise a run on a numbered track
 * goes to the best-run store. Either way it becomes the last attempt before the listener hears of
 * it. Physics versions are worked out on demand and cached by track.
 */
#include "race/replay/run_session.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "race/replay/pose_bits.h"

namespace replay {

RunSession::RunSession(RunHeader stamp, BestRunStore bestRuns)
    : stamp_(std::move(stamp)), bestRuns_(std::move(bestRuns)) {}

RunSession& RunSession::of(const engine::Scene& scene) { return scene.services().require<RunSession>(); }
RunSession* RunSession::find(const engine::Scene& scene) { return scene.services().get<RunSession>(); }

namespace {

// One line on how a re-simulation compares with the recording it re-simulated.
std::string compareResimulation(const Run& recorded, const Run& again) {
  const std::string steps = std::to_string(again.header.endStep);
  // End step and outcome come first: a final pose is worth comparing only between runs that ended
  // alike.
  if (again.header.endStep != recorded.header.endStep || again.header.outcome != recorded.header.outcome) {
    return "Replay: the re-simulation differs: it ended at step " + steps + " (outcome " +
           std::to_string(static_cast<int>(again.header.outcome)) + "), the recording at step " +
           std::to_string(recorded.header.endStep) + " (outcome " +
           std::to_string(static_cast<int>(recorded.header.outcome)) + ")";
  }
  // Both runs need at least one pose for back(). The distance logged covers position alone, not
  // rotation.
  if (!sameBikePose(again.poses.back(), recorded.poses.back())) {
    const float off = glm::distance(again.poses.back().bikePosition, recorded.poses.back().bikePosition);
    return "Replay: the re-simulation ended at the recorded step " + steps + " but its final pose differs by " +
           std::to_string(off) + " m";
  }
  return "Replay: the re-simulation ended at the recorded step " + steps + " with the recorded final pose, bit for bit";
}

}  // namespace

void RunSession::versionPhysicsWith(std::function<std::uint64_t(int track)> version) {
  physicsVersion_ = std::move(version);
  // Cached versions came from the previous function, so they must go with it.
  physicsVersions_.clear();
}

std::uint64_t RunSession::physicsVersionFor(int track) {
  if (!physicsVersion_) return stamp_.physicsVersion;
  const auto known = physicsVersions_.find(track);
  if (known != physicsVersions_.end()) return known->second;
  // Stores and returns in one step, so the next call for this track is answered by the lookup
  // above.
  return physicsVersions_[track] = physicsVersion_(track);
}

void RunSession::attemptEnded(Run run) {
  if (replay_) {
    // A replayed run is the same attempt again: compared, never offered as a new best.
    engine::Log::info(compareResimulation(*replay_, run));
    replayDone = true;
  } else if (run.header.track > 0) {
    bestRuns_.offer(run.header.track, run);
  }
  // The move empties run, so the comparison and the offer must come before it; the listener gets
  // the kept copy.
  lastAttempt_ = std::move(run);
  if (onAttemptEnded) onAttemptEnded(*lastAttempt_);
}

void RunSession::startReplay(Run run, ReplayMode mode) {
  replay_ = std::move(run);
  mode_ = mode;
  replayDone = false;
}

}  // namespace replay
