// The state machine an Animator plays, as an asset: float parameters with their start values,
// states (a clip played at a speed) and transitions between them. A transition leaves its `from`
// state ("*" for any state other than its target) when every condition holds and, if it has an
// exit time, once the state has played that many clip lengths; it then blends into `to` over
// `duration` seconds. Transitions are tried in list order; the first that may fire does.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/object.h"

namespace engine {

struct AnimatorParameter {
  std::string name;
  float defaultValue = 0.0f;
};

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;
  float speed = 1.0f;  // play rate; negative plays the clip backwards
};

struct TransitionCondition {
  std::string parameter;
  std::string mode = "Greater";  // "Greater" or "Less" (strictly) than the threshold
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // a state's name, or "*" for any state
  std::string to;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;   // in clip lengths played since the state was entered
  float duration = 0.25f;  // blend (s); 0 switches at once
};

class AnimatorController final : public Asset {
 public:
  // --- Set in the editor ---
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "" for the first state

  // Why the controller cannot run (an empty text when it can): no states, a state without a clip
  // or with a broken one, or a transition or condition naming an unknown state, parameter or mode.
  std::string problem() const;

  // Index of the state named `name`, or -1.
  int stateIndex(std::string_view name) const;
  int parameterIndex(std::string_view name) const;
  int defaultStateIndex() const;
};

}  // namespace engine
