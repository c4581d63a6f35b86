// The rider in the shipped bike prefab: its bones keep their names, the hips carry the tag and a
// kinematic body, and on flat ground the rig puts the left foot down at a standstill, on its pedal
// when riding, the right foot on its pedal and the hands on the bars.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "rider/cyclist_anim_controller.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/bicycle_controller.h"

namespace {

using engine::Vec3;

// Puts the shipped bike on a ground whose pitch a derived fixture can change. The loop is
// constructed from the scene, so it has to be declared after it.
class RiderPrefab : public ::testing::Test {
 protected:
  engine::LogCapture log;
  bike_prefab::Content content;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::GameObject* bikeRoot = nullptr;
  engine::Transform* rider = nullptr;

  // Pitch of the ground (degrees); negative rises ahead of the bike.
  virtual float groundPitch() const { return 0.0f; }

  void SetUp() override {
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
    content.library().attach(scene);
    engine::GameObject& ground = scene.createObject("Ground");
    // The box is 1 m high and centred at y = -0.5, so its flat top lies at y = 0. Pitching turns
    // it about its centre: at -6 degrees the surface over the origin is 0.5 / cos 6 - 0.5, about 3
    // mm, higher, which the 5 cm added to the spawn height absorbs.
    ground.transform().setPositionAndRotation({0.0f, -0.5f, 0.0f}, engine::fromEuler(groundPitch(), 0.0f, 0.0f));
    ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr);
    bikeRoot =
        &prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + 0.05f, 0.0f), engine::identityRotation());
    rider = bikeRoot->transform().find("Rider");
    ASSERT_NE(rider, nullptr);
  }
  // Covers the whole run: an error logged during a test fails it even if its own expectations
  // held.
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  // Throws with the path instead of returning null, so a renamed bone ends the test with a message
  // that names it.
  engine::Transform& bone(const std::string& path) {
    engine::Transform* found = rider->find(path);
    if (!found) throw engine::MissingReferenceError("no bone " + path);
    return *found;
  }
  // The offset is in the part's own space, so the expected point follows the pedal round and the
  // handlebar as it steers.
  Vec3 bikePoint(const char* path, Vec3 local = Vec3(0.0f)) {
    return bikeRoot->transform().find(path)->transformPoint(local);
  }
  void run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest whole step; a quotient of 74.99 would
    // otherwise be cut to 74.
    for (int i = 0; i < static_cast<int>(seconds / engine::kFixedStepSeconds + 0.5f); ++i)
      loop.runFrame(engine::kFixedStepSeconds);
  }
  // Gives an empty string when no clip plays, so front() is never called on an empty list and the
  // comparison fails with a readable value.
  std::string clip() {
    const auto clips = rider->gameObject().getComponent<engine::Animator>()->currentClips();
    return clips.empty() ? std::string() : clips.front().name();
  }
};

TEST_F(RiderPrefab, BonesKeepTheirNamesAndTheHipsCarryTheTagAndAKinematicBody) {
  // Paths start at the rider root. A hand or foot path also proves the upper and lower limb names
  // it passes through.
  const char* bones[] = {"Hips",
                         "Hips/Spine",
                         "Hips/Spine/Chest",
                         "Hips/Spine/Chest/Neck",
                         "Hips/Spine/Chest/Neck/Head",
                         "Hips/Spine/Chest/Left Upper Arm/Left Lower Arm/Left Hand",
                         "Hips/Spine/Chest/Right Upper Arm/Right Lower Arm/Right Hand",
                         "Hips/Left Upper Leg/Left Lower Leg/Left Foot",
                         "Hips/Right Upper Leg/Right Lower Leg/Right Foot"};
  for (const char* path : bones) EXPECT_NE(rider->find(path), nullptr) << path;
  EXPECT_EQ(scene.findWithTag("CyclistHips"), &bone("Hips").gameObject());
  const auto* body = bone("Hips").gameObject().getComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
}

TEST_F(RiderPrefab, StandstillPutsTheLeftFootDownAndRidingPutsItOnItsPedal) {
  // No control is set yet: the 1.5 s let the bike drop onto the ground and the pose settle before
  // positions are measured.
  run(1.5f);
  EXPECT_EQ(clip(), "Idle");
  const float groundAnkle = bone("Hips/Left Upper Leg/Left Lower Leg/Left Foot").position().y;
  EXPECT_NEAR(groundAnkle, 0.09f, 0.04f);  // the ankle above a sole on the ground
  const Vec3 rightPedal = bikePoint("Right Pedal", {0.05f, 0.09f, -0.08f});
  EXPECT_LT(glm::length(bone("Hips/Right Upper Leg/Right Lower Leg/Right Foot").position() - rightPedal), 0.03f);
  for (const char* side : {"Left", "Right"}) {
    const std::string hand =
        std::string("Hips/Spine/Chest/") + side + " Upper Arm/" + side + " Lower Arm/" + side + " Hand";
    const float x = side[0] == 'L' ? -0.28f : 0.28f;
    EXPECT_LT(glm::length(bone(hand).position() - bikePoint("Handles", {x, 0.085f, 0.0f})), 0.03f) << side;
  }

  auto* bike = bikeRoot->getComponent<BicycleController>();
  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  engine::InputSystem::ensure(scene).setControl("<Gamepad>/buttonEast", 1.0f);
  run(3.0f);
  EXPECT_EQ(clip(), "Ride");
  const Vec3 leftPedal = bikePoint("Left Pedal", {-0.05f, 0.09f, -0.08f});
  EXPECT_LT(glm::length(bone("Hips/Left Upper Leg/Left Lower Leg/Left Foot").position() - leftPedal), 0.03f);
}

class RiderOnASlope : public RiderPrefab {
  // SetUp reads this through the virtual call, which reaches the override because the fixture is
  // fully constructed by then.
  float groundPitch() const override { return -6.0f; }
};

TEST_F(RiderOnASlope, RollingBackwardsPlaysReverseAndLiftsTheIdleFoot) {
  auto* bike = bikeRoot->getComponent<BicycleController>();
  auto* controller = rider->gameObject().getComponent<CyclistAnimController>();
  run(0.5f);
  EXPECT_EQ(clip(), "Idle");
  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  // No control is pressed: with the brake released, the slope that rises ahead makes the bike roll
  // back, and speed is negative in that direction.
  run(4.0f);
  EXPECT_LT(controller->speed, -0.3f);
  EXPECT_EQ(clip(), "Reverse");
  const auto& idle = *rider->find("Rig/Left Foot Idle IK")->gameObject().getComponent<engine::TwoBoneIKConstraint>();
  EXPECT_LT(idle.weight(), 0.02f);  // the blend from 1 down to 0 is over
}

}  // namespace
