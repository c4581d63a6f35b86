/*
 * Replays the last ended attempt on a copy of its bike, then puts the menu back. Watch() takes the
 * run, pauses the game and lists what it hides or switches off. From then on update() advances
 * step_, a fractional position counted in fixed steps, and poseModel() reads the recording there
 * to place the copy and drive the camera. Only Back() ends a watch, working through those lists,
 * so anything new that Watch() changes needs its counterpart there.
 */
#include "menus/run_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cameras/bicycle_camera.h"
#include "menus/game_pause.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "race/replay/ghost_model.h"
#include "race/replay/pose_bits.h"
#include "race/replay/pose_track.h"
#include "race/replay/run_ghost.h"
#include "race/replay/run_recorder.h"
#include "race/replay/run_session.h"

namespace {

// Climbs from the hips until the next parent is the recorder or there is none. Reaching the
// recorder gives null, because the rider is then part of the bike's own hierarchy and needs no
// separate handling.
engine::GameObject* riderRootOf(const RunRecorder& recorder) {
  if (!recorder.riderHips) return nullptr;
  engine::Transform* root = recorder.riderHips.get();
  while (root->parent() && root->parent() != &recorder.transform()) root = root->parent();
  return root->parent() ? nullptr : &root->gameObject();  // only a rider who has left the bike
}

}  // namespace

void RunWatch::awake() { ghost_ = engine::Ref<RunGhost>(getComponent<RunGhost>()); }

void RunWatch::Watch() {
  // takeAttempt() comes before the pause and the hiding, so a failure returns with nothing to
  // undo.
  if (watching_ || !takeAttempt()) return;
  engine::Scene& s = scene();
  GamePause::ensure(s).hold(GamePause::Reason::Watching);
  controls->setActive(true);
  for (const auto& panel : hideWhileWatching) {
    // Lists only panels that were showing, so Back() does not open one that was already hidden.
    if (!panel || !panel->activeSelf()) continue;
    panel->setActive(false);
    hiddenPanels_.push_back(panel);
  }
  for (const auto& shortcut : offWhileWatching) {
    // The same for shortcuts: one that was already off stays off after the watch.
    if (!shortcut || !shortcut->enabled()) continue;
    shortcut->setEnabled(false);
    switchedOff_.push_back(shortcut);
  }
  if (auto* ui = s.services().get<engine::UiSystem>()) focusBefore_ = ui->focused();
  watching_ = true, paused_ = false, slow_ = false, endLogged_ = false;
  step_ = 0.0;
  startFrame_ = s.clock().frameCount();
  poseModel();  // also hands the camera over to the copy
  // Needs the camera target that poseModel() has just set.
  placeCameraBehind();
  showState();
  engine::Log::info("Watch: the attempt that ended at step " + std::to_string(run_.header.endStep) + ", " +
                    std::to_string(run_.poses.size()) + " poses to step " + std::to_string(run_.poses.back().step) +
                    ", " + std::to_string(modelRig_.size()) + " rig parts");
}

// The attempt and its bike: copied, the live bike and rider hidden, the copy built.
bool RunWatch::takeAttempt() {
  replay::RunSession* session = replay::RunSession::find(scene());
  RunRecorder* recorder = session ? session->lastEnded : nullptr;
  // Refusing an empty recording here is what lets lastStep() and the log lines use poses.back()
  // without a check.
  if (!recorder || recorder->run().poses.empty()) {
    engine::Log::warning("Watch: no attempt to watch");
    return false;
  }
  run_ = recorder->run();
  engine::GameObject* rider = riderRootOf(*recorder);
  // Kept as a path because the copy has transforms of its own; empty when the recorder has no
  // hips.
  const std::string hips = recorder->riderHips ? replay::pathBelow(*recorder->riderHips, recorder->transform()) : "";
  // Copied while the live parts are still drawn: the copy takes only what is drawn.
  buildModel(recorder->gameObject(), rider, hips);
  hideLiveBike(recorder->gameObject(), rider);
  return true;
}

// Gathers the renderers of the bike, a separated rider and the ghost, and lists those it switches
// off. One gathered twice is listed once, since it is already disabled the second time.
void RunWatch::hideLiveBike(engine::GameObject& bike, engine::GameObject* rider) {
  std::vector<engine::MeshRenderer*> drawn;
  bike.getComponentsInChildren(drawn);
  if (rider) rider->getComponentsInChildren(drawn);
  if (engine::GameObject* ghost = ghost_ ? ghost_->ghostModel() : nullptr) ghost->getComponentsInChildren(drawn);
  for (engine::MeshRenderer* mesh : drawn) {
    if (!mesh->enabled()) continue;
    mesh->setEnabled(false);
    hidden_.emplace_back(*mesh);
  }
}

void RunWatch::buildModel(engine::GameObject& bike, engine::GameObject* rider, const std::string& hipsPath) {
  engine::GameObject& model = replay::buildReplayModel(bike, rider, "Watched Bike");
  model_ = engine::Ref<engine::GameObject>(model);
  modelHips_ = {};
  // Without hips the copy never counts as fallen, and the camera stays on the bike.
  if (engine::Transform* hips = hipsPath.empty() ? nullptr : model.transform().find(hipsPath))
    modelHips_ = engine::Ref<engine::Transform>(*hips);
  const auto find = [&model](const std::vector<std::string>& paths,
                             std::vector<engine::Ref<engine::Transform>>& parts) {
    parts.clear();
    for (const std::string& path : paths) {
      engine::Transform* part = model.transform().find(path);
      // A missing part still takes a slot, so that index i here remains index i in the recording,
      // as poseModel() assumes.
      parts.push_back(part ? engine::Ref<engine::Transform>(*part) : engine::Ref<engine::Transform>{});
    }
  };
  find(run_.rigParts, modelRig_);
  find(run_.moverParts, modelMovers_);
}

double RunWatch::lastStep() const { return static_cast<double>(run_.poses.back().step); }

void RunWatch::update() {
  if (!watching_) return;
  if (!model_) return Back();  // the copy was destroyed under us: nothing left to watch
  // Turns real time into steps: a frame of 0.016 s with a fixed step of 0.02 s advances 0.8 steps,
  // or 0.2 at quarter speed. The sum is capped at the last recorded step.
  const float fixed = scene().clock().fixedDeltaTime();
  // The frame of a start or restart shows the first pose: the replay's time runs from the next.
  if (!paused_ && scene().clock().frameCount() != startFrame_)
    step_ = std::min(lastStep(), step_ + scene().clock().unscaledDeltaTime() * (slow_ ? kSlowSpeed : 1.0f) / fixed);
  poseModel();
  showState();
  // Logs once per run-through, as the capped step keeps meeting this condition; Restart() clears
  // the flag.
  if (step_ >= lastStep() && !endLogged_) {
    endLogged_ = true;
    const replay::PoseSample& end = run_.poses.back();
    char rider[96];
    std::snprintf(rider, sizeof rider, "; rider at %.3f %.3f %.3f", end.riderPosition.x, end.riderPosition.y,
                  end.riderPosition.z);
    engine::Log::info("Watch: reached the end at step " + std::to_string(end.step) + "; final pose " +
                      replay::poseBits(end) + rider);
  }
}

// The pose depends on step_ and the recording alone, not on the previous frame, so Watch() and
// Restart() can call it after a jump.
void RunWatch::poseModel() {
  const replay::PoseSample pose = replay::poseAt(run_.poses, step_);
  // The root goes first: the hips lie below it, and moving it after they are placed would carry
  // them along.
  model_->transform().setPositionAndRotation(pose.bikePosition, pose.bikeRotation);
  // A proper rotation has length 1, so 0.5 or less is taken as no rider pose, and the hips are
  // left where the bike carries them.
  if (modelHips_ && glm::length(pose.riderRotation) > 0.5f)
    modelHips_->setPositionAndRotation(pose.riderPosition, pose.riderRotation);
  for (std::size_t i = 0; i < modelRig_.size(); ++i) {
    if (modelRig_[i]) modelRig_[i]->setLocalRotation(replay::rigRotationAt(run_, i, step_));
  }
  for (std::size_t i = 0; i < modelMovers_.size(); ++i) {
    if (modelMovers_[i]) modelMovers_[i]->setLocalPosition(replay::moverPositionAt(run_, i, step_));
  }
  // As the live camera: the bike until the crash, then the falling rider.
  const bool fallen = run_.header.outcome == replay::RunOutcome::Crashed && step_ > run_.header.endStep && modelHips_;
  engine::GameObject& followed = fallen ? modelHips_->gameObject() : *model_;
  // Called only when the target differs, for instance at the crash or on a restart after it.
  if (Camera->target.get() != &followed) Camera->FollowReplay(followed);
  // Speed comes from the distance to the pose one step later: 0.2 m over a step of 0.02 s gives 10
  // m/s. Slow motion and pausing therefore do not change the speed the camera is given.
  const replay::PoseSample next = replay::poseAt(run_.poses, step_ + 1.0);
  const engine::Vec3 moved = fallen ? next.riderPosition - pose.riderPosition : next.bikePosition - pose.bikePosition;
  Camera->ReplaySpeed(glm::length(moved) / scene().clock().fixedDeltaTime());
}

// Straight behind the followed model at the camera's own distance and height, so a start or a
// restart does not sweep the camera across the track.
void RunWatch::placeCameraBehind() {
  const engine::GameObject* followed = Camera->target.get();
  if (!followed) return;
  const engine::Vec3 at = followed->transform().position();
  const float heading = glm::radians(followed->transform().eulerAngles().y);
  // A heading of 0 puts the camera at -distance along z; a heading of 90 degrees puts it at
  // -distance along x.
  const engine::Vec3 behind(-std::sin(heading) * Camera->distance, Camera->height,
                            -std::cos(heading) * Camera->distance);
  Camera->transform().setPosition(at + behind);
  Camera->transform().lookAt(at + engine::Vec3(0.0f, Camera->lookAtHeight, 0.0f));
}

// With a fixed step of 0.02 s, step 200 reads "4.00 s".
std::string RunWatch::playedTime() const {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", step_ * scene().clock().fixedDeltaTime());
  return time;
}

void RunWatch::showState() {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f s", step_ * scene().clock().fixedDeltaTime());
  const std::string text = std::string(paused_ ? "Paused   " : slow_ ? "Quarter speed   " : "") + time;
  // Runs each frame, but the time is shown in tenths, so most frames produce the same text and
  // stop here.
  if (text == shown_) return;
  shown_ = text;
  if (status) status->setText(text);
  if (pauseLabel) pauseLabel->setText(paused_ ? "Play" : "Pause");
  if (slowLabel) slowLabel->setText(slow_ ? "Full speed" : "Slow");
}

void RunWatch::TogglePause() {
  if (!watching_) return;
  paused_ = !paused_;
  engine::Log::info(std::string(paused_ ? "Watch: paused at " : "Watch: playing from ") + playedTime());
}

void RunWatch::Pause() {
  if (watching_ && !paused_) TogglePause();
}

void RunWatch::PauseKey() {
  const auto* ui = scene().services().get<engine::UiSystem>();
  if (ui && ui->focused()) return;
  TogglePause();
}

// step_ is kept, so the replay changes pace from where it stands.
void RunWatch::ToggleSlow() {
  if (!watching_) return;
  slow_ = !slow_;
  engine::Log::info(std::string(slow_ ? "Watch: quarter speed from " : "Watch: full speed from ") + playedTime());
}

void RunWatch::Restart() {
  if (!watching_) return;
  step_ = 0.0;
  startFrame_ = scene().clock().frameCount();
  endLogged_ = false;
  // Posing first gives the camera back to the bike if it was following the fallen rider;
  // placeCameraBehind() then uses that target.
  poseModel();
  placeCameraBehind();
  engine::Log::info("Watch: from the start");
}

void RunWatch::Back() {
  if (!watching_) return;
  watching_ = false;
  // The copy may already be gone, as update() also comes here when it has been destroyed.
  if (model_) scene().destroy(*model_);
  model_ = {}, modelHips_ = {};
  modelRig_.clear();
  modelMovers_.clear();
  if (Camera) Camera->EndReplay();
  // Entries are tested one by one because an object can be destroyed during the watch.
  for (const auto& mesh : hidden_) {
    if (mesh) mesh->setEnabled(true);
  }
  for (const auto& panel : hiddenPanels_) {
    if (panel) panel->setActive(true);
  }
  for (const auto& shortcut : switchedOff_) {
    if (shortcut) shortcut->setEnabled(true);
  }
  hidden_.clear(), hiddenPanels_.clear(), switchedOff_.clear();
  if (controls) controls->setActive(false);
  // Comes after the panels are shown again, since the control that had the focus may be on one of
  // them.
  if (auto* ui = scene().services().get<engine::UiSystem>(); ui && focusBefore_) ui->setFocus(focusBefore_.get());
  GamePause::ensure(scene()).release(GamePause::Reason::Watching);
  // Leaves no poses, so lastStep() must not be called until the next Watch().
  run_ = {};
  // Makes the next watch write its text even if it starts with the same one, such as "0.0 s".
  shown_.clear();
  engine::Log::info("Watch: back to the menu");
}

// Destroying this object in the middle of a watch still releases the pause and restores what was
// hidden.
void RunWatch::onDestroy() {
  if (watching_) Back();
}
