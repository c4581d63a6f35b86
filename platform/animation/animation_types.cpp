/*
 * Describes the animation assets, components and the records nested in them to the type registry,
 * pairing each name with a member pointer. Clip and controller types come first, then Animator,
 * then the rig constraints. Runtime state such as play times and bindings is not registered,
 * because the animator builds it itself.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/multi_parent_constraint.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/core/type_registry.h"

namespace engine {

namespace {

// Each record is registered ahead of the type whose fields hold it: keys before curves, curves
// before the clip, conditions before transitions.
void registerClipTypes(TypeRegistry& registry) {
  registry.addRecord<RotationKey>("RotationKey").field("time", &RotationKey::time).field("euler", &RotationKey::euler);
  registry.addRecord<PositionKey>("PositionKey")
      .field("time", &PositionKey::time)
      .field("position", &PositionKey::position);
  // The path is what Animator::bind passes to Transform::find; an empty one means the animator's
  // own transform.
  registry.addRecord<BoneCurve>("BoneCurve")
      .field("path", &BoneCurve::path)
      .field("rotations", &BoneCurve::rotations)
      .field("positions", &BoneCurve::positions);
  registry.add<AnimationClip>("AnimationClip")
      .field("length", &AnimationClip::length)
      .field("loop", &AnimationClip::loop)
      .field("curves", &AnimationClip::curves);

  // Only the start value belongs to the asset. Running values live in each Animator, so two
  // animators on one controller do not share them.
  registry.addRecord<AnimatorParameter>("AnimatorParameter")
      .field("name", &AnimatorParameter::name)
      .field("defaultValue", &AnimatorParameter::defaultValue);
  registry.addRecord<AnimatorState>("AnimatorState")
      .field("name", &AnimatorState::name)
      .field("clip", &AnimatorState::clip)
      .field("speed", &AnimatorState::speed);
  // The mode is plain text here; AnimatorController::problem() is what rejects anything but
  // "Greater" and "Less".
  registry.addRecord<TransitionCondition>("TransitionCondition")
      .field("parameter", &TransitionCondition::parameter)
      .field("mode", &TransitionCondition::mode)
      .field("threshold", &TransitionCondition::threshold);
  // The two times differ in unit: exitTime counts clip lengths and duration counts seconds. With a
  // 2 s clip, an exitTime of 0.5 holds the transition back until 1 s of play time.
  registry.addRecord<AnimatorTransition>("AnimatorTransition")
      .field("from", &AnimatorTransition::from)
      .field("to", &AnimatorTransition::to)
      .field("conditions", &AnimatorTransition::conditions)
      .field("hasExitTime", &AnimatorTransition::hasExitTime)
      .field("exitTime", &AnimatorTransition::exitTime)
      .field("duration", &AnimatorTransition::duration);
  // Transitions and defaultState refer to states by name, so renaming a state means changing every
  // text that names it.
  registry.add<AnimatorController>("AnimatorController")
      .field("parameters", &AnimatorController::parameters)
      .field("states", &AnimatorController::states)
      .field("transitions", &AnimatorController::transitions)
      .field("defaultState", &AnimatorController::defaultState);
}

}  // namespace

void registerAnimationTypes(TypeRegistry& registry) {
  registerClipTypes(registry);
  registry.add<Animator>("Animator").field("controller", &Animator::controller);

  registry.addRecord<WeightedTransform>("WeightedTransform")
      .field("object", &WeightedTransform::object)
      .field("weight", &WeightedTransform::weight);
  // The weight is a property, so writing it by name goes through setWeight, just as calling
  // "SetWeight" does.
  registry.add<RigConstraint>("RigConstraint")
      .method("SetWeight", &RigConstraint::setWeight)
      .property("weight", &RigConstraint::weight, &RigConstraint::setWeight);
  registry.add<TwoBoneIKConstraint, RigConstraint>("TwoBoneIKConstraint")
      .field("root", &TwoBoneIKConstraint::root)
      .field("mid", &TwoBoneIKConstraint::mid)
      .field("tip", &TwoBoneIKConstraint::tip)
      .field("target", &TwoBoneIKConstraint::target)
      .field("hint", &TwoBoneIKConstraint::hint)
      .field("targetOffset", &TwoBoneIKConstraint::targetOffset)
      .field("targetRotationWeight", &TwoBoneIKConstraint::targetRotationWeight)
      .field("hintWeight", &TwoBoneIKConstraint::hintWeight);
  // The limits are degrees, in either order, and bound yaw and pitch alike; a range of -180 to 180
  // or wider turns limiting off. A zero upAxis skips the final twist towards worldUp.
  registry.add<MultiAimConstraint, RigConstraint>("MultiAimConstraint")
      .field("constrainedObject", &MultiAimConstraint::constrainedObject)
      .field("sources", &MultiAimConstraint::sources)
      .field("aimAxis", &MultiAimConstraint::aimAxis)
      .field("upAxis", &MultiAimConstraint::upAxis)
      .field("worldUp", &MultiAimConstraint::worldUp)
      .field("limits", &MultiAimConstraint::limits);
  registry.add<MultiParentConstraint, RigConstraint>("MultiParentConstraint")
      .field("constrainedObject", &MultiParentConstraint::constrainedObject)
      .field("sources", &MultiParentConstraint::sources);
}

}  // namespace engine
