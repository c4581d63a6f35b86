// Joints on Bullet: limits, no contacts between joined bodies, kinematic bodies that follow their
// objects and start from that pose when they turn dynamic, continuous collision of small fast bodies.
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/math/angles.h"
#include "platform/physics/ignore_collisions.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/joints.h"
#include "tests/physics/physics_fixture.h"

namespace {

using engine::Vec3;

class JointFixture : public PhysicsFixture {
 protected:
  // A body with one box collider, at `position`.
  engine::Rigidbody& box(const char* name, const Vec3& position, const Vec3& size, bool kinematic) {
    engine::GameObject& o = scene.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<engine::BoxCollider>().setSize(size);
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setKinematic(kinematic);
    body.setMaxAngularVelocity(engine::Rigidbody::kUnlimited);
    return body;
  }

  // A 1 m rod hanging from a kinematic block at the origin by its top end.
  template <class J>
  J& hangingRod(engine::Rigidbody*& rod) {
    engine::Rigidbody& top = box("Top", {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}, true);
    rod = &box("Rod", {0.0f, -0.6f, 0.0f}, {0.1f, 1.0f, 0.1f}, false);
    auto& joint = rod->gameObject().addComponent<J>();
    joint.connectedBody = &top;
    joint.anchor = {0.0f, 0.5f, 0.0f};
    return joint;
  }

  int constraints() { return world.impl().joints.constraintCount(); }
};

float degreesBetween(const Vec3& a, const Vec3& b) {
  return engine::kRadToDeg * std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

}  // namespace

TEST_F(JointFixture, HingeTurnsOnlyAboutItsAxisAndStopsAtItsLimits) {
  struct Case {
    float push;  // sideways start velocity of the rod's free end (m/s), along +z
    float lower, upper;
    float restAngle;  // where gravity leaves it (degrees)
  };
  // The rod hangs along -y; a turn about +x swings its lower end towards -z, so a push along +z is
  // a negative turn. Gravity brings it back to hanging straight.
  const Case cases[] = {{3.0f, -20.0f, 60.0f, 0.0f},
                        {-3.0f, -20.0f, 60.0f, 0.0f},
                        {3.0f, -10.0f, 10.0f, 0.0f},
                        {-3.0f, -10.0f, 10.0f, 0.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.lower) + ".." + std::to_string(k.upper));
    engine::Rigidbody* rod = nullptr;
    auto& hinge = hangingRod<engine::HingeJoint>(rod);
    hinge.axis = {1.0f, 0.0f, 0.0f};
    hinge.lowerLimit = k.lower;
    hinge.upperLimit = k.upper;
    step();
    rod->setAngularVelocity({0.0f, 0.0f, 0.0f});
    rod->setVelocity({0.0f, 0.0f, k.push});
    float low = hinge.angle(), high = hinge.angle(), offAxis = 0.0f;
    for (int i = 0; i < 300; ++i) {
      step();
      low = std::min(low, hinge.angle());
      high = std::max(high, hinge.angle());
      offAxis = std::max(offAxis, hinge.offAxisDegrees());
    }
    // The solver corrects a limit over a few steps: a hard swing into it overshoots a little.
    EXPECT_GE(low, k.lower - 4.0f);
    EXPECT_LE(high, k.upper + 4.0f);
    EXPECT_LT(offAxis, 1.0f);
    if (k.push != 0.0f) EXPECT_GT(high - low, 20.0f) << "the push must swing it against a limit";
    // Let it settle with a little drag, then it rests where gravity and the limits leave it.
    rod->setAngularDrag(2.0f);
    rod->setDrag(2.0f);
    step(400);
    EXPECT_NEAR(hinge.angle(), k.restAngle, 2.5f) << low << " " << high;
    EXPECT_TRUE(hinge.withinLimits(2.0f));
    // The anchor holds: the rod's top end stays at the block.
    EXPECT_LT(glm::length(rod->transform().transformPoint({0.0f, 0.5f, 0.0f}) - Vec3(0.0f, -0.1f, 0.0f)), 0.02f);
    for (engine::GameObject* o : scene.rootObjects()) scene.destroy(*o);
    scene.flushDestroyed();
  }
}

TEST_F(JointFixture, ConeKeepsTheSwingInsideItsConeAndLimitsTheTwist) {
  engine::Rigidbody* rod = nullptr;
  auto& cone = hangingRod<engine::ConeTwistJoint>(rod);
  cone.axis = {0.0f, -1.0f, 0.0f};
  cone.swingAxis = {0.0f, 0.0f, 1.0f};
  cone.swingLimit1 = 30.0f;
  cone.swingLimit2 = 15.0f;
  cone.twistLimit = 10.0f;
  step();
  // Thrown diagonally and spun about its length: both swings and the twist reach their limits.
  rod->setVelocity({4.0f, 0.0f, 4.0f});
  rod->setAngularVelocity({0.0f, 8.0f, 0.0f});
  Vec3 most(0.0f);
  for (int i = 0; i < 200; ++i) {
    step();
    const Vec3 a = cone.swingSwingTwist();
    most = glm::max(most, glm::abs(a));
    // The first steps take the throw's impulse; after that the limits hold to a few degrees.
    if (i >= 3) EXPECT_TRUE(cone.withinLimits(6.0f)) << i << ": " << a.x << " " << a.y << " " << a.z;
  }
  EXPECT_GT(most.x, 25.0f);
  EXPECT_GT(most.y, 12.0f);
  EXPECT_GT(most.z, 7.0f);
  // The swing towards +z is about the frame's third axis: the rod's lower end moved towards +z by
  // at most the first limit.
  EXPECT_LT(degreesBetween(rod->transform().up(), {0.0f, 1.0f, 0.0f}), 36.0f);
}

TEST_F(JointFixture, ATwistedLimbIsHeldOnTheConeItsLimitsDescribe) {
  // A rod held out level sags under gravity halfway between its narrow and its wide swing while a
  // steady torque twists it to its twist limit, as a thigh lies twisted and splayed after a fall.
  // The solver must hold it on the edge of the cone that the joint's own measure reads, however far
  // it is twisted (the cone turns with the limb's twist; measured the other way round, a limb at
  // its twist limit read several degrees past a cone it was resting on).
  for (const float twistTorque : {0.0f, 0.1f}) {
    SCOPED_TRACE("twist torque " + std::to_string(twistTorque));
    engine::Rigidbody& top = box("Top", {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}, true);
    engine::Rigidbody& rod = box("Rod", {0.6f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.1f}, false);
    auto& cone = rod.gameObject().addComponent<engine::ConeTwistJoint>();
    cone.connectedBody = &top;
    cone.anchor = {-0.5f, 0.0f, 0.0f};
    cone.axis = {1.0f, 0.0f, 0.0f};
    cone.swingAxis = {0.0f, -1.0f, 1.0f};  // gravity pulls halfway between the two swings
    cone.swingLimit1 = 60.0f;
    cone.swingLimit2 = 15.0f;
    cone.twistLimit = 35.0f;
    rod.setAngularDrag(3.0f);
    rod.setDrag(3.0f);
    int stepsOffTheCone = 0;
    for (int i = 0; i < 600; ++i) {
      rod.addTorque(rod.transform().right() * twistTorque);
      step();
      if (i >= 300) stepsOffTheCone += cone.withinLimits(1.5f) ? 0 : 1;
    }
    const Vec3 a = cone.swingSwingTwist();
    const std::string angles = std::to_string(a.x) + " / " + std::to_string(a.y) + ", twist " + std::to_string(a.z);
    EXPECT_EQ(stepsOffTheCone, 0) << angles;
    EXPECT_FALSE(cone.withinLimits(-3.0f)) << "it lies on the cone's edge: " << angles;
    if (twistTorque > 0.0f) {
      EXPECT_GT(std::abs(a.z), 30.0f) << "twisted to its limit";
    }
    for (engine::GameObject* o : scene.rootObjects()) scene.destroy(*o);
    scene.flushDestroyed();
  }
}

TEST_F(JointFixture, JoinedBodiesAndIgnoredPairsDoNotCollideWithEachOther) {
  // Two overlapping boxes: left alone they are pushed apart; joined, or kept apart by
  // IgnoreCollisions (as a ragdoll is from its bike), they stay as they are.
  enum class Kept { No, Joined, Ignored };
  for (const Kept kept : {Kept::No, Kept::Joined, Kept::Ignored}) {
    const bool joined = kept != Kept::No;
    SCOPED_TRACE(kept == Kept::No ? "left alone" : kept == Kept::Joined ? "joined" : "ignored");
    engine::Rigidbody& a = box("A", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false);
    engine::Rigidbody& b = box("B", {0.6f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, false);
    a.setUseGravity(false);
    b.setUseGravity(false);
    if (kept == Kept::Joined) {
      auto& joint = b.gameObject().addComponent<engine::ConeTwistJoint>();
      joint.connectedBody = &a;
      joint.anchor = {-0.3f, 0.0f, 0.0f};
    } else if (kept == Kept::Ignored) {
      engine::Scene::ConstructionBatch batch(scene);
      b.gameObject().addComponent<engine::IgnoreCollisions>().with = {&a};
    }
    step(20);
    const float gap = b.transform().position().x - a.transform().position().x;
    if (joined) {
      EXPECT_NEAR(gap, 0.6f, 0.01f);
    } else {
      EXPECT_GT(gap, 0.9f);
    }
    for (engine::GameObject* o : scene.rootObjects()) scene.destroy(*o);
    scene.flushDestroyed();
  }
}

TEST_F(JointFixture, KinematicBodiesFollowTheirObjectsAndTurnDynamicFromThatPose) {
  // A parent object carries two kinematic bodies joined by a hinge, as a rider sits on a bike.
  engine::GameObject& carrier = scene.createObject("Carrier");
  engine::Rigidbody& upper = box("Upper", {0.0f, 2.0f, 0.0f}, {0.2f, 0.5f, 0.2f}, true);
  engine::Rigidbody& lower = box("Lower", {0.0f, 1.5f, 0.0f}, {0.2f, 0.5f, 0.2f}, true);
  upper.transform().setParent(&carrier.transform());
  lower.transform().setParent(&upper.transform());
  auto& knee = lower.gameObject().addComponent<engine::HingeJoint>();
  knee.connectedBody = &upper;
  knee.anchor = {0.0f, 0.25f, 0.0f};
  knee.lowerLimit = -120.0f;
  knee.upperLimit = 0.0f;
  ground();
  step();
  EXPECT_EQ(constraints(), 0) << "two kinematic bodies need no constraint";

  // The carrier drives away and the "animation" bends the knee; the bodies follow every step.
  for (int i = 1; i <= 25; ++i) {
    carrier.transform().setPosition({0.1f * i, 0.0f, 0.0f});
    lower.transform().setLocalRotation(engine::fromEuler({-2.0f * i, 0.0f, 0.0f}));
    step();
  }
  engine::RaycastHit hit;
  ASSERT_TRUE(world.raycast({2.5f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit));
  EXPECT_EQ(hit.rigidbody, &upper) << "the kinematic body's collider moved with its object";
  EXPECT_NEAR(knee.angle(), -50.0f, 0.1f);

  const Vec3 lowerBefore = lower.transform().position();
  upper.setKinematic(false);
  lower.setKinematic(false);
  upper.setVelocity({0.0f, 2.0f, 0.0f});
  lower.setVelocity({0.0f, 2.0f, 0.0f});
  step();
  EXPECT_EQ(constraints(), 1);
  // It starts from the followed pose with the given velocity, not from where it was built.
  EXPECT_LT(
      glm::length(lower.transform().position() - (lowerBefore + Vec3(0.0f, 2.0f * engine::kFixedStepSeconds, 0.0f))),
      0.03f);
  EXPECT_GT(lower.velocity().y, 1.5f);
  step(150);
  EXPECT_TRUE(knee.withinLimits(3.0f)) << knee.angle();

  // Back to kinematic and dynamic again, and a body destroyed while joined: nothing dangles.
  lower.setKinematic(true);
  step();
  EXPECT_EQ(constraints(), 1) << "one dynamic body is enough to hold";
  upper.setKinematic(true);
  step();
  EXPECT_EQ(constraints(), 0);
  upper.setKinematic(false);
  step();
  scene.destroy(upper.gameObject());
  step(3);
  EXPECT_EQ(constraints(), 0);
}

TEST_F(JointFixture, ARestTakenAtTheStartHoldsAPoseFarFromTheFilePose) {
  // An animation twisted a kinematic shoulder far past its limits; when it turns dynamic, a joint
  // that takes its rest at the start holds it there instead of snapping it back.
  for (const bool fromStart : {false, true}) {
    SCOPED_TRACE(fromStart ? "rest from the starting pose" : "rest from the file pose");
    engine::Rigidbody* rod = nullptr;
    auto& shoulder = hangingRod<engine::ConeTwistJoint>(rod);
    shoulder.axis = {0.0f, -1.0f, 0.0f};
    shoulder.twistLimit = 10.0f;
    shoulder.restFromStartingPose = fromStart;
    rod->setKinematic(true);
    step();
    rod->transform().rotate({0.0f, 1.0f, 0.0f}, 120.0f, engine::Space::World);
    step();
    rod->setKinematic(false);
    rod->setAngularVelocity(Vec3(0.0f));
    step(3);
    const float twist = std::abs(shoulder.swingSwingTwist().z);
    if (fromStart) {
      EXPECT_LT(twist, 2.0f);
      EXPECT_LT(glm::length(rod->angularVelocity()), 0.5f);
    } else {
      EXPECT_GT(twist, 30.0f) << "measured from the file pose, the twist is far past its limit";
    }
    for (engine::GameObject* o : scene.rootObjects()) scene.destroy(*o);
    scene.flushDestroyed();
  }
}

TEST_F(JointFixture, AKinematicBodyWithoutCollidersStillHoldsWhatIsJoinedToIt) {
  // Left out of the simulation while nothing needs it, the kinematic body comes back as soon as a
  // dynamic body is held to it, and carries it along.
  engine::GameObject& top = scene.createObject("Top");
  auto& anchor = top.addComponent<engine::Rigidbody>();
  anchor.setKinematic(true);
  engine::Rigidbody& rod = box("Rod", {0.0f, -0.5f, 0.0f}, {0.1f, 1.0f, 0.1f}, true);
  auto& hinge = rod.gameObject().addComponent<engine::HingeJoint>();
  hinge.connectedBody = &anchor;
  hinge.anchor = {0.0f, 0.5f, 0.0f};
  hinge.lowerLimit = -90.0f;
  step(2);
  EXPECT_EQ(constraints(), 0);
  rod.setKinematic(false);
  for (int i = 0; i < 50; ++i) {
    top.transform().setPosition({0.02f * i, 0.0f, 0.0f});
    step();
  }
  EXPECT_EQ(constraints(), 1);
  EXPECT_LT(glm::length(rod.transform().transformPoint({0.0f, 0.5f, 0.0f}) - top.transform().position()), 0.03f);
}

TEST_F(JointFixture, AJointWithoutBodiesHoldsNothingAndSaysSo) {
  engine::LogCapture log;
  engine::GameObject& o = scene.createObject("Loose");
  o.addComponent<engine::HingeJoint>();
  step(2);
  EXPECT_EQ(constraints(), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "needs a Rigidbody"), 1);
}

TEST_F(JointFixture, ContinuousCollisionStopsSmallFastBodiesAtThinSurfaces) {
  // A 10 cm ball at 20 m/s moves 0.4 m a step: without the sweep it passes through a heightfield
  // (no thickness) and a 0.2 m board; with it, it stays on the near side.
  engine::GameObject& field = scene.createObject("Terrain");
  engine::HeightfieldCollider::Grid grid;
  grid.columns = 3;
  grid.rows = 3;
  grid.cellSpacing = 10.0f;
  grid.heights.assign(9, 0.0f);
  grid.origin = {-10.0f, 0.0f, -10.0f};
  field.addComponent<engine::HeightfieldCollider>().setGrid(grid);
  engine::GameObject& board = scene.createObject("Crate side");
  board.transform().setPosition({0.0f, 5.0f, 20.0f});
  board.addComponent<engine::BoxCollider>().setSize({4.0f, 4.0f, 0.2f});

  struct Case {
    Vec3 start, velocity;
    bool passes(const Vec3& p) const { return velocity.y < 0.0f ? p.y < -0.05f : p.z > 20.1f; }
  };
  const Case cases[] = {{{0.0f, 0.27f, 0.0f}, {0.0f, -20.0f, 0.0f}}, {{0.0f, 5.0f, 19.77f}, {0.0f, 0.0f, 20.0f}}};
  // A ball at the body's centre, and a forearm: a capsule on a turned child, off the centre.
  enum class Shape { Ball, Forearm };
  for (const Case& k : cases) {
    for (const Shape shape : {Shape::Ball, Shape::Forearm}) {
      for (const bool sweep : {false, true}) {
        SCOPED_TRACE(std::string(k.velocity.y < 0.0f ? "terrain" : "board") +
                     (shape == Shape::Ball ? ", ball" : ", forearm") + (sweep ? ", swept" : ", discrete"));
        engine::GameObject& o = scene.createObject("Hand");
        o.transform().setPosition(k.start);
        if (shape == Shape::Ball) {
          o.addComponent<engine::SphereCollider>().setRadius(0.05f);
        } else {
          engine::GameObject& bone = scene.createObject("Forearm", &o.transform());
          bone.transform().setLocalEulerAngles({0.0f, 0.0f, 60.0f});
          auto& limb = bone.addComponent<engine::CapsuleCollider>();
          limb.setRadius(0.045f);
          limb.setHeight(0.28f);
          limb.setCenter({0.0f, -0.14f, 0.0f});
        }
        auto& hand = o.addComponent<engine::Rigidbody>();
        hand.setMass(0.5f);
        hand.setUseGravity(false);
        hand.setContinuousCollision(sweep);
        hand.setVelocity(k.velocity);
        bool passed = false;
        for (int i = 0; i < 10; ++i) {
          step();
          passed = passed || k.passes(hand.worldCenterOfMass());
        }
        EXPECT_EQ(passed, !sweep);
        scene.destroy(o);
        scene.flushDestroyed();
      }
    }
  }
}
