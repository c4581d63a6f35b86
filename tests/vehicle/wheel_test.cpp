// The raycast wheel's spring and damper, its ground records, and the contact-counting ground test.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "vehicle/ground_test_registry.h"
#include "vehicle/wheel_cast.h"
#include "vehicle/wheel_on_ground.h"

using engine::Vec3;

namespace {

constexpr float kDt = engine::kFixedStepSeconds;
constexpr float kMass = 1000.0f;

class WheelFixture : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::ensure(scene);
  engine::GameObject& groundObject = makeGround();
  engine::GameObject& root = scene.createObject("Vehicle");
  engine::Rigidbody& body = makeBody();
  engine::GameObject& wheelObject = scene.createObject("Wheel", &root.transform());
  WheelCast& wheel = wheelObject.addComponent<WheelCast>();

  engine::GameObject& makeGround() {
    engine::GameObject& g = scene.createObject("Ground");
    g.setTag("Ground");
    g.transform().setPosition({0.0f, -0.5f, 0.0f});
    g.addComponent<engine::BoxCollider>().setSize({100.0f, 1.0f, 100.0f});
    return g;
  }
  engine::Rigidbody& makeBody() {
    auto& rb = root.addComponent<engine::Rigidbody>();
    rb.setMass(kMass);
    rb.setUseGravity(false);
    rb.setInertiaTensor({1000.0f, 1000.0f, 1000.0f});
    return rb;
  }
  // One step from `height` above the ground, moving up at `rising` (m/s); returns the force the
  // wheel applied (N).
  float stepFrom(float height, float rising = 0.0f) {
    root.transform().setPosition({0.0f, height, 0.0f});
    body.setVelocity(Vec3(0.0f, rising, 0.0f));
    scene.runFixedStep();
    world.physicsStep(kDt);
    return (body.velocity().y - rising) * kMass / kDt;
  }
};

}  // namespace

TEST_F(WheelFixture, HalfCompressionAtRestPushesHalfTheStiffness) {
  wheel.springLength = 0.3f;
  const float force = stepFrom(0.3f);
  EXPECT_TRUE(wheel.OnGround);
  EXPECT_NEAR(wheel.springLength, 0.3f, 1e-4f);
  EXPECT_NEAR(wheel.currentCompressionRatiod, 0.5f, 1e-4f);
  EXPECT_NEAR(force, 50000.0f, 50.0f);
  EXPECT_NEAR(wheel.LastHitPoint.y, 0.0f, 1e-4f);
  EXPECT_NEAR(wheel.LastHitNormal.y, 1.0f, 1e-4f);
  // The push is straight below the centre: no spin.
  EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-5f);
}

// A suspension ray reads the true distance to a box anywhere over it, not only near its centre: an
// error of a few centimetres would shake a bike riding over crates and ramps.
TEST_F(WheelFixture, ReadsTheExactCompressionAnywhereOverABox) {
  const Vec3 spots[] = {{0.0f, 0.0f, 0.0f}, {13.7f, 0.0f, 21.3f}, {-40.2f, 0.0f, 35.9f}, {47.5f, 0.0f, -46.1f}};
  for (const Vec3& spot : spots) {
    for (float height : {0.2f, 0.35f, 0.5f}) {
      root.transform().setPosition(spot + Vec3(0.0f, height, 0.0f));
      scene.runFixedStep();
      ASSERT_TRUE(wheel.OnGround);
      EXPECT_NEAR(wheel.springLength, wheel.maxSpringLength - height, 1e-3f) << "over " << spot.x << ", " << spot.z;
      EXPECT_NEAR(wheel.LastHitPoint.y, 0.0f, 1e-3f);
    }
  }
}

TEST_F(WheelFixture, HitAtFullLengthLeavesOnlyTheDamperWhichPullsWhileRising) {
  wheel.springLength = 0.3f;
  // A hair inside the ray: the spring term is practically zero.
  const float force = stepFrom(0.5999f, 1.0f);
  EXPECT_TRUE(wheel.OnGround);
  EXPECT_NEAR(wheel.springLength, 0.0f, 2e-4f);
  EXPECT_NEAR(force, 0.0001f / 0.6f * 100000.0f - 100.0f * 1.0f, 2.0f);
}

// The damper answers the body's motion: a step in the ground (here the flight's end, read against
// the compression kept from take-off) adds nothing by itself, and a falling body is damped by the
// speed it lands with.
TEST_F(WheelFixture, FirstContactAfterFlightDampsTheLandingSpeed) {
  wheel.springLength = 0.3f;
  stepFrom(0.3f);
  // Airborne: nothing is pushed and the compression is kept.
  EXPECT_NEAR(stepFrom(5.0f), 0.0f, 1e-3f);
  EXPECT_FALSE(wheel.OnGround);
  EXPECT_FALSE(wheel.IsOnGround());
  EXPECT_NEAR(wheel.springLength, 0.3f, 1e-4f);

  const float force = stepFrom(0.4f, -2.0f);
  EXPECT_NEAR(wheel.lastSpringLength, 0.3f, 1e-4f);
  EXPECT_NEAR(wheel.springLength, 0.2f, 1e-4f);
  EXPECT_NEAR(force, 0.2f / 0.6f * 100000.0f + 100.0f * 2.0f, 50.0f);
  EXPECT_NEAR(stepFrom(0.4f), 0.2f / 0.6f * 100000.0f, 50.0f) << "at rest only the spring pushes";
}

// On a slope the rate is the closing speed along the ray: a body sliding along the slope at a
// constant height above it is not compressing its wheel.
TEST_F(WheelFixture, SlidingAlongASlopeIsNoCompression) {
  groundObject.transform().setRotation(engine::fromEuler(20.0f, 0.0f, 0.0f));
  root.transform().setPosition({0.0f, 0.3f, 0.0f});
  body.setVelocity(groundObject.transform().forward() * 5.0f);
  scene.runFixedStep();
  ASSERT_TRUE(wheel.OnGround);
  EXPECT_NEAR(wheel.CompressionRate(wheel.LastHitNormal), 0.0f, 1e-3f);
  body.setVelocity(Vec3(0.0f, -1.0f, 0.0f));
  EXPECT_NEAR(wheel.CompressionRate(wheel.LastHitNormal), 1.0f, 1e-3f) << "falling straight down onto it";
}

TEST_F(WheelFixture, RayIgnoresItsOwnVehicle) {
  // A collider of the vehicle itself right below the wheel.
  engine::GameObject& chassis = scene.createObject("Chassis", &root.transform());
  chassis.transform().setLocalPosition({0.0f, -0.1f, 0.0f});
  chassis.addComponent<engine::BoxCollider>().setSize({0.5f, 0.05f, 0.5f});
  stepFrom(0.3f);
  EXPECT_NEAR(wheel.LastHitPoint.y, 0.0f, 1e-4f);
}

namespace {
// Stands in for the bicycle controller.
class Registry final : public engine::Component, public IGroundTestRegistry {
 public:
  IOnGround* registered = nullptr;
  int registrations = 0;
  void RegisterGroundTest(IOnGround& test, engine::Component&) override {
    registered = &test;
    ++registrations;
  }
};
}  // namespace

TEST_F(WheelFixture, GroundTestsRegisterWithTheControllerAboveThemWhenTheyStart) {
  auto& registry = root.addComponent<Registry>();
  engine::GameObject& contact = scene.createObject("ContactWheel", &root.transform());
  auto& counter = contact.addComponent<WheelOnGround>();
  EXPECT_EQ(counter.bicycleController.get(), &registry);
  scene.runFixedStep();
  EXPECT_EQ(registry.registrations, 2);
  // The one that starts last stays registered.
  EXPECT_EQ(registry.registered, static_cast<IOnGround*>(&counter));
}

TEST(WheelOnGround, CountsStepsSinceTheLastGroundContact) {
  engine::Scene scene;
  engine::GameObject& groundObject = scene.createObject("Ground");
  groundObject.setTag("Ground");
  engine::GameObject& wall = scene.createObject("Wall");
  wall.setTag("Wall");
  auto& test = scene.createObject("Wheel").addComponent<WheelOnGround>();
  engine::Collision ground;
  ground.gameObject = &groundObject;
  engine::Collision other;
  other.gameObject = &wall;

  // Never touched: on the ground for four steps, then off.
  for (int i = 1; i <= 5; ++i) {
    test.fixedUpdate();
    EXPECT_EQ(test.IsOnGround(), i < 5) << i;
  }
  test.onCollisionStay(ground);
  for (int i = 1; i <= 5; ++i) {
    test.fixedUpdate();
    EXPECT_EQ(test.IsOnGround(), i < 5) << i;
    test.onCollisionStay(other);  // ignored
  }
  EXPECT_EQ(test.inAirCount, 5);
}

TEST_F(WheelFixture, WheelOnGroundStaysOnGroundWhileItsColliderRestsOnGround) {
  body.setUseGravity(true);
  engine::GameObject& rear = scene.createObject("RearWheel", &root.transform());
  rear.addComponent<engine::SphereCollider>().setRadius(0.3f);
  auto& test = rear.addComponent<WheelOnGround>();
  wheel.setEnabled(false);
  root.transform().setPosition({0.0f, 0.31f, 0.0f});
  for (int i = 0; i < 60; ++i) {
    scene.runFixedStep();
    world.physicsStep(kDt);
  }
  EXPECT_TRUE(test.IsOnGround());
  EXPECT_LT(test.inAirCount, 2);
  root.transform().setPosition({0.0f, 50.0f, 0.0f});
  for (int i = 0; i < 5; ++i) {
    scene.runFixedStep();
    world.physicsStep(kDt);
  }
  EXPECT_FALSE(test.IsOnGround());
}
