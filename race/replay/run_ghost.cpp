/*
 * Once a frame, the session's live recorder is compared with the one held here, and a new one
 * starts an attempt: a run is chosen, a model built, and two anchors fixed, the time of the
 * attempt's step 0 and the ghost's release step. After that the clock gives a live step, which is
 * mapped to a ghost step and posed from the recorded samples. The run and the model are dropped
 * together, so a set model_ means run_ is set too.
 */
#include "race/replay/run_ghost.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "race/game_manager.h"
#include "race/replay/ghost_model.h"
#include "race/replay/pose_track.h"
#include "race/replay/run_recorder.h"
#include "race/replay/run_session.h"

namespace {
// Below this distance along the road the split says nothing yet: both are still on the start.
constexpr float kSplitFromDistance = 1.0f;
}  // namespace

void RunGhost::start() {
  if (auto* prefs = scene().services().get<engine::PreferenceStore>()) ghostOn_ = prefs->getInt(kGhostKey, 1) != 0;
  if (ghostToggle) ghostToggle->setIsOnWithoutNotify(ghostOn_);
}

void RunGhost::GhostOn(bool on) {
  ghostOn_ = on;
  if (auto* prefs = scene().services().get<engine::PreferenceStore>()) {
    prefs->setInt(kGhostKey, on ? 1 : 0);
    prefs->save();
  }
  if (!on && !racing_) removeModel();  // a raced run was asked for on its own: it stays
  else if (on && recorder_) beginAttempt(*recorder_);
}

void RunGhost::RaceLastAttempt() {
  const replay::RunSession* session = replay::RunSession::find(scene());
  if (!session || !session->lastAttempt()) return;
  raced_ = *session->lastAttempt();
  racedTrack_ = raced_->header.track;
  // Left true, the next update would find the old recorder ended and clear the raced_ just set.
  racing_ = false;  // the attempt it came from is over; the next one rides it
}

// A raced run comes before the Ghost setting and is returned as a copy, so clearing raced_ later
// leaves the ghost on screen riding its own run_.
std::optional<replay::Run> RunGhost::chooseRun(int track) {
  if (raced_ && racedTrack_ != track) raced_.reset();
  racing_ = raced_.has_value();
  if (racing_) return raced_;
  const replay::RunSession* session = replay::RunSession::find(scene());
  if (!ghostOn_ || !session || track <= 0) return std::nullopt;
  return session->bestRuns().load(track);
}

void RunGhost::update() {
  replay::RunSession* session = replay::RunSession::find(scene());
  if (!session || session->replay()) return;
  RunRecorder* live = session->recording;
  if (live && live != recorder_.get()) beginAttempt(*live);
  if (racing_ && recorder_ && recorder_->ended()) {
    raced_.reset();  // the attempt against the raced run is over: the best is the next ghost
    racing_ = false;
  }
  if (!recorder_) {
    removeModel();  // the bike is gone
    return;
  }
  if (!model_ || !run_) return;
  placeModel(ghostStepAt((scene().clock().time() - baseTime_) / scene().clock().fixedDeltaTime()));
  sinceSplit_ += scene().clock().deltaTime();
  if (sinceSplit_ >= splitInterval) {
    sinceSplit_ = 0.0f;
    publishSplit(*recorder_);
  }
}

void RunGhost::beginAttempt(RunRecorder& recorder) {
  removeModel();
  recorder_ = engine::Ref<RunRecorder>(recorder);
  const double dt = scene().clock().fixedDeltaTime();
  // There is one input per fixed step, so counting back finds step 0 even when GhostOn calls this
  // in mid-ride: 100 inputs at 0.02 s put it 2 s ago.
  baseTime_ = scene().clock().time() - static_cast<double>(recorder.run().inputs.size()) * dt;
  liveGo_ = -1;
  liveScanned_ = 0;
  // Clears the last attempt's split even when no ghost follows.
  if (Split) Split->Value(std::numeric_limits<float>::quiet_NaN());
  const int track = GameManager::Instance ? GameManager::currentTrackLoaded : replay::RunSession::of(scene()).track;
  run_ = chooseRun(track);
  if (!run_ || run_->poses.empty()) return;
  ghostGo_ = 0;
  while (ghostGo_ < run_->inputs.size() && !run_->inputs[ghostGo_].inputEnabled) ++ghostGo_;
  engine::GameObject& model = replay::buildGhostModel(recorder.gameObject(), "Ghost", opacity, tint);
  model_ = engine::Ref<engine::GameObject>(model);
  if (engine::Transform* hips = model.transform().find("Rider/Hips"))
    modelHips_ = engine::Ref<engine::Transform>(*hips);
  placeModel(ghostStepAt((scene().clock().time() - baseTime_) / dt));
}

// Lines the two runs up on their release steps: with ghostGo_ 150 and liveGo_ 200, live step 260
// gives ghost step 210. The scan resumes at liveScanned_, so each input is looked at once per
// attempt. Needs recorder_ set.
double RunGhost::ghostStepAt(double liveStep) {
  const std::vector<replay::InputStep>& inputs = recorder_->run().inputs;
  for (; liveGo_ < 0 && liveScanned_ < inputs.size(); ++liveScanned_) {
    if (inputs[liveScanned_].inputEnabled) liveGo_ = static_cast<long long>(liveScanned_);
  }
  // Until the live release the ghost goes no further than its own release step, however long the
  // wait.
  if (liveGo_ < 0) return std::min(liveStep, static_cast<double>(ghostGo_));
  return static_cast<double>(ghostGo_) + liveStep - static_cast<double>(liveGo_);
}

void RunGhost::placeModel(double step) {
  const replay::PoseSample pose = replay::poseAt(run_->poses, step);
  model_->transform().setPositionAndRotation(pose.bikePosition, pose.bikeRotation);
  // A unit quaternion has length 1, so one near zero is no rotation and the hips are left alone.
  if (modelHips_ && glm::length(pose.riderRotation) > 0.5f)
    modelHips_->setPositionAndRotation(pose.riderPosition, pose.riderRotation);
}

void RunGhost::publishSplit(const RunRecorder& recorder) {
  if (!Split || recorder.run().poses.empty()) return;
  const replay::PoseSample& live = recorder.run().poses.back();
  if (live.distance < kSplitFromDistance) return;
  if (liveGo_ < 0) return;
  const float dt = scene().clock().fixedDeltaTime();
  // Taken at the last pose's own step, not the present time, so that the distance and the time
  // compared belong to the same moment.
  const double ghostStep = ghostStepAt(static_cast<double>(live.step));
  Split->Value(replay::splitSeconds(run_->poses, live.distance, static_cast<float>(ghostStep) * dt, dt));
}

void RunGhost::removeModel() {
  if (model_) scene().destroy(*model_);
  model_ = {};
  modelHips_ = {};
  run_.reset();
}

void RunGhost::onDestroy() { removeModel(); }
