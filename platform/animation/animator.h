// Plays an AnimatorController on the bones below its object: keeps the current state and the
// blend into the next, float parameters set by name, and the base layer's list of current clips.
// While a transition blends, the state being left stays first in the list (with the weight it
// still has) and the state being entered second; when the blend ends the entered state is alone.
// The list is empty only when the animator cannot play (no controller, or a broken one, which is
// logged once).
//
// In the animation phase (see AnimationSystem) it puts its bones back to the rest pose, samples
// the clip or clips of the moment and blends them, then, in a second pass, evaluates the rig
// constraints in its hierarchy. Bones are found by the curves' paths when the animator starts;
// a path that names no bone is logged and skipped.
//
// Limitations: one layer; a transition cannot be interrupted by another.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/rig_constraint.h"
#include "platform/core/component.h"

namespace engine {

// One entry of the base layer's current clip list.
struct CurrentClip {
  const AnimationClip* clip = nullptr;
  float weight = 0.0f;  // share of the pose, 0 to 1

  const std::string& name() const { return clip->name(); }
};

class Animator final : public Component {
 public:
  // --- Set in the editor ---
  Ref<AnimatorController> controller;

  // Sets the float parameter `name`; false (and one warning per name) when the controller has
  // none of that name.
  bool SetFloat(std::string_view name, float value);
  // The parameter's value, 0 when there is none.
  float GetFloat(std::string_view name) const;
  // The index of the float parameter `name` in the controller's order, or -1 when there is none:
  // a caller that sets a parameter every frame looks it up once and uses SetFloatAt.
  int floatIndex(std::string_view name) const;
  // Sets the parameter at `index` (from floatIndex for the current controller) without comparing
  // names; false, and nothing set, for an index outside the parameters.
  bool SetFloatAt(int index, float value);

  // The base layer's current clips: one, or two while a transition blends.
  std::span<const CurrentClip> currentClips() const { return {clips_.data(), clipCount_}; }
  // Name of the current state ("" when the animator cannot play).
  std::string_view currentStateName() const;
  bool inTransition() const { return next_ >= 0; }

  // --- Run by the AnimationSystem ---
  // Advances the state machine by `seconds` of game time and poses the bones.
  void evaluateAnimation(float seconds);
  // Evaluates the enabled rig constraints in this animator's hierarchy, in hierarchy order.
  void evaluateConstraints();
  // The constraints found when the animator started.
  const std::vector<Ref<RigConstraint>>& constraints() const { return constraints_; }

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Binding {
    Ref<Transform> bone;
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 restPosition{0.0f};
  };

  void bind();
  int bindingOf(Transform& bone);
  void advance(float seconds);
  void tryTransitions();
  bool mayFire(const AnimatorTransition& transition) const;
  void enter(int state, float duration);
  void samplePose(int state, double time, std::vector<BonePose>& out);
  void writePose();
  void refreshClipList();

  std::vector<float> values_;             // parameter values, in the controller's order
  std::vector<std::string> warnedNames_;  // unknown parameter names already warned about
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> stateCurves_;  // per state, per curve: binding index or -1
  std::vector<std::vector<KeyCursor>> stateCursors_;  // per state, per curve: where its keys were found
  std::vector<double> cycleStarts_;                   // per state: the loop its play time was last in
  std::vector<Ref<RigConstraint>> constraints_;
  std::vector<BonePose> poseA_, poseB_;  // scratch, sized once
  std::array<CurrentClip, 2> clips_{};
  std::size_t clipCount_ = 0;
  int current_ = -1;
  int next_ = -1;
  double currentTime_ = 0.0;  // (s) played in the current state, at its speed (never negative)
  double nextTime_ = 0.0;     // (s) played in the state being entered
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  bool bound_ = false;
  bool broken_ = false;
};

}  // namespace engine
