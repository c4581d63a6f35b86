/*
 * Checks a controller's cross-references and turns names into indices by linear search.
 * Animator::bind calls problem() before playing, and the transition code then uses the looked-up
 * indices without testing them for -1. The first fault found is the one reported.
 */
#include "platform/animation/animator_controller.h"

namespace engine {

std::string AnimatorController::problem() const {
  if (states.empty()) return "the controller has no states";
  if (defaultStateIndex() < 0) return "no state named \"" + defaultState + "\" to start in";
  for (const AnimatorState& state : states) {
    // The null test must come first, since the next check calls into the clip.
    if (!state.clip) return "state \"" + state.name + "\" has no clip";
    if (std::string clipProblem = state.clip->problem(); !clipProblem.empty()) {
      return "state \"" + state.name + "\": " + clipProblem;
    }
  }
  for (const AnimatorTransition& t : transitions) {
    if (t.from != "*" && stateIndex(t.from) < 0) return "transition from unknown state \"" + t.from + "\"";
    if (stateIndex(t.to) < 0) return "transition to unknown state \"" + t.to + "\"";
    // Written as a negated comparison so that NaN is refused as well.
    if (!(t.duration >= 0.0f)) return "transition to \"" + t.to + "\" has a negative duration";
    for (const TransitionCondition& c : t.conditions) {
      if (parameterIndex(c.parameter) < 0) return "condition on unknown parameter \"" + c.parameter + "\"";
      if (c.mode != "Greater" && c.mode != "Less")
        return "condition mode \"" + c.mode + "\" is not \"Greater\" or \"Less\"";
    }
  }
  return {};
}

int AnimatorController::stateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    // With duplicate names the first entry wins, so a later one cannot be reached by name.
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  return defaultState.empty() ? 0 : stateIndex(defaultState);
}

}  // namespace engine
