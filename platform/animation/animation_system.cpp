/*
 * Keeps one list of animators per scene and walks it twice a frame, first to pose bones and then
 * to apply rig constraints. The system enters the scene's order under two keys, once as itself and
 * once through its nested pass, which reads the same list. Animators join and leave that list as
 * they are enabled and disabled.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/animation/animator.h"
#include "platform/core/hook_guard.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"

namespace engine {

AnimationSystem& AnimationSystem::of(const Scene& scene) { return scene.services().require<AnimationSystem>(); }

AnimationSystem& AnimationSystem::ensure(Scene& scene) {
  if (AnimationSystem* existing = scene.services().get<AnimationSystem>()) return *existing;
  AnimationSystem* system = scene.services().add(std::make_unique<AnimationSystem>());
  scene.addSystem(*system, system_order::kAnimation);
  scene.addSystem(system->constraintPass_, system_order::kRigConstraints);
  return *system;
}

void AnimationSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimationSystem::animate(float seconds) {
  // Indexing survives a reallocation if a guarded call adds an animator, and the newcomer is still
  // reached in this pass.
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* animator = animators_[i];
    runGuarded("animator", animator, [&] { animator->evaluateAnimation(seconds); });
  }
}

void AnimationSystem::ConstraintPass::animate(float) {
  for (std::size_t i = 0; i < owner_.animators_.size(); ++i) {
    Animator* animator = owner_.animators_[i];
    runGuarded("rig constraints", animator, [&] { animator->evaluateConstraints(); });
  }
}

}  // namespace engine
