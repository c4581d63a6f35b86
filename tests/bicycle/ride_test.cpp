// The shipped bike prefab ridden on flat ground, whole frames at a time: it loads cleanly, rolls,
// turns, leans into the turn, stays upright on its wheels, asks its rear wheel whether it is on
// the ground, and a ride into a "Ground" wall raises the content's crash event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "events/game_event_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_sfx.h"
#include "vehicle/wheel_cast.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Counts the raises of an event.
class CountingListener final : public Vorlo::GameEvents::GameEventListener {
 public:
  int raised = 0;
  void OnEventRaised() override { ++raised; }
};

enum class GroundKind { Box, Heightfield };

class RideTest : public bike_prefab::SceneTest<> {
 protected:
  engine::GameObject* root = nullptr;
  BicycleController* bike = nullptr;
  CountingListener* crashes = nullptr;

  // The flat ground the bike rides on.
  virtual GroundKind groundKind() const { return GroundKind::Box; }

  void SetUp() override {
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
    content.library().attach(scene);
    engine::GameObject& ground = scene.createObject("Ground");
    ground.setTag("Ground");
    if (groundKind() == GroundKind::Box) {
      ground.transform().setPosition({0.0f, -0.5f, 0.0f});
      ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
    } else {
      engine::HeightfieldCollider::Grid grid;
      grid.columns = grid.rows = 101;
      grid.cellSpacing = 4.0f;
      grid.heights.assign(101 * 101, 0.0f);
      grid.origin = Vec3(-200.0f, 0.0f, -200.0f);
      ground.addComponent<engine::HeightfieldCollider>().setGrid(std::move(grid));
    }
    {
      engine::Scene::ConstructionBatch batch(scene);
      auto& listener = scene.createObject("Crash Listener").addComponent<CountingListener>();
      listener.Event = &content.crashEvent();
      crashes = &listener;
    }
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    root = &prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + 0.1f, 0.0f), engine::identityRotation());
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
    bike = root->getComponent<BicycleController>();
    ASSERT_NE(bike, nullptr);
  }
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  // Rides for `seconds` of whole frames; `afterStep` (if given) sees the bike after each one.
  template <class AfterStep>
  void run(float seconds, float accelerate, Vec2 stick, AfterStep afterStep) {
    input.setControl("<Gamepad>/buttonEast", accelerate);
    input.setControl("<Gamepad>/leftStick", stick);
    for (int i = 0; i < static_cast<int>(seconds / engine::kFixedStepSeconds + 0.5f); ++i) {
      loop.runFrame(engine::kFixedStepSeconds);
      afterStep(i);
      if (std::getenv("BK_BIKE_TRACE")) {
        const Vec3 p = root->transform().position();
        const Vec3 e = root->transform().eulerAngles();
        std::printf("t %.2f pos %.2f %.2f %.2f  euler %.1f %.1f %.1f  speed %.2f crank %.0f\n", scene.clock().time(),
                    p.x, p.y, p.z, e.x, e.y, e.z, content.speed().Value(), bike->crankSpeed);
      }
    }
  }
  void run(float seconds, float accelerate, Vec2 stick = Vec2(0.0f)) {
    run(seconds, accelerate, stick, [](int) {});
  }
  float roll() const { return engine::reduceAngle(root->transform().eulerAngles().z); }
  float pitch() const { return engine::reduceAngle(root->transform().eulerAngles().x); }
  float yaw() const { return engine::reduceAngle(root->transform().eulerAngles().y); }
};

// What the race reads of a spawned bike, and the wiring that no ride would show at once.
TEST_F(RideTest, PrefabIsTaggedPlayerAndWiredToTheContentsAssets) {
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(scene.findWithTag("Player"), root);
  const auto& body = *root->getComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(body.mass(), 85.0f);
  EXPECT_EQ(body.centerOfMass(), bike->COM);

  auto* frontTyre = content.library().findAsset<engine::PhysicsMaterial>("materials/front-tyre");
  auto* rearTyre = content.library().findAsset<engine::PhysicsMaterial>("materials/rear-tyre");
  ASSERT_NE(frontTyre, nullptr);
  ASSERT_NE(rearTyre, nullptr);
  EXPECT_EQ(bike->wheelFrictionSettings.fPhysicMaterial.get(), frontTyre);
  EXPECT_EQ(bike->wheelFrictionSettings.rPhysicMaterial.get(), rearTyre);
  EXPECT_EQ(bike->fPhysicsWheel->gameObject().getComponent<engine::SphereCollider>()->material(), frontTyre);
  EXPECT_EQ(bike->rPhysicsWheel->gameObject().getComponent<engine::SphereCollider>()->material(), rearTyre);

  const auto& sfx = *root->getComponent<BikeSfx>();
  for (const engine::AudioSource* source : {sfx.pedallingSfx.get(), sfx.freewheelingSfx.get()}) {
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_TRUE(source->loop()) << source->clip()->name() << ": started once per change of choice, so it must loop";
  }
  EXPECT_NE(sfx.pedallingSfx.get(), sfx.freewheelingSfx.get());
  EXPECT_NE(sfx.pedallingSfx->clip(), sfx.freewheelingSfx->clip());
}

// Both wheel casts register when they start; the rear one sits after the front one in the
// hierarchy, so it starts last and stays registered.
TEST_F(RideTest, ControllerAsksTheRearWheelsTest) {
  loop.runFrame(engine::kFixedStepSeconds);
  engine::GameObject* rearCast = scene.find("Bike/Rear Wheel Cast");
  engine::GameObject* frontCast = scene.find("Bike/Front Wheel Cast");
  ASSERT_NE(rearCast, nullptr);
  ASSERT_NE(frontCast, nullptr);
  EXPECT_EQ(bike->RearWheelGroundTest(), rearCast->getComponent<WheelCast>());
  EXPECT_TRUE(rearCast->getComponent<WheelCast>()->IsRearWheel);
  EXPECT_FALSE(frontCast->getComponent<WheelCast>()->IsRearWheel);
}

TEST_F(RideTest, WaitsBrakedThenRidesTurnsAndLeansWithoutFallingOver) {
  run(1.0f, 1.0f);
  EXPECT_LT(content.speed().Value(), 0.5f) << "a new bike holds still until the ride starts";
  IOnGround* rear = bike->RearWheelGroundTest();
  ASSERT_NE(rear, nullptr);
  EXPECT_TRUE(rear->IsOnGround());

  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  run(5.0f, 1.0f);
  EXPECT_GT(content.speed().Value(), 6.0f);
  EXPECT_NEAR(yaw(), 0.0f, 3.0f) << "rides straight";
  EXPECT_NEAR(pitch(), 0.0f, 5.0f);
  EXPECT_NEAR(roll(), 0.0f, 3.0f);
  EXPECT_GT(bike->crankSpeed + bike->crankLastQuat, 0.0f);
  EXPECT_EQ(root->getComponent<BikeSfx>()->currentAudioType, BikeSfx::BikeAudioType::Pedals);

  run(2.0f, 1.0f, {1.0f, 0.0f});
  EXPECT_GT(yaw(), 20.0f) << "turns right";
  EXPECT_LT(roll(), -5.0f) << "leaning into the turn";
  run(3.0f, 0.0f);
  EXPECT_NEAR(roll(), 0.0f, 3.0f) << "straightens up when the stick is released";
  EXPECT_NEAR(pitch(), 0.0f, 5.0f);
  EXPECT_TRUE(rear->IsOnGround());
  EXPECT_EQ(crashes->raised, 0) << "riding on the wheels never touches the crash sensor";
}

TEST_F(RideTest, RidingIntoAWallIsACrash) {
  engine::GameObject& wall = scene.createObject("Wall");
  wall.setTag("Ground");
  wall.transform().setPosition({0.0f, 1.0f, 12.0f});
  wall.addComponent<engine::BoxCollider>().setSize({10.0f, 2.0f, 0.5f});
  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  run(6.0f, 1.0f);
  EXPECT_GE(crashes->raised, 1);
}

// A held turn keeps turning its way on every step while the bike leans into it, on a box and on a
// heightfield alike: the lean must not let anything under the bike yaw it back out of the turn.
class TurnTest : public RideTest, public ::testing::WithParamInterface<std::tuple<GroundKind, float>> {
 protected:
  GroundKind groundKind() const override { return std::get<0>(GetParam()); }
};

TEST_P(TurnTest, HeldTurnKeepsTurningItsWayWhileLeaningIntoIt) {
  const float side = std::get<1>(GetParam());
  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  run(4.0f, 1.0f);
  ASSERT_GT(content.speed().Value(), 6.0f);
  float lastYaw = yaw();
  float deepestLean = 0.0f;
  run(2.0f, 1.0f, {side, 0.0f}, [&](int step) {
    const float turned = engine::deltaAngle(lastYaw, yaw());
    lastYaw = yaw();
    deepestLean = std::max(deepestLean, -side * roll());
    // The smoothed steering needs a few steps to get going.
    if (step >= 5) {
      EXPECT_GT(side * turned, 0.0f) << "step " << step << " of the turn";
    }
    if (step >= 25) {
      EXPECT_GT(-side * roll(), 3.0f) << "leans into the turn, step " << step;
    }
  });
  EXPECT_GT(side * yaw(), 25.0f);
  EXPECT_GT(deepestLean, 20.0f);
  EXPECT_LT(deepestLean, 40.0f) << "leans, does not fall";
  EXPECT_EQ(crashes->raised, 0);
}

INSTANTIATE_TEST_SUITE_P(BoxAndHeightfield, TurnTest,
                         ::testing::Combine(::testing::Values(GroundKind::Box, GroundKind::Heightfield),
                                            ::testing::Values(1.0f, -1.0f)));

// A knock to the roll is set straight by the imposed lean and leaves no roll rate behind: a kept
// rate would turn the body about its centre of mass on every step and slide it sideways.
TEST_F(RideTest, KnockToTheRollLeavesNoSidewaysSlide) {
  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  run(4.0f, 1.0f);
  auto& body = *root->getComponent<engine::Rigidbody>();
  const float x = root->transform().position().x;
  body.setAngularVelocity({0.0f, 0.0f, -4.0f});
  run(1.0f, 1.0f);
  EXPECT_NEAR(root->transform().position().x, x, 0.2f);
  EXPECT_NEAR(glm::dot(body.angularVelocity(), root->transform().forward()), 0.0f, 1e-3f);
  EXPECT_NEAR(yaw(), 0.0f, 3.0f);
}

}  // namespace
