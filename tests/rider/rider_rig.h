// A small stand-in for the rider on a bike: a bike object (a gravity-free body and a switched-off
// BicycleController whose read values the test sets), a rider root with an Animator,
// CyclistAnimController and ProceduralIKHandler, and the five rig objects with their constraints
// and targets. The rig sits outside the animator's hierarchy, so only the weights and the targets
// are in play. The animator's states carry the clip names the controller watches and switch at
// once on the parameter "Clip" (the index of the state).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/multi_parent_constraint.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/rigidbody.h"
#include "rider/cyclist_anim_controller.h"
#include "rider/procedural_ik_handler.h"
#include "vehicle/bicycle_controller.h"

namespace rider_rig {

inline constexpr float kFrame = 1.0f / 60.0f;
inline const char* const kClipNames[] = {"Idle", "IdleToStart", "Reverse", "Other"};

class RiderRig : public ::testing::Test {
 protected:
  std::vector<std::unique_ptr<engine::AnimationClip>> clips;
  engine::AnimatorController controller;
  engine::LogCapture log;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::GameObject* bikeObject = nullptr;
  BicycleController* bike = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Transform* lowerFork = nullptr;
  engine::Transform* rGear = nullptr;
  engine::GameObject* riderObject = nullptr;
  engine::Animator* animator = nullptr;
  CyclistAnimController* rider = nullptr;
  ProceduralIKHandler* handler = nullptr;
  engine::TwoBoneIKConstraint* pedalIK = nullptr;
  engine::TwoBoneIKConstraint* idleIK = nullptr;
  engine::TwoBoneIKConstraint* chestIK = nullptr;
  engine::MultiParentConstraint* hipIK = nullptr;
  engine::MultiAimConstraint* headIK = nullptr;
  engine::Transform* hipTarget = nullptr;
  engine::Transform* chestTarget = nullptr;
  engine::Transform* headTarget = nullptr;

  // The state the animator starts in, by index into kClipNames.
  int firstState = 0;
  // Whether the animator gets its controller (without one its clip list stays empty).
  bool withController = true;

  void makeController() {
    controller.parameters = {{"Speed", 0.0f}, {"Clip", static_cast<float>(firstState)}};
    controller.defaultState = kClipNames[firstState];
    for (int i = 0; i < 4; ++i) {
      auto clip = std::make_unique<engine::AnimationClip>();
      clip->setName(kClipNames[i]);
      controller.states.push_back({kClipNames[i], clip.get(), 1.0f});
      const float at = static_cast<float>(i);
      controller.transitions.push_back(
          {"*", kClipNames[i], {{"Clip", "Greater", at - 0.5f}, {"Clip", "Less", at + 0.5f}}, false, 1.0f, 0.0f});
      clips.push_back(std::move(clip));
    }
  }

  template <class C>
  C& rigObject(const char* name) {
    return scene.createObject(name).addComponent<C>();
  }

  void build() {
    makeController();
    engine::Scene::ConstructionBatch batch(scene);
    bikeObject = &scene.createObject("Bike");
    body = &bikeObject->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    bike = &bikeObject->addComponent<BicycleController>();
    bike->setEnabled(false);
    lowerFork = &scene.createObject("Lower Fork", &bikeObject->transform()).transform();
    rGear = &scene.createObject("Rear Gear", &bikeObject->transform()).transform();
    bike->cycleGeometry.lowerFork = lowerFork;
    bike->cycleGeometry.rGear = rGear;

    riderObject = &scene.createObject("Rider");
    animator = &riderObject->addComponent<engine::Animator>();
    if (withController) animator->controller = &controller;
    rider = &riderObject->addComponent<CyclistAnimController>();
    handler = &riderObject->addComponent<ProceduralIKHandler>();

    hipTarget = &scene.createObject("Hip Target", &riderObject->transform()).transform();
    chestTarget = &scene.createObject("Chest Target", &riderObject->transform()).transform();
    headTarget = &scene.createObject("Head Target", &riderObject->transform()).transform();
    pedalIK = &rigObject<engine::TwoBoneIKConstraint>("Left Foot IK");
    idleIK = &rigObject<engine::TwoBoneIKConstraint>("Left Foot Idle IK");
    chestIK = &rigObject<engine::TwoBoneIKConstraint>("Chest IK");
    chestIK->target = chestTarget;
    hipIK = &rigObject<engine::MultiParentConstraint>("Hip IK");
    hipIK->sources.push_back({hipTarget, 1.0f});
    headIK = &rigObject<engine::MultiAimConstraint>("Head IK");
    headIK->sources.push_back({headTarget, 1.0f});
    rider->leftFootIK = &pedalIK->gameObject();
    rider->leftFootIdleIK = &idleIK->gameObject();
    rider->chestIK = &chestIK->gameObject();
    rider->hipIK = &hipIK->gameObject();
    rider->headIK = &headIK->gameObject();
  }

  void frame() { loop.runFrame(kFrame); }
  // Switches the animator to the state of `clip` (it shows in the clip list from the next frame).
  void play(int clip) { animator->SetFloat("Clip", static_cast<float>(clip)); }
};

}  // namespace rider_rig
