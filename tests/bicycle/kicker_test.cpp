// The test ramp ridden for real: down its 20 m, 15 degree descent and off its 1 m kicker. Ridden
// straight at speed the bike flies, lands on both wheels and rides on without a crash; pitched
// nose-down in the air it lands on its front and the crash sensor ends the ride.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "events/game_event_listener.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/wheel_cast.h"

using engine::Vec2;
using engine::Vec3;

namespace {

class CountingListener final : public Vorlo::GameEvents::GameEventListener {
 public:
  int raised = 0;
  void OnEventRaised() override { ++raised; }
};

// What one run off the kicker showed.
struct Jump {
  float takeOffSpeed = 0.0f;   // (m/s) as the rear wheel left the lip
  float airTime = 0.0f;        // (s) with neither wheel on the ground
  float landingPitch = -1e9f;  // (degrees, positive nose down) coming down within 0.8 m of the ground
  float wheelsApart = 1e9f;    // (s) between the first wheel and the second touching down
  float rodeOnTo = 0.0f;       // (m) z reached after landing
  int crashes = 0;
};

class KickerTest : public bike_prefab::SceneTest<> {
 protected:
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  CountingListener* crashes = nullptr;
  float lipZ = 0.0f;
  float footZ = 0.0f;

  void SetUp() override {
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
    content.library().attach(scene);
    engine::GameObject& ground = scene.createObject("Ground");
    ground.setTag("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().setSize({200.0f, 1.0f, 400.0f});
    engine::Resources& resources = engine::Resources::of(scene);
    engine::Prefab* ramp = resources.load("prefabs/Props/KickerRamp");
    ASSERT_NE(ramp, nullptr) << content.errorText();
    engine::GameObject& kicker = ramp->instantiate(scene, Vec3(0.0f), engine::identityRotation());
    engine::GameObject* start = scene.find("Kicker Ramp/Start");
    engine::GameObject* lip = scene.find("Kicker Ramp/Lip");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(lip, nullptr);
    lipZ = lip->transform().position().z;
    engine::GameObject* kickerPart = scene.find("Kicker Ramp/Kicker");
    ASSERT_NE(kickerPart, nullptr);
    footZ = kickerPart->transform().position().z - 2.0f;
    (void)kicker;
    {
      engine::Scene::ConstructionBatch batch(scene);
      crashes = &scene.createObject("Crash Listener").addComponent<CountingListener>();
      crashes->Event = &content.crashEvent();
    }
    engine::Prefab* prefab = resources.load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    root =
        &prefab->instantiate(scene, start->transform().position() + Vec3(0.0f, bike_prefab::kWheelRadius + 0.05f, 0.0f),
                             engine::identityRotation());
    body = root->getComponent<engine::Rigidbody>();
    auto& bike = *root->getComponent<BicycleController>();
    bike.AllowInputActions(true);
    bike.ForceBrake(false);
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
  }
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  // Nose-down angle of the bike (degrees), from its forward axis: unambiguous past 90 degrees of
  // Euler pitch, where the Euler angles flip.
  float pitch() const { return std::asin(std::clamp(-root->transform().forward().y, -1.0f, 1.0f)) * engine::kRadToDeg; }

  // Pedals from the deck down the descent and off the kicker, reaching the kicker at 15 m/s (from
  // rest the descent gives about 13.6); `pitchRate` (rad/s, positive nose down) is added as the
  // bike leaves the lip, as a rider throwing the bars down would.
  Jump ride(float pitchRate) {
    auto& vehicle = *root->getComponent<BasicVehicle>();
    WheelCast& front = *vehicle.frontWheels[0];
    WheelCast& rear = *vehicle.rearWheels[0];
    input.setControl("<Gamepad>/buttonEast", 1.0f);
    Jump jump;
    bool flying = false, landed = false, thrown = false, pushed = false;
    float firstTouch = -1.0f;
    for (int i = 0; i < 400; ++i) {
      loop.runFrame(engine::kFixedStepSeconds);
      const float t = scene.clock().time();
      const float z = root->transform().position().z;
      const bool anyDown = front.OnGround || rear.OnGround;
      if (!pushed && z > footZ) {
        pushed = true;
        body->setVelocity(glm::normalize(body->velocity()) * 15.0f);
      }
      if (!thrown && z > lipZ + 0.55f) {
        thrown = true;
        jump.takeOffSpeed = glm::length(body->velocity());
        body->setAngularVelocity(body->angularVelocity() + pitchRate * root->transform().right());
      }
      if (thrown && !flying && !anyDown) flying = true;
      if (flying && jump.landingPitch < -1e8f && body->velocity().y < 0.0f && root->transform().position().y < 0.8f) {
        jump.landingPitch = pitch();
      }
      if (flying && !landed) {
        if (anyDown) {
          landed = true;
          firstTouch = t;
        } else {
          jump.airTime += engine::kFixedStepSeconds;
        }
      }
      if (landed && front.OnGround && rear.OnGround && jump.wheelsApart > 1e8f) jump.wheelsApart = t - firstTouch;
      if (landed) jump.rodeOnTo = std::max(jump.rodeOnTo, z);
      if (std::getenv("BK_KICKER_TRACE")) {
        const Vec3 p = root->transform().position();
        std::printf("t %.2f pos %.2f %.2f %.2f pitch %.1f v %.2f f %d r %d crash %d\n", t, p.x, p.y, p.z, pitch(),
                    glm::length(body->velocity()), front.OnGround, rear.OnGround, crashes->raised);
      }
    }
    jump.crashes = crashes->raised;
    return jump;
  }
};

TEST_F(KickerTest, AtSpeedTheBikeFliesLandsOnBothWheelsAndRidesOn) {
  const Jump jump = ride(0.0f);
  EXPECT_NEAR(jump.takeOffSpeed, 15.0f, 1.5f);
  EXPECT_GT(jump.airTime, 0.6f) << "it flew";
  EXPECT_LT(jump.wheelsApart, 0.3f) << "both wheels came down";
  EXPECT_GT(jump.rodeOnTo, lipZ + 40.0f) << "and it rode on";
  EXPECT_EQ(jump.crashes, 0);
}

TEST_F(KickerTest, ANoseFirstLandingCrashes) {
  // Thrown 3.5 rad/s nose-down at the lip it lands front first and goes over the bars.
  const Jump jump = ride(3.5f);
  EXPECT_GT(jump.landingPitch, 45.0f) << "it came down on its front";
  EXPECT_GE(jump.crashes, 1);
}

}  // namespace
