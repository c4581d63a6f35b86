// The animation phase of the frame: every enabled animator poses its bones, then every animator
// evaluates its rig constraints. One per scene, created by the first animator that is enabled.
#pragma once

#include <vector>

#include "platform/core/frame_loop.h"

namespace engine {

class Animator;
class Scene;

class AnimationSystem final : public FrameSystem {
 public:
  // The scene's animation system, created on first use.
  static AnimationSystem& ensure(Scene& scene);

  void add(Animator& animator);
  void remove(Animator& animator);

  void animate(float seconds) override;

 private:
  std::vector<Animator*> animators_;
};

}  // namespace engine
