#include "race/replay/run_recorder.h"

#include <cmath>
#include <ctime>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "race/game_manager.h"
#include "race/replay/ghost_model.h"
#include "race/replay/pose_bits.h"
#include "race/replay/run_session.h"
#include "race/track_road.h"
#include "vehicle/bicycle_controller.h"

namespace {

const char* outcomeName(replay::RunOutcome outcome) {
  switch (outcome) {
    case replay::RunOutcome::Finished: return "finished";
    case replay::RunOutcome::Crashed: return "crashed";
    case replay::RunOutcome::Unfinished: break;
  }
  return "stopped";
}

}  // namespace

void RunRecorder::awake() {
  controller_ = engine::Ref<BicycleController>(getComponent<BicycleController>());
  body_ = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
  const auto steps = static_cast<std::size_t>(std::max(0.0f, reserveSeconds) / scene().clock().fixedDeltaTime());
  run_.inputs.reserve(steps);
  // A pose on every step at worst (the adaptive rate), plus the end pose.
  run_.poses.reserve(steps + 1);
  findRigParts();
  run_.rig.reserve(run_.poses.capacity() * rig_.size());
  run_.moverPositions.reserve(run_.poses.capacity() * movers_.size());
}

// Each part's path below the bike's root names it in the run, so a watch finds it in a copy of
// the bike; a part outside the bike is left out.
void RunRecorder::findRigParts() {
  const auto find = [this](const std::vector<engine::Ref<engine::GameObject>>& parts, std::vector<std::string>& paths,
                           std::vector<engine::Ref<engine::Transform>>& found) {
    for (const engine::Ref<engine::GameObject>& part : parts) {
      if (!part) continue;
      if (!part->transform().isChildOf(transform())) {
        engine::Log::warning("RunRecorder: the rig part \"" + part->name() + "\" is not below the bike; left out");
        continue;
      }
      paths.push_back(replay::pathBelow(part->transform(), transform()));
      found.emplace_back(part->transform());
    }
  };
  find(rigParts, run_.rigParts, rig_);
  find(rigMovers, run_.moverParts, movers_);
}

void RunRecorder::start() {
  if (const TrackRoadLine road = findTrackRoad(scene()); road.centreLine)
    road_ = replay::RoadProgress(*road.centreLine);
  if (auto* session = replay::RunSession::find(scene())) session->recording = this;
}

// A destroyed bike is disabled at once and released at the end of the frame: it leaves the session
// at once, so nothing takes it for the attempt under way in between.
void RunRecorder::onDisable() {
  auto* session = replay::RunSession::find(scene());
  if (session && session->recording == this) session->recording = nullptr;
  if (session && session->lastEnded == this) session->lastEnded = nullptr;
}

void RunRecorder::fixedUpdate() {
  if (ended_) {
    if (falling_) sampleFall();
    return;
  }
  const BikeStepInput& in = controller_->lastStepInput();
  const auto step = static_cast<std::uint32_t>(run_.inputs.size());
  run_.inputs.push_back({in.move, in.accelerate, in.brake, in.smoothingSeconds, in.inputEnabled});
  const float speed = glm::length(body_->velocity());
  const float steer = controller_->customSteerAxis;
  const float sinceLast = static_cast<float>(step - lastPoseStep_) * scene().clock().fixedDeltaTime();
  if (run_.poses.empty() || sinceLast >= maxPoseInterval - 1e-4f ||
      std::abs(speed - lastPoseSpeed_) >= poseSpeedChange || std::abs(steer - lastPoseSteer_) >= poseSteerChange) {
    samplePose(step);
    lastPoseSpeed_ = speed, lastPoseSteer_ = steer, lastPoseStep_ = step;
  }
}

void RunRecorder::samplePose(std::uint32_t step) {
  if (!run_.poses.empty() && run_.poses.back().step == step) {
    run_.poses.pop_back();
    run_.rig.resize(run_.rig.size() - rig_.size());
    run_.moverPositions.resize(run_.moverPositions.size() - movers_.size());
  }
  replay::PoseSample pose;
  pose.step = step;
  pose.bikePosition = transform().position();
  pose.bikeRotation = transform().rotation();
  pose.distance = road_.update(pose.bikePosition);
  if (riderHips) {
    pose.riderPosition = riderHips->position();
    pose.riderRotation = riderHips->rotation();
  }
  run_.poses.push_back(pose);
  // A part that is gone keeps the identity rather than shifting the others.
  const std::size_t first = run_.rig.size();
  run_.rig.resize(first + rig_.size());
  replay::PackedRotation* out = run_.rig.data() + first;
  for (const engine::Ref<engine::Transform>& part : rig_) {
    if (const engine::Transform* at = part.get()) *out = replay::packRotation(at->localRotation());
    ++out;
  }
  for (const engine::Ref<engine::Transform>& part : movers_) {
    const engine::Transform* at = part.get();
    run_.moverPositions.push_back(at ? at->localPosition() : engine::Vec3(0.0f));
  }
}

// The ragdoll's fall after a crash: no inputs, a pose every few steps, up to fallSeconds.
void RunRecorder::sampleFall() {
  ++fallStep_;
  const auto limit = std::min(replay::kMaxAftermathSteps, static_cast<std::uint32_t>(std::max(0.0f, fallSeconds) /
                                                                                     scene().clock().fixedDeltaTime()));
  if (fallStep_ > limit) {
    falling_ = false;
    return;
  }
  if (fallStep_ % static_cast<std::uint32_t>(std::max(1, fallPoseSteps)) == 0 || fallStep_ == limit)
    samplePose(run_.header.endStep + fallStep_);
}

void RunRecorder::Finished() { end(replay::RunOutcome::Finished); }
void RunRecorder::Crashed() { end(replay::RunOutcome::Crashed); }
void RunRecorder::EndAttempt() { end(replay::RunOutcome::Unfinished); }

void RunRecorder::RecordAnew() {
  run_.header = {};
  run_.inputs.clear();
  run_.poses.clear();
  run_.rig.clear();
  run_.moverPositions.clear();
  lastPoseStep_ = 0;
  fallStep_ = 0;
  falling_ = false;
  ended_ = false;
  if (auto* session = replay::RunSession::find(scene())) {
    if (session->lastEnded == this) session->lastEnded = nullptr;
    session->recording = this;
  }
}

void RunRecorder::end(replay::RunOutcome outcome) {
  // A recorder switched off (a bike that plays recorded poses) has nothing to end.
  if (ended_ || !enabled()) return;
  ended_ = true;
  const auto steps = static_cast<std::uint32_t>(run_.inputs.size());
  samplePose(steps);
  replay::RunSession* session = replay::RunSession::find(scene());
  replay::RunHeader& header = run_.header;
  if (session) header = session->stamp();
  header.track = GameManager::Instance ? GameManager::currentTrackLoaded : (session ? session->track : 0);
  // Of the track actually ridden, which the menus or Next Level may have changed since the start.
  if (session) header.physicsVersion = session->physicsVersionFor(header.track);
  header.outcome = outcome;
  header.endStep = steps;
  const float ridden =
      Timer && Timer->Value() > 0.0f ? Timer->Value() : static_cast<float>(steps) * scene().clock().fixedDeltaTime();
  header.finishSeconds = outcome == replay::RunOutcome::Finished ? ridden : 0.0f;
  header.recordedAt = static_cast<std::int64_t>(std::time(nullptr));
  engine::Log::info(std::string("Run ") + outcomeName(outcome) + " at step " + std::to_string(steps) + "; final pose " +
                    replay::poseBits(run_.poses.back()));
  falling_ = outcome == replay::RunOutcome::Crashed;
  if (session) {
    if (session->recording == this) session->recording = nullptr;
    session->lastEnded = this;
    session->attemptEnded(run_);
  }
}
