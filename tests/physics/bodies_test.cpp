// Rigid bodies: force modes, drag, limits, centre of mass, teleports and refused input.
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/math/angles.h"
#include "platform/math/vectors.h"
#include "tests/physics/physics_fixture.h"

using engine::ForceMode;
using engine::Vec3;

namespace {
constexpr float kDt = engine::kFixedStepSeconds;
}

// A free body (no gravity, no colliders, mass 2, unit moments) after one step of each mode.
TEST_F(PhysicsFixture, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // along x after one step of a push of 1 along x
  };
  const Case cases[] = {{ForceMode::Force, 1.0f / 2.0f * kDt},
                        {ForceMode::Acceleration, 1.0f * kDt},
                        {ForceMode::Impulse, 1.0f / 2.0f},
                        {ForceMode::VelocityChange, 1.0f}};
  for (const Case& c : cases) {
    engine::GameObject& o = scene.createObject("Free");
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setMass(2.0f);
    body.setUseGravity(false);
    body.setInertiaTensor({1.0f, 1.0f, 1.0f});
    body.setAngularDrag(0.0f);
    body.addForce({1.0f, 0.0f, 0.0f}, c.mode);
    body.addTorque({0.0f, 1.0f, 0.0f}, c.mode);
    step();
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    // Unit moments: the angular change matches the linear one of a unit mass.
    const float massScale = (c.mode == ForceMode::Force || c.mode == ForceMode::Impulse) ? 2.0f : 1.0f;
    EXPECT_NEAR(body.angularVelocity().y, c.expectedSpeed * massScale, 1e-5f) << static_cast<int>(c.mode);
    // Forces are applied once, not carried over to the next step.
    step();
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f);
    scene.destroy(o);
    scene.flushDestroyed();
  }
}

TEST_F(PhysicsFixture, ForceAtPointSpinsAndPointVelocityFollowsSpin) {
  engine::GameObject& o = scene.createObject("Free");
  auto& body = o.addComponent<engine::Rigidbody>();
  body.setUseGravity(false);
  body.setInertiaTensor({1.0f, 1.0f, 1.0f});
  body.setAngularDrag(0.0f);
  // A push along +x one metre in front of the centre turns it with a positive yaw (+z towards +x).
  body.addForceAtPosition({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, ForceMode::VelocityChange);
  step();
  EXPECT_NEAR(body.angularVelocity().y, 1.0f, 1e-5f);
  const Vec3 ahead = body.worldCenterOfMass() + Vec3(0.0f, 0.0f, 1.0f);
  const Vec3 pointVelocity = body.getPointVelocity(ahead);
  EXPECT_NEAR(pointVelocity.x, body.velocity().x + 1.0f, 1e-4f);
}

TEST_F(PhysicsFixture, DragDividesVelocityOncePerStep) {
  auto& body = cube({0.0f, 10.0f, 0.0f});
  body.setUseGravity(false);
  body.setDrag(1.5f);
  body.setVelocity({10.0f, 0.0f, 0.0f});
  step();
  EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 1.5f * kDt), 1e-4f);
}

TEST_F(PhysicsFixture, AngularSpeedIsClampedUnlessUnlimited) {
  auto& body = cube({0.0f, 10.0f, 0.0f});
  body.setUseGravity(false);
  body.setAngularDrag(0.0f);
  body.setMaxAngularVelocity(7.0f);
  body.setAngularVelocity({0.0f, 50.0f, 0.0f});
  step();
  EXPECT_NEAR(glm::length(body.angularVelocity()), 7.0f, 1e-3f);
  body.setMaxAngularVelocity(engine::Rigidbody::kUnlimited);
  body.setAngularVelocity({0.0f, 500.0f, 0.0f});
  step();
  EXPECT_NEAR(glm::length(body.angularVelocity()), 500.0f, 1e-2f);
}

TEST_F(PhysicsFixture, CentreOfMassComesFromChildCollidersAndCanBeMoved) {
  engine::GameObject& root = scene.createObject("Body");
  engine::GameObject& a = scene.createObject("A", &root.transform());
  engine::GameObject& b = scene.createObject("B", &root.transform());
  a.transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
  b.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
  a.addComponent<engine::BoxCollider>();
  b.addComponent<engine::BoxCollider>();
  auto& body = root.addComponent<engine::Rigidbody>();
  body.setUseGravity(false);
  // Equal volumes: the centre is halfway between the boxes.
  EXPECT_NEAR(body.centerOfMass().x, 0.5f, 1e-5f);
  // Parallel axes: the spread along x raises the moments about y and z, not about x.
  EXPECT_GT(body.inertiaTensor().y, body.inertiaTensor().x * 4.0f);

  body.setCenterOfMass({0.0f, -0.5f, 0.0f});
  step();
  // Moving the centre leaves the object where it was.
  EXPECT_NEAR(root.transform().position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(root.transform().position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(body.worldCenterOfMass().y, -0.5f, 1e-5f);
}

TEST_F(PhysicsFixture, WritingThePoseTeleportsTheBodyAndKeepsItsVelocity) {
  auto& body = cube({0.0f, 10.0f, 0.0f});
  body.setUseGravity(false);
  body.setVelocity({1.0f, 0.0f, 0.0f});
  step();
  body.transform().setPositionAndRotation({5.0f, 3.0f, 0.0f}, engine::fromEuler(0.0f, 90.0f, 0.0f));
  step();
  EXPECT_NEAR(body.transform().position().x, 5.0f + kDt, 1e-4f);
  EXPECT_NEAR(body.transform().position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(body.transform().eulerAngles().y, 90.0f, 1e-2f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsFixture, KinematicBodyIgnoresForcesAndGravity) {
  auto& body = cube({0.0f, 10.0f, 0.0f});
  body.setKinematic(true);
  body.addForce({100.0f, 0.0f, 0.0f});
  step(5);
  EXPECT_NEAR(body.transform().position().y, 10.0f, 1e-5f);
  EXPECT_NEAR(body.transform().position().x, 0.0f, 1e-5f);
  body.setKinematic(false);
  step(5);
  EXPECT_LT(body.transform().position().y, 10.0f);
}

TEST_F(PhysicsFixture, NonFiniteInputIsRefusedAndNeverReachesTheSolver) {
  auto& body = cube({0.0f, 10.0f, 0.0f});
  body.setUseGravity(false);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_THROW(body.addForce({nan, 0.0f, 0.0f}), engine::EngineError);
  EXPECT_THROW(body.addForceAtPosition({1.0f, 0.0f, 0.0f}, {inf, 0.0f, 0.0f}), engine::EngineError);
  EXPECT_THROW(body.addTorque({0.0f, nan, 0.0f}), engine::EngineError);
  EXPECT_THROW(body.setVelocity({0.0f, inf, 0.0f}), engine::EngineError);
  EXPECT_THROW(body.setMass(0.0f), engine::EngineError);
  EXPECT_THROW(body.setCenterOfMass({nan, 0.0f, 0.0f}), engine::EngineError);

  engine::LogCapture log;
  step();
  body.transform().setPosition({nan, 0.0f, 0.0f});
  step();
  EXPECT_EQ(log.count(engine::LogLevel::Error, "non-finite pose"), 1);
  // The body stays where it was and the world is still sound.
  EXPECT_NEAR(body.transform().position().y, 10.0f, 1e-5f);
  EXPECT_TRUE(engine::isFinite(body.velocity()));
}

// One collision object per rigid body (whatever its colliders) and per static collider; destroyed
// ones leave the simulation.
TEST_F(PhysicsFixture, BodyCountFollowsBodiesAndStaticCollidersInAndOut) {
  ground();
  engine::Rigidbody& first = cube({0.0f, 2.0f, 0.0f});
  engine::GameObject& second = scene.createObject("Pair");
  second.addComponent<engine::BoxCollider>();
  engine::GameObject& child = scene.createObject("Child", &second.transform());
  child.addComponent<engine::SphereCollider>();
  second.addComponent<engine::Rigidbody>();
  step();
  EXPECT_EQ(world.bodyCount(), 3) << "the ground, the cube, the two-collider body";

  scene.destroy(first.gameObject());
  scene.destroy(second);
  scene.flushDestroyed();
  step();
  EXPECT_EQ(world.bodyCount(), 1);
}
