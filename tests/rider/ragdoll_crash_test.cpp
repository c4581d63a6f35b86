// The shipped bike with its shipped rider ridden into a 2 m "Ground" crate where the test ground's
// red crate stands, on the same line as the scripted crash run: the rider's own wiring turns it into
// a ragdoll whose bodies all leave with the bike's stored velocity plus 2 m/s upwards, sound their
// impacts, and come to rest on the ground within a few seconds with every joint within its limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "events/game_event_listener.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "rider/cyclist.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec3;

namespace {

// The test ground's start line and red crate (centre, edge).
const Vec3 kStart{-2.5f, 0.39f, -4.0f};
const Vec3 kCrateCentre{0.0f, 1.0f, 9.0f};
constexpr float kCrateSize = 2.0f;

// Takes the ragdoll's velocities in the crash, after the rider's own response (listeners registered
// earlier run later, and this one is registered before the bike exists).
class CrashRecorder final : public Vorlo::GameEvents::GameEventListener {
 public:
  const std::vector<engine::Rigidbody*>* bodies = nullptr;
  BicycleController* bike = nullptr;
  Vec3 stored{0.0f};
  std::vector<Vec3> velocities;
  void OnEventRaised() override {
    if (!velocities.empty()) return;
    stored = bike->storedVelocity;
    for (engine::Rigidbody* body : *bodies) velocities.push_back(body->velocity());
  }
};

class RagdollCrash : public bike_prefab::SceneTest<> {
 protected:
  CrashRecorder* recorder = nullptr;
  BicycleController* bike = nullptr;
  Cyclist* cyclist = nullptr;
  std::vector<engine::Rigidbody*> bodies;
  std::vector<engine::Joint*> joints;

  void SetUp() override {
    content.library().attach(scene);
    engine::GameObject& ground = scene.createObject("Ground");
    ground.setTag("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
    engine::GameObject& crate = scene.createObject("Red Crate");
    crate.setTag("Ground");
    crate.transform().setPosition(kCrateCentre);
    crate.addComponent<engine::BoxCollider>().setSize(Vec3(kCrateSize));
    {
      engine::Scene::ConstructionBatch batch(scene);
      recorder = &scene.createObject("Recorder").addComponent<CrashRecorder>();
      recorder->Event = &content.crashEvent();
      recorder->bodies = &bodies;
    }
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    engine::GameObject& bikeObject = prefab->instantiate(scene, kStart, engine::identityRotation());
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
    bike = bikeObject.getComponent<BicycleController>();
    cyclist = bikeObject.getComponentInChildren<Cyclist>();
    ASSERT_NE(cyclist, nullptr);
    recorder->bike = bike;
    cyclist->gameObject().getComponentsInChildren(bodies);
    cyclist->gameObject().getComponentsInChildren(joints);
    bike->AllowInputActions(true);
    bike->ForceBrake(false);
  }

  // Whole frames of the fixed step's length, as the headless game runs them.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / engine::kFixedStepSeconds + 0.5f); ++i)
      loop.runFrame(engine::kFixedStepSeconds);
  }
  static std::string describe(const engine::Joint& joint) {
    std::string angles = joint.gameObject().name() + ": ";
    if (auto* cone = dynamic_cast<const engine::ConeTwistJoint*>(&joint)) {
      const Vec3 a = cone->swingSwingTwist();
      angles += "swing " + std::to_string(a.x) + " / " + std::to_string(a.y) + ", twist " + std::to_string(a.z);
    } else if (auto* hinge = dynamic_cast<const engine::HingeJoint*>(&joint)) {
      angles += "turn " + std::to_string(hinge->angle()) + ", off the axis " + std::to_string(hinge->offAxisDegrees());
    }
    return angles;
  }
  void trace(const char* what) {
    if (!std::getenv("BK_RAGDOLL_TRACE")) return;
    std::printf("%s t %.2f", what, scene.clock().time());
    for (engine::Rigidbody* b : bodies) {
      const Vec3 p = b->transform().position();
      std::printf(" | %s %.2f %.2f %.2f v %.2f", b->gameObject().name().c_str(), p.x, p.y, p.z,
                  glm::length(b->velocity()));
    }
    std::printf("\n");
  }
};

}  // namespace

TEST_F(RagdollCrash, TheRiderFliesOffWithTheBikesVelocityAndComesToRestWithinItsJointLimits) {
  ASSERT_EQ(bodies.size(), 11u) << "hips, chest, head, upper and lower arms and legs";
  ASSERT_EQ(joints.size(), 10u);
  seconds(0.1f);
  EXPECT_FALSE(cyclist->RagDollOn) << "the rider's enable-time response puts it in riding mode";
  for (engine::Rigidbody* body : bodies) EXPECT_TRUE(body->isKinematic()) << body->gameObject().name();

  // The crash run's line: pedal from the start, steer right until heading for the crate, then on.
  seconds(0.2f);
  input.setControl("<Keyboard>/shift", 1.0f);
  seconds(0.3f);
  input.setControl("<Keyboard>/d", 1.0f);
  seconds(1.75f);
  input.setControl("<Keyboard>/d", 0.0f);
  for (int i = 0; i < 300 && recorder->velocities.empty(); ++i) seconds(engine::kFixedStepSeconds);
  ASSERT_FALSE(recorder->velocities.empty()) << "the bike never crashed";
  EXPECT_TRUE(cyclist->RagDollOn);
  EXPECT_GT(glm::length(recorder->stored), 3.0f) << "a crash at riding speed";
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_LT(glm::length(recorder->velocities[i] - (recorder->stored + Vec3(0.0f, 2.0f, 0.0f))), 1e-4f)
        << bodies[i]->gameObject().name();
  }
  EXPECT_EQ(cyclist->transform().parent(), nullptr) << "detached from the bike";

  // The tumble: limbs stay joined; a hard landing may push one past its limit for a step or two,
  // never by more than 25 degrees.
  int stepsFarPastALimit = 0;
  for (int i = 0; i < 250; ++i) {
    seconds(engine::kFixedStepSeconds);
    for (engine::Joint* joint : joints) stepsFarPastALimit += joint->withinLimits(25.0f) ? 0 : 1;
    if (i % 25 == 0) trace("tumble");
  }
  EXPECT_EQ(stepsFarPastALimit, 0);
  EXPECT_GE(cyclist->cyclistImpactSfxIdx, 1) << "the impacts sounded";

  // Five seconds after the crash the body lies still on the ground, every joint within its limits.
  for (engine::Rigidbody* body : bodies) {
    EXPECT_LT(glm::length(body->velocity()), 0.2f) << body->gameObject().name() << " still moving";
    EXPECT_GT(body->transform().position().y, 0.0f) << body->gameObject().name() << " under the ground";
    EXPECT_LT(body->transform().position().y, 1.0f) << body->gameObject().name() << " not on the ground";
  }
  // Bullet's limits are soft: under the body's own weight a limb may rest a few degrees past one.
  for (engine::Joint* joint : joints) EXPECT_TRUE(joint->withinLimits(5.0f)) << describe(*joint);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}
