/*
 * Plays a controller's states on bones that are resolved once, in bind, to indices shared by the
 * bindings and both scratch poses. Each frame advances time, may start a transition, refreshes the
 * clip weights and then writes every bound bone. Constraints run later, from a separate call, on
 * top of that written pose. A controller that fails its check marks the animator broken, and both
 * passes then return early.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/math/slerp.h"

namespace engine {

bool Animator::SetFloat(std::string_view name, float value) {
  const int index = controller ? controller->parameterIndex(name) : -1;
  // The size test matters before awake has filled the values, when a known name can have an index
  // but no slot.
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
    if (std::find(warnedNames_.begin(), warnedNames_.end(), name) == warnedNames_.end()) {
      warnedNames_.emplace_back(name);
      Log::warning("Animator " + gameObject().name() + ": no parameter \"" + std::string(name) + "\"");
    }
    return false;
  }
  values_[static_cast<std::size_t>(index)] = value;
  return true;
}

float Animator::GetFloat(std::string_view name) const {
  const int index = controller ? controller->parameterIndex(name) : -1;
  return index >= 0 && static_cast<std::size_t>(index) < values_.size() ? values_[static_cast<std::size_t>(index)]
                                                                        : 0.0f;
}

int Animator::floatIndex(std::string_view name) const { return controller ? controller->parameterIndex(name) : -1; }

bool Animator::SetFloatAt(int index, float value) {
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return false;
  values_[static_cast<std::size_t>(index)] = value;
  return true;
}

std::string_view Animator::currentStateName() const {
  if (broken_ || current_ < 0 || !controller) return {};
  return controller->states[static_cast<std::size_t>(current_)].name;
}

void Animator::awake() {
  values_.clear();
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.defaultValue);
}

void Animator::start() { bind(); }

void Animator::onEnable() { AnimationSystem::ensure(scene()).add(*this); }

void Animator::onDisable() { AnimationSystem::of(scene()).remove(*this); }

// The rest pose is read only when a bone is first bound, so this has to run before anything poses
// the bone. Later calls for the same bone return the same index.
int Animator::bindingOf(Transform& bone) {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].bone.get() == &bone) return static_cast<int>(i);
  }
  bindings_.push_back({Ref<Transform>(bone), bone.localRotation(), bone.localPosition()});
  return static_cast<int>(bindings_.size()) - 1;
}

// Finds the bones of every state's clip and of every constraint below, and takes their rest pose.
void Animator::bind() {
  if (bound_) return;
  // Set before the check, so a controller that fails is reported once and not tried again each
  // frame.
  bound_ = true;
  const std::string problem = controller ? controller->problem() : std::string("no controller");
  if (!problem.empty()) {
    broken_ = true;
    Log::error("Animator " + gameObject().name() + ": cannot play: " + problem);
    return;
  }
  // A controller assigned or resized after awake leaves the values out of step; refilling them
  // restores one value per parameter, at its default.
  if (values_.size() != controller->parameters.size()) awake();
  for (const AnimatorState& state : controller->states) {
    std::vector<int> curves;
    for (const BoneCurve& curve : state.clip->curves) {
      Transform* bone = curve.path.empty() ? &transform() : transform().find(curve.path);
      if (!bone)
        Log::warning("Animator " + gameObject().name() + ": clip " + state.clip->name() + " animates no bone \"" +
                     curve.path + "\"");
      // A missing bone still takes a slot, because samplePose uses the position in this list as
      // the clip's curve number.
      curves.push_back(bone ? bindingOf(*bone) : -1);
    }
    stateCursors_.emplace_back(curves.size());
    cycleStarts_.push_back(0.0);
    stateCurves_.push_back(std::move(curves));
  }
  std::vector<RigConstraint*> found;
  gameObject().getComponentsInChildren<RigConstraint>(found, true);
  std::vector<Transform*> driven;
  for (RigConstraint* constraint : found) {
    constraints_.emplace_back(constraint);
    constraint->drivenBones(driven);
  }
  // Bones that only constraints drive are bound too, so writePose returns them to rest each frame
  // and a constraint does not build on its own last result.
  for (Transform* bone : driven) bindingOf(*bone);
  for (RigConstraint* constraint : found) constraint->bindRestPose();
  poseA_.resize(bindings_.size());
  poseB_.resize(bindings_.size());
  enter(controller->defaultStateIndex(), 0.0f);
}

void Animator::enter(int state, float duration) {
  // A zero duration, or no current state yet, switches at once and drops any blend.
  if (duration <= 0.0f || current_ < 0) {
    current_ = state;
    currentTime_ = 0.0;
    next_ = -1;
  } else {
    next_ = state;
    nextTime_ = 0.0;
    blendElapsed_ = 0.0f;
    blendDuration_ = duration;
  }
  refreshClipList();
}

bool Animator::mayFire(const AnimatorTransition& t) const {
  const AnimatorState& state = controller->states[static_cast<std::size_t>(current_)];
  // The wildcard skips a transition whose target is already playing; otherwise it would keep
  // restarting that state.
  if (t.from == "*" ? t.to == state.name : t.from != state.name) return false;
  // Play time keeps growing across loops, so an exit time above 1 works: 1.5 with a 2 s clip waits
  // for 3 s.
  if (t.hasExitTime && std::abs(currentTime_) < static_cast<double>(t.exitTime) * state.clip->length) return false;
  for (const TransitionCondition& c : t.conditions) {
    const float value = values_[static_cast<std::size_t>(controller->parameterIndex(c.parameter))];
    // Both tests are strict and negated, so a value equal to the threshold, or NaN, blocks the
    // transition in either mode.
    if (c.mode == "Greater" ? !(value > c.threshold) : !(value < c.threshold)) return false;
  }
  return true;
}

void Animator::tryTransitions() {
  for (const AnimatorTransition& t : controller->transitions) {
    if (!mayFire(t)) continue;
    enter(controller->stateIndex(t.to), t.duration);
    return;
  }
}

void Animator::advance(float seconds) {
  const auto& states = controller->states;
  // Time counts upwards even for a negative speed; samplePose turns it round by subtracting it
  // from the clip's length.
  currentTime_ += static_cast<double>(seconds) * std::abs(states[static_cast<std::size_t>(current_)].speed);
  if (next_ < 0) return;
  nextTime_ += static_cast<double>(seconds) * std::abs(states[static_cast<std::size_t>(next_)].speed);
  blendElapsed_ += seconds;
  if (blendElapsed_ >= blendDuration_) {
    current_ = next_;
    // The entered state keeps the time it played while blending. At speed 1, a 0.25 s blend in 0.1
    // s steps ends on the third step, and the state carries on from 0.3 s.
    currentTime_ = nextTime_;
    next_ = -1;
  }
}

void Animator::refreshClipList() {
  const auto& states = controller->states;
  clips_[0].clip = states[static_cast<std::size_t>(current_)].clip.get();
  clips_[0].weight = 1.0f;
  clipCount_ = 1;
  if (next_ >= 0) {
    // After 0.1 s of a 0.25 s blend w is 0.4, so the list holds the old clip at 0.6 and the new
    // one at 0.4.
    const float w = blendDuration_ > 0.0f ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
    clips_[0].weight = 1.0f - w;
    clips_[1] = {states[static_cast<std::size_t>(next_)].clip.get(), w};
    clipCount_ = 2;
  }
}

void Animator::samplePose(int state, double time, std::vector<BonePose>& out) {
  const AnimatorState& playing = controller->states[static_cast<std::size_t>(state)];
  const AnimationClip& clip = *playing.clip;
  const std::vector<int>& curves = stateCurves_[static_cast<std::size_t>(state)];
  std::vector<KeyCursor>& cursors = stateCursors_[static_cast<std::size_t>(state)];
  // A state played backwards starts at the clip's end.
  const float clipTime =
      clip.clipTime(playing.speed < 0.0f ? clip.length - time : time, cycleStarts_[static_cast<std::size_t>(state)]);
  for (std::size_t k = 0; k < curves.size(); ++k) {
    if (curves[k] >= 0) out[static_cast<std::size_t>(curves[k])] = clip.sample(k, clipTime, cursors[k]);
  }
}

namespace {

// Only the flags say whether a clip posed a bone, so only they are cleared before sampling.
void clearPose(std::vector<BonePose>& pose) {
  for (BonePose& p : pose) p.hasRotation = p.hasPosition = false;
}

}  // namespace

void Animator::writePose() {
  clearPose(poseA_);
  samplePose(current_, currentTime_, poseA_);
  const bool blending = next_ >= 0;
  if (blending) {
    clearPose(poseB_);
    samplePose(next_, nextTime_, poseB_);
  }
  // The weight comes from the clip list, so refreshClipList must run first or the pose would use
  // last frame's blend.
  const float w = clipCount_ == 2 ? clips_[1].weight : 0.0f;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Transform& bone = *bindings_[i].bone;
    const BonePose& a = poseA_[i];
    Quat rotation = a.hasRotation ? a.rotation : bindings_[i].restRotation;
    Vec3 position = a.hasPosition ? a.position : bindings_[i].restPosition;
    // A bone that neither clip animates stays at rest without a blend.
    if (blending && (a.hasRotation || poseB_[i].hasRotation || a.hasPosition || poseB_[i].hasPosition)) {
      const BonePose& b = poseB_[i];
      rotation = slerp(rotation, b.hasRotation ? b.rotation : bindings_[i].restRotation, w);
      // A side without a position key contributes the rest position: from 1 to a rest of 3 at w
      // 0.25 gives 1.5.
      position += ((b.hasPosition ? b.position : bindings_[i].restPosition) - position) * w;
    }
    // Clip keys, rest rotations and their slerps are unit quaternions to rounding already.
    bone.setLocalPositionAndUnitRotation(position, rotation);
  }
}

void Animator::evaluateAnimation(float seconds) {
  // Enabling adds the animator to the system, so a pass may reach it before start has run.
  if (!bound_) bind();
  if (broken_) return;
  advance(seconds);
  // Tested after advance, so a blend that ends this frame lets the next transition start in the
  // same frame.
  if (next_ < 0) tryTransitions();
  refreshClipList();
  writePose();
}

void Animator::evaluateConstraints() {
  if (broken_) return;
  for (const Ref<RigConstraint>& ref : constraints_) {
    RigConstraint* constraint = ref.get();
    // Checked every frame, so a constraint can be destroyed, disabled or faded to zero without
    // binding again.
    if (!constraint || !constraint->isActiveAndEnabled() || constraint->weight() <= 0.0f) continue;
    runGuarded("rig constraint", constraint, [constraint] { constraint->evaluate(); });
  }
}

}  // namespace engine
