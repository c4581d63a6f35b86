// Contact and trigger notifications: enter, stay and exit, on the collider's and the body's objects.
#include <string>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/physics_material.h"
#include "tests/physics/physics_fixture.h"

namespace {

// Records what the engine tells one object.
class ContactLog final : public engine::Component {
 public:
  std::vector<std::string> events;
  engine::Vec3 lastNormal{0.0f};
  int lastContactCount = 0;

  void onCollisionEnter(const engine::Collision& c) override { record("enter", c); }
  void onCollisionStay(const engine::Collision& c) override { record("stay", c); }
  void onCollisionExit(const engine::Collision& c) override { record("exit", c); }
  void onTriggerEnter(engine::Collider& other) override {
    events.push_back("trigger enter " + other.gameObject().tag());
  }
  void onTriggerStay(engine::Collider& other) override { events.push_back("trigger stay " + other.gameObject().tag()); }
  void onTriggerExit(engine::Collider& other) override { events.push_back("trigger exit " + other.gameObject().tag()); }

  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }

 private:
  void record(const char* what, const engine::Collision& c) {
    events.push_back(std::string(what) + " " + c.gameObject->tag());
    lastNormal = c.normal();
    lastContactCount = c.contactCount;
  }
};

}  // namespace

TEST_F(PhysicsFixture, ResolvingContactNotifiesBothSidesEnterStayAndExit) {
  engine::GameObject& floor = ground();
  auto& floorLog = floor.addComponent<ContactLog>();
  auto& body = cube({0.0f, 0.6f, 0.0f});
  body.gameObject().setTag("Player");
  auto& bodyLog = body.gameObject().addComponent<ContactLog>();

  step(50);
  // The cube comes to rest on the floor, not in it.
  EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(bodyLog.count("enter Ground"), 1);
  EXPECT_GT(bodyLog.count("stay Ground"), 30);
  EXPECT_EQ(floorLog.count("enter Player"), 1);
  // The cube's normal points from the floor towards the cube.
  EXPECT_NEAR(bodyLog.lastNormal.y, 1.0f, 1e-3f);
  EXPECT_GE(bodyLog.lastContactCount, 1);

  body.transform().setPosition({0.0f, 5.0f, 0.0f});
  step();
  EXPECT_EQ(bodyLog.count("exit Ground"), 1);
  EXPECT_EQ(floorLog.count("exit Player"), 1);
  EXPECT_EQ(bodyLog.lastContactCount, 0);
}

TEST_F(PhysicsFixture, ChildColliderContactsReachTheChildAndTheBodyObject) {
  ground();
  engine::GameObject& root = scene.createObject("Bike");
  root.transform().setPosition({0.0f, 0.6f, 0.0f});
  engine::GameObject& wheel = scene.createObject("Wheel", &root.transform());
  wheel.addComponent<engine::SphereCollider>().setRadius(0.5f);
  root.addComponent<engine::Rigidbody>();
  auto& wheelLog = wheel.addComponent<ContactLog>();
  auto& rootLog = root.addComponent<ContactLog>();
  step(10);
  EXPECT_EQ(wheelLog.count("enter Ground"), 1);
  EXPECT_EQ(rootLog.count("enter Ground"), 1);
}

TEST_F(PhysicsFixture, TriggersReportOverlapWithoutBlockingAndSwitchedOffCollidersAreSilent) {
  engine::GameObject& finish = scene.createObject("Finish");
  finish.transform().setPosition({0.0f, 0.0f, 0.0f});
  auto& volume = finish.addComponent<engine::BoxCollider>();
  volume.setSize({4.0f, 4.0f, 4.0f});
  volume.setTrigger(true);
  auto& finishLog = finish.addComponent<ContactLog>();

  auto& body = cube({0.0f, 5.0f, 0.0f});
  body.gameObject().setTag("Player");
  body.setUseGravity(false);
  body.setVelocity({0.0f, -10.0f, 0.0f});
  step(40);
  EXPECT_EQ(finishLog.count("trigger enter Player"), 1);
  EXPECT_GT(finishLog.count("trigger stay Player"), 0);
  EXPECT_EQ(finishLog.count("trigger exit Player"), 1);
  // The cube passed straight through.
  EXPECT_LT(body.transform().position().y, -2.0f);
  EXPECT_EQ(finishLog.count("enter Player"), 0);

  // A switched-off volume reports nothing.
  volume.setEnabled(false);
  body.transform().setPosition({0.0f, 0.0f, 0.0f});
  step(3);
  EXPECT_EQ(finishLog.count("trigger enter Player"), 1);
}

TEST_F(PhysicsFixture, FrictionIsTheAverageOfBothMaterials) {
  // A cube pushed along a floor slides farther on ice than on rubber.
  auto slide = [&](float floorFriction, float cubeFriction) {
    engine::Scene local;
    engine::PhysicsWorld& w = engine::PhysicsWorld::ensure(local);
    engine::PhysicsMaterial floorMaterial, cubeMaterial;
    floorMaterial.staticFriction = floorMaterial.dynamicFriction = floorFriction;
    cubeMaterial.staticFriction = cubeMaterial.dynamicFriction = cubeFriction;
    engine::GameObject& g = local.createObject("Ground");
    g.transform().setPosition({0.0f, -0.5f, 0.0f});
    auto& gc = g.addComponent<engine::BoxCollider>();
    gc.setSize({100.0f, 1.0f, 100.0f});
    gc.setMaterial(&floorMaterial);
    engine::GameObject& o = local.createObject("Cube");
    o.transform().setPosition({0.0f, 0.5f, 0.0f});
    o.addComponent<engine::BoxCollider>().setMaterial(&cubeMaterial);
    auto& body = o.addComponent<engine::Rigidbody>();
    for (int i = 0; i < 5; ++i) {
      local.runFixedStep();
      w.physicsStep(engine::kFixedStepSeconds);
    }
    body.setVelocity({5.0f, 0.0f, 0.0f});
    for (int i = 0; i < 100; ++i) {
      local.runFixedStep();
      w.physicsStep(engine::kFixedStepSeconds);
    }
    return o.transform().position().x;
  };
  const float onIce = slide(0.05f, 0.05f);
  const float onRubber = slide(0.5f, 0.5f);
  // Averaged, not multiplied: 0.1 and 0.9 behave like 0.5 and 0.5.
  EXPECT_NEAR(slide(0.1f, 0.9f), onRubber, 0.05f);
  EXPECT_GT(onIce, onRubber + 1.0f);
  // mu = 0.5 on both sides: v^2 / (2 g mu) = 25 / 9.81, about 2.5 m.
  EXPECT_NEAR(onRubber, 25.0f / 9.81f, 0.4f);
}

// A swept body that meets a surface within a step leaves Bullet a look-ahead contact that lives
// until the next step. Removing or rebuilding either side before then must not leave that contact
// pointing at a freed object (the friction refresh before the next step reads every contact).
TEST_F(PhysicsFixture, ASweptContactDoesNotOutliveEitherSide) {
  enum class Change { DestroyBall, DestroyGround, RebuildBall };
  for (const Change change : {Change::DestroyBall, Change::DestroyGround, Change::RebuildBall}) {
    SCOPED_TRACE(static_cast<int>(change));
    engine::GameObject& floor = ground();
    // A 10 cm ball at 20 m/s, 0.3 m above the ground: it meets the ground within its first step.
    engine::GameObject& ball = scene.createObject("Ball");
    ball.transform().setPosition({0.0f, 0.3f, 0.0f});
    ball.addComponent<engine::SphereCollider>().setRadius(0.05f);
    auto& body = ball.addComponent<engine::Rigidbody>();
    body.setContinuousCollision(true);
    body.setVelocity({0.0f, -20.0f, 0.0f});
    step();
    ASSERT_GT(body.worldCenterOfMass().y, 0.0f) << "the sweep stops the ball on the ground";
    switch (change) {
      case Change::DestroyBall: scene.destroy(ball); break;
      case Change::DestroyGround: scene.destroy(floor); break;
      case Change::RebuildBall: body.setKinematic(true); break;
    }
    scene.flushDestroyed();
    step(3);
    if (change == Change::DestroyGround) {
      EXPECT_LT(body.worldCenterOfMass().y, 0.0f) << "nothing holds the ball once the ground is gone";
    }
    if (change == Change::RebuildBall) {
      EXPECT_NEAR(body.worldCenterOfMass().y, 0.05f, 0.02f) << "a kinematic ball stays where it was";
    }
    if (change != Change::DestroyGround) scene.destroy(floor);
    if (change != Change::DestroyBall) scene.destroy(ball);
    scene.flushDestroyed();
  }
}
