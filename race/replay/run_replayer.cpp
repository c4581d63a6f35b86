/*
 * Drives a bike from a recorded run, either by feeding the controller one stored input per fixed
 * step or by placing the transform from stored poses every frame. start() picks the mode, and
 * active_ then gates both paths, so fixedUpdate() and update() do no work together. Clearing
 * active_ ends the playback.
 */
#include "race/replay/run_replayer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "race/replay/pose_track.h"
#include "race/replay/run_recorder.h"
#include "race/replay/run_session.h"
#include "vehicle/bicycle_controller.h"

void RunReplayer::start() {
  // A scene without a session leaves active_ false, which is why the later methods can use of()
  // and dereference replay().
  const replay::RunSession* session = replay::RunSession::find(scene());
  if (!session || !session->replay()) return;
  active_ = true;
  controller_ = engine::Ref<BicycleController>(getComponent<BicycleController>());
  recorder_ = engine::Ref<RunRecorder>(getComponent<RunRecorder>());
  posesOnly_ = session->replayMode() == replay::ReplayMode::PlayPoses;
  if (posesOnly_) {
    controller_->setEnabled(false);
    if (recorder_) recorder_->setEnabled(false);
    if (auto* body = getComponent<engine::Rigidbody>()) body->setKinematic(true);
  }
}

void RunReplayer::fixedUpdate() {
  if (!active_ || posesOnly_) return;
  const replay::Run& run = *replay::RunSession::of(scene()).replay();
  // With 3 inputs, calls one to three feed steps 0, 1 and 2; the fourth falls through to the
  // ending below.
  if (step_ < run.inputs.size()) {
    const replay::InputStep& in = run.inputs[step_++];
    input_ = {in.move, in.accelerate, in.brake, in.smoothingSeconds, in.inputEnabled};
    controller_->overrideStepInput(&input_);
    return;
  }
  // Out of inputs: the recording ended here. A recorder that has not ended on its own (at the
  // finish or a crash) ends now, unfinished; the bike then rides on without input.
  input_ = {};
  controller_->overrideStepInput(&input_);
  if (recorder_ && !recorder_->ended()) recorder_->EndAttempt();
  active_ = false;
}

void RunReplayer::update() {
  if (!active_ || !posesOnly_) return;
  replay::RunSession& session = replay::RunSession::of(scene());
  const replay::Run& run = *session.replay();
  // Counts fractional steps: a 0.03 s frame with a 0.02 s fixed step adds 1.5.
  poseSteps_ += scene().clock().deltaTime() / scene().clock().fixedDeltaTime();
  const replay::PoseSample pose = replay::poseAt(run.poses, poseSteps_);
  transform().setPosition(pose.bikePosition);
  transform().setRotation(pose.bikeRotation);
  if (poseSteps_ >= run.header.endStep) {
    engine::Log::info("Replay: played the recorded poses to step " + std::to_string(run.header.endStep));
    session.replayDone = true;
    active_ = false;
  }
}
