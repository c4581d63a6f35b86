// Each rig constraint solving a known pose at weights 0, 0.5 and 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/multi_parent_constraint.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/animation/world_pose.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Compares axis by axis, so a failure names the component that is off; the tolerance holds for
// each axis, not for the distance.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The angle between two rotations, from 0 to 180 degrees. A quaternion and its negative are the
// same rotation, hence the absolute value, and the cap at 1 keeps rounding from making acos return
// NaN. For a 90 degree turn the dot is 0.707, acos gives 45 degrees and doubling gives 90.
float turnDegrees(const Quat& a, const Quat& b) {
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * engine::kRadToDeg;
}

// The constraints' world writes reach their targets under a parent that is scaled unevenly and
// turned by its own parent (a sheared world matrix), as Transform's general setters do.
TEST(WorldPose, WritesReachTheirTargetsUnderAShearedParent) {
  engine::Scene scene;
  engine::Transform& top = scene.createObject("Top").transform();
  // The uneven scale sits above a turned parent, and that pairing is what shears the bone's world
  // matrix; either one alone would not.
  top.setLocalScale(Vec3(2, 0.5f, 1.5f));
  top.setLocalPosition(Vec3(3, -1, 2));
  engine::Transform& parent = scene.createObject("Parent", &top).transform();
  parent.setLocalEulerAngles(Vec3(30, 50, -20));
  parent.setLocalPosition(Vec3(0.5f, 1, -2));
  engine::Transform& bone = scene.createObject("Bone", &parent).transform();
  const Quat turn = engine::fromEuler(Vec3(-15, 120, 40));
  engine::setWorldPosition(bone, Vec3(-4, 7, 0.25f));
  // Rotation is written after position and both are read back afterwards, so the second write must
  // leave the first one intact.
  engine::setWorldRotation(bone, turn);
  expectNear(bone.position(), Vec3(-4, 7, 0.25f), 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(bone.rotation(), turn)), 1.0f, 1e-6f);
  // With no parent, world and local are the same, so the position must come through exactly, with
  // a tolerance of zero.
  engine::Transform& root = scene.createObject("Root").transform();
  engine::setWorldPosition(root, Vec3(1, 2, 3));
  engine::setWorldRotation(root, turn);
  expectNear(root.localPosition(), Vec3(1, 2, 3), 0.0f);
  EXPECT_NEAR(std::abs(glm::dot(root.localRotation(), turn)), 1.0f, 1e-6f);
}

TEST(RigConstraintWeight, ClampedToZeroOneOnWriteAndNotANumberReadsZero) {
  engine::Scene scene;
  auto& c = scene.createObject("IK").addComponent<engine::TwoBoneIKConstraint>();
  const struct {
    // NaN is unequal even to itself, so the last case can pass only if the stored weight really
    // becomes 0.
    float written, read;
  } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& k : cases) {
    c.setWeight(k.written);
    EXPECT_EQ(c.weight(), k.read) << k.written;
  }
}

// A straight chain of two 1 m bones up the y axis, with a hint in front (+z) of its middle.
class TwoBoneChain : public ::testing::Test {
 protected:
  // Members initialise in the order they are declared, so the scene must stay first and each bone
  // must follow its parent.
  engine::Scene scene;
  engine::Transform& root = scene.createObject("Root").transform();
  engine::Transform& mid = scene.createObject("Mid", &root).transform();
  engine::Transform& tip = scene.createObject("Tip", &mid).transform();
  engine::Transform& target = scene.createObject("Target").transform();
  engine::Transform& hint = scene.createObject("Hint").transform();
  engine::TwoBoneIKConstraint& ik = scene.createObject("IK").addComponent<engine::TwoBoneIKConstraint>();

  void SetUp() override {
    mid.setLocalPosition({0.0f, 1.0f, 0.0f});
    tip.setLocalPosition({0.0f, 1.0f, 0.0f});
    hint.setPosition({0.0f, 1.0f, 1.0f});
    ik.root = &root;
    ik.mid = &mid;
    ik.tip = &tip;
    ik.target = &target;
    ik.hint = &hint;
    // Keeps the tip's rotation out of the solve, so most tests here look at positions alone; the
    // test of the tip's rotation turns it back on.
    ik.targetRotationWeight = 0.0f;
  }
  // The solver writes its result into the bones, so root and mid go back to rest first. Without
  // that, a second solve would start from the first one's answer and the weights could not be
  // compared.
  void solve(float weight) {
    root.setLocalRotation(engine::identityRotation());
    mid.setLocalRotation(engine::identityRotation());
    ik.setWeight(weight);
    ik.evaluate();
  }
};

TEST_F(TwoBoneChain, ReachesAReachableTargetBendingTowardsTheHint) {
  // The target is 1.3 m from the root (1.44 + 0.25 = 1.69, the square of 1.3), well within the 2 m
  // reach, so the knee has to bend.
  target.setPosition({0.0f, 1.2f, 0.5f});
  solve(1.0f);
  expectNear(tip.position(), target.position());
  EXPECT_NEAR(glm::length(mid.position() - root.position()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::length(tip.position() - mid.position()), 1.0f, 1e-4f);
  // The knee lies on the hint's side of the root-to-target line.
  const Vec3 line = glm::normalize(target.position());
  // Taking away the part along the line leaves only the knee's sideways offset from it.
  const Vec3 kneeOff = mid.position() - line * glm::dot(mid.position(), line);
  // The vector (0, -0.5, 1.2) is at right angles to the target line, and the hint lies on its
  // positive side (dot product 0.7), so a positive result means the knee bends towards the hint.
  EXPECT_GT(glm::dot(kneeOff, Vec3(0.0f, -0.5f, 1.2f)), 0.0f);
}

TEST_F(TwoBoneChain, StretchesStraightTowardsAnUnreachableTarget) {
  // The target is 5 m away and the chain only 2 m long, so the tip stops 2 m along the line and
  // the middle joint lands near 1 m.
  target.setPosition({0.0f, 0.0f, 5.0f});
  solve(1.0f);
  expectNear(tip.position(), {0.0f, 0.0f, 2.0f});
  expectNear(mid.position(), {0.0f, 0.0f, 1.0f}, 0.02f);  // a hair short of straight, by design
}

// Two half turns of the solver: a target straight behind a short chain (the chain turns over, about
// any axis), and a straight chain whose slight bend falls opposite the hint (it turns over about
// the root-to-target line, towards the hint, keeping the tip on that line).
TEST_F(TwoBoneChain, HalfTurnsReachTheTargetWithTheKneeTowardsTheHint) {
  // The first chain is 0.6 m long with its target 0.4 m away, so the tip reaches it. The second is
  // 2 m long with its target at 5 m, so the tip stops at 2 m.
  const struct {
    const char* name;
    float boneLength;
    Vec3 target, tipAt;
  } cases[] = {{"target behind a 0.3 m chain", 0.3f, {0.0f, -0.4f, 0.0f}, {0.0f, -0.4f, 0.0f}},
               {"bend opposite the hint", 1.0f, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 2.0f}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one fixture, so both bone lengths are set afresh for each.
    mid.setLocalPosition({0.0f, k.boneLength, 0.0f});
    tip.setLocalPosition({0.0f, k.boneLength, 0.0f});
    target.setPosition(k.target);
    solve(1.0f);
    expectNear(tip.position(), k.tipAt);
    EXPECT_NEAR(glm::length(mid.position() - root.position()), k.boneLength, 1e-4f);
    EXPECT_NEAR(glm::length(tip.position() - mid.position()), k.boneLength, 1e-4f);
    const Vec3 line = glm::normalize(k.target);
    const Vec3 kneeOff = mid.position() - line * glm::dot(mid.position(), line);
    // The hint's own offset from the line gives the expected side: +z in the first case and +y in
    // the second.
    const Vec3 hintOff = hint.position() - line * glm::dot(hint.position(), line);
    EXPECT_GT(glm::dot(kneeOff, hintOff), 0.0f);
  }
}

TEST_F(TwoBoneChain, WeightBlendsTheBoneRotationsFromTheAnimatedPose) {
  target.setPosition({0.0f, 1.2f, 0.5f});
  solve(1.0f);
  // Copies are kept because the next solve overwrites the bones.
  const Quat fullRoot = root.localRotation(), fullMid = mid.localRotation();
  solve(0.0f);
  // At weight 0 the chain must stay in its rest pose, with the tip 2 m straight up.
  expectNear(tip.position(), {0.0f, 2.0f, 0.0f});
  solve(0.5f);
  // Weight scales the angle turned from the rest pose, not the tip's path, so half weight means
  // half of each bone's full angle.
  EXPECT_NEAR(turnDegrees(root.localRotation(), engine::identityRotation()),
              0.5f * turnDegrees(fullRoot, engine::identityRotation()), 1e-2f);
  EXPECT_NEAR(turnDegrees(mid.localRotation(), engine::identityRotation()),
              0.5f * turnDegrees(fullMid, engine::identityRotation()), 1e-2f);
}

TEST_F(TwoBoneChain, TipTakesTheTargetRotationAndAnOffsetPoint) {
  target.setPosition({0.0f, 1.0f, 0.0f});
  target.setRotation(engine::fromEuler(0.0f, 90.0f, 0.0f));
  ik.targetOffset = Vec3(0.0f, 0.0f, 0.3f);  // 0.3 m along the target's own z, which is world +x
  ik.targetRotationWeight = 1.0f;
  solve(1.0f);
  // The wanted point is the target (0, 1, 0) plus the turned offset (0.3, 0, 0), about 1.04 m from
  // the root and so within reach.
  expectNear(tip.position(), {0.3f, 1.0f, 0.0f});
  EXPECT_LT(turnDegrees(tip.rotation(), target.rotation()), 0.05f);
}

class AimAtAPoint : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::Transform& bone = scene.createObject("Head").transform();
  engine::Transform& source = scene.createObject("Look At").transform();
  engine::MultiAimConstraint& aim = scene.createObject("Aim").addComponent<engine::MultiAimConstraint>();

  void SetUp() override {
    aim.constrainedObject = &bone;
    aim.sources.push_back({&source, 1.0f});
  }
  // Turns the bone back to identity before each solve, so the yaw returned comes from this weight
  // alone and not from earlier calls.
  float yawAfter(float weight) {
    bone.setRotation(engine::identityRotation());
    aim.setWeight(weight);
    aim.evaluate();
    return engine::reduceAngle(bone.eulerAngles().y);
  }
};

TEST_F(AimAtAPoint, TurnsTheAimAxisAtTheSourceByItsWeight) {
  // Equal x and z put the source 45 degrees to the side, so half weight gives 22.5.
  source.setPosition({1.0f, 0.0f, 1.0f});
  EXPECT_NEAR(yawAfter(0.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(yawAfter(0.5f), 22.5f, 1e-2f);
  EXPECT_NEAR(yawAfter(1.0f), 45.0f, 1e-2f);
  // Reads the pose left by the last call, at full weight; the up axis must stay upright, so the
  // aim adds no roll.
  const Vec3 forward = bone.rotation() * Vec3(0.0f, 0.0f, 1.0f);
  expectNear(forward, glm::normalize(Vec3(1.0f, 0.0f, 1.0f)));
  expectNear(bone.rotation() * Vec3(0.0f, 1.0f, 0.0f), {0.0f, 1.0f, 0.0f});
}

TEST_F(AimAtAPoint, LimitsHoldTheTurnAndPitchWithinTheirBounds) {
  aim.limits = engine::Vec2(-30.0f, 30.0f);
  // Straight to the side asks for 90 degrees, and the limit holds it at 30.
  source.setPosition({1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(yawAfter(1.0f), 30.0f, 1e-2f);
  source.setPosition({0.0f, 5.0f, 1.0f});
  // Called for its effect on the bone; the yaw it returns is not used, since this case is about
  // pitch. The source is about 79 degrees up, far past the limit.
  yawAfter(1.0f);
  EXPECT_NEAR(engine::reduceAngle(bone.eulerAngles().x), -30.0f, 1e-2f);  // nose up is a negative pitch
}

TEST(MultiParent, CarriesTheObjectWithItsRestOffsetByWeight) {
  engine::Scene scene;
  engine::Transform& object = scene.createObject("Hips").transform();
  engine::Transform& source = scene.createObject("Hip Target").transform();
  object.setPosition({0.0f, 0.0f, 1.0f});
  auto& parent = scene.createObject("Hip IK").addComponent<engine::MultiParentConstraint>();
  parent.constrainedObject = &object;
  parent.sources.push_back({&source, 1.0f});
  // Must come after the sources are listed and the object placed, but before the source moves,
  // because it records the offset between them, here (0, 0, 1).
  parent.bindRestPose();
  // The 90 degree yaw carries the offset from +z to +x, so full weight puts the object at (6, 0,
  // 0). Half weight is halfway from its start: (3, 0, 0.5) at yaw 45.
  source.setPositionAndRotation({5.0f, 0.0f, 0.0f}, engine::fromEuler(0.0f, 90.0f, 0.0f));

  const struct {
    float weight;
    Vec3 position;
    float yaw;
  } cases[] = {{0.0f, {0.0f, 0.0f, 1.0f}, 0.0f}, {0.5f, {3.0f, 0.0f, 0.5f}, 45.0f}, {1.0f, {6.0f, 0.0f, 0.0f}, 90.0f}};
  for (const auto& k : cases) {
    // The constraint blends from the object's current pose, so each case starts again from the
    // rest pose.
    object.setPositionAndRotation({0.0f, 0.0f, 1.0f}, engine::identityRotation());
    parent.setWeight(k.weight);
    parent.evaluate();
    expectNear(object.position(), k.position);
    EXPECT_NEAR(engine::reduceAngle(object.eulerAngles().y), k.yaw, 1e-2f) << k.weight;
  }
}

TEST(MultiParent, SourcesShareTheResultByTheirWeights) {
  engine::Scene scene;
  engine::Transform& object = scene.createObject("Object").transform();
  engine::Transform& a = scene.createObject("A").transform();
  engine::Transform& b = scene.createObject("B").transform();
  auto& parent = scene.createObject("IK").addComponent<engine::MultiParentConstraint>();
  parent.constrainedObject = &object;
  parent.sources = {{&a, 1.0f}, {&b, 3.0f}};
  parent.bindRestPose();  // both at the origin: no offsets
  // Only b moves, and it holds 3 of the 4 parts of weight: 4 * 3 / 4 = 3. The constraint's own
  // weight is never set here, so the result also depends on its default being full.
  b.setPosition({4.0f, 0.0f, 0.0f});
  parent.evaluate();
  expectNear(object.position(), {3.0f, 0.0f, 0.0f});
}

}  // namespace
