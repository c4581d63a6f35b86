// Registration of the animation module's assets and components with the type registry.
#pragma once

namespace engine {

class TypeRegistry;

// AnimationClip and AnimatorController (assets), Animator, and the rig constraints
// TwoBoneIKConstraint, MultiAimConstraint and MultiParentConstraint (each with "SetWeight").
void registerAnimationTypes(TypeRegistry& registry);

}  // namespace engine
