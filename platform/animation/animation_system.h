// The animation phase of the frame: every enabled animator poses its bones, then (in a second
// pass, at the rig constraints' place in the phase) every animator evaluates its rig constraints.
// One per scene, made by the first animator that is enabled.
#pragma once

#include <vector>

#include "platform/core/frame_loop.h"

namespace engine {

class Animator;
class Scene;

class AnimationSystem final : public FrameSystem {
 public:
  // The scene's animation system; `of` throws EngineError when there is none, `ensure` makes it
  // on first use.
  static AnimationSystem& of(const Scene& scene);
  static AnimationSystem& ensure(Scene& scene);

  void add(Animator& animator);
  void remove(Animator& animator);

  // The animators' pass.
  void animate(float seconds) override;

 private:
  // The constraints' pass, a system of its own so that it keeps its place in the phase.
  class ConstraintPass final : public FrameSystem {
   public:
    explicit ConstraintPass(AnimationSystem& owner) : owner_(owner) {}
    void animate(float seconds) override;

   private:
    AnimationSystem& owner_;
  };

  ConstraintPass constraintPass_{*this};
  std::vector<Animator*> animators_;
};

}  // namespace engine
