// The rider's body: riding and ragdoll modes, the crash's velocity, the impact sounds and the
// cleanup, with a small jointed test rider on the shipped bike (whose own rider stays in riding
// mode and out of the way: no crash event is raised here).
#include <gtest/gtest.h>

#include <algorithm>

#include "events/game_event_listener.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "tests/bicycle/bike_prefab.h"
#include "tests/rider/test_rider.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec3;

namespace {

// Where the test rider's hips sit on the bike (m, bike frame): over the saddle.
const Vec3 kHipsOnBike{0.0f, 1.05f, -0.25f};

class CyclistTest : public bike_prefab::SceneTest<> {
 protected:
  engine::GameObject* bikeObject = nullptr;
  BicycleController* bike = nullptr;
  test_rider::Rider rider;

  void SetUp() override {
    content.library().attach(scene);
    engine::GameObject& ground = scene.createObject("Ground");
    ground.setTag("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    bikeObject =
        &prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + 0.05f, 0.0f), engine::identityRotation());
    bike = bikeObject->getComponent<BicycleController>();
    ASSERT_NE(bike, nullptr);
    rider = test_rider::build(scene, bikeObject->transform(), kHipsOnBike);
  }
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(engine::kFixedStepSeconds);
  }
  Cyclist& cyclist() const { return *rider.cyclist; }
  bool posingOn() const { return rider.anim->enabled() && rider.ik->enabled() && rider.animController->enabled(); }
  bool posingOff() const { return !rider.anim->enabled() && !rider.ik->enabled() && !rider.animController->enabled(); }
  int collidersOn() const {
    return static_cast<int>(std::count_if(cyclist().colliders.begin(), cyclist().colliders.end(),
                                          [](const auto& c) { return c->enabled(); }));
  }
  bool allKinematic() const {
    return std::all_of(rider.bodies.begin(), rider.bodies.end(), [](auto* b) { return b->isKinematic(); });
  }
  int soundsPlaying() const {
    return static_cast<int>(
        std::count_if(rider.sounds.begin(), rider.sounds.end(), [](auto* s) { return s->isPlaying(); }));
  }
};

}  // namespace

TEST_F(CyclistTest, FindsItsPartsAtCreationAndStartsFlaggedAsRagdoll) {
  EXPECT_EQ(cyclist().executionOrder(), -10);
  EXPECT_EQ(cyclist().anim.get(), rider.anim);
  EXPECT_EQ(cyclist().iKHandler.get(), rider.ik);
  EXPECT_EQ(cyclist().CyclistAnimController.get(), rider.animController);
  EXPECT_EQ(cyclist().ragdollBodies.size(), 5u);
  EXPECT_EQ(cyclist().colliders.size(), 5u);
  EXPECT_EQ(cyclist().BicycleController.get(), bike);
  EXPECT_TRUE(cyclist().RagDollOn);

  // Until the first riding call, a crash call asks for the mode the flag already has: nothing moves.
  cyclist().ToggleRagdoll(true);
  EXPECT_EQ(rider.root->transform().parent(), &bikeObject->transform());
  EXPECT_TRUE(posingOn());
  EXPECT_TRUE(allKinematic());
}

TEST_F(CyclistTest, RidingKeepsTheBodyKinematicOnTheBikeAndACrashThrowsItOffOnce) {
  cyclist().ToggleRagdoll(false);
  EXPECT_FALSE(cyclist().RagDollOn);
  EXPECT_TRUE(posingOn());
  EXPECT_TRUE(allKinematic());
  EXPECT_EQ(collidersOn(), 0);
  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  input.setControl("<Gamepad>/buttonEast", 1.0f);
  frames(100);
  // Carried by the bike: the hips' body follows its bone on the moving bike.
  const Vec3 hipsWorld = bikeObject->transform().transformPoint(kHipsOnBike);
  EXPECT_LT(glm::length(rider.bodies[0]->transform().position() - hipsWorld), 1e-3f);
  ASSERT_GT(glm::length(bike->storedVelocity), 2.0f) << "the bike must be moving";

  const Vec3 stored = bike->storedVelocity;
  const Vec3 headBefore = rider.bodies[2]->transform().position();
  cyclist().ToggleRagdoll(true);
  EXPECT_EQ(rider.root->transform().parent(), nullptr);
  EXPECT_LT(glm::length(rider.bodies[2]->transform().position() - headBefore), 1e-5f) << "detached where it was";
  EXPECT_TRUE(posingOff());
  EXPECT_EQ(collidersOn(), 5);
  for (engine::Rigidbody* body : rider.bodies) {
    EXPECT_FALSE(body->isKinematic());
    EXPECT_LT(glm::length(body->velocity() - (stored + Vec3(0.0f, 2.0f, 0.0f))), 1e-5f) << body->gameObject().name();
  }

  // The second crash call changes nothing: no new velocity, no new detach.
  frames(3);
  const Vec3 afterFall = rider.bodies[0]->velocity();
  engine::GameObject& elsewhere = scene.createObject("Elsewhere");
  rider.root->transform().setParent(&elsewhere.transform());
  cyclist().ToggleRagdoll(true);
  EXPECT_EQ(rider.root->transform().parent(), &elsewhere.transform());
  EXPECT_EQ(rider.bodies[0]->velocity(), afterFall);

  // Riding again: posing back, bodies kinematic, colliders off, but not back on the bike.
  cyclist().ToggleRagdoll(false);
  EXPECT_TRUE(posingOn());
  EXPECT_TRUE(allKinematic());
  EXPECT_EQ(collidersOn(), 0);
  EXPECT_EQ(rider.root->transform().parent(), &elsewhere.transform());
}

TEST_F(CyclistTest, ACrashAtStandstillStillKicksEveryBodyUpwards) {
  cyclist().ToggleRagdoll(false);
  frames(2);
  bike->storedVelocity = Vec3(0.0f);
  cyclist().ToggleRagdoll(true);
  for (engine::Rigidbody* body : rider.bodies)
    EXPECT_EQ(body->velocity(), Vec3(0.0f, 2.0f, 0.0f)) << body->gameObject().name();
}

TEST_F(CyclistTest, ImpactSoundsPlayInOrderAtMostOnceAndNoCloserThanSpacing) {
  // Riding mode does not refuse impacts: only the spacing and the sounds left decide.
  cyclist().ToggleRagdoll(false);
  frames(25);  // 0.5 s on the game clock: past the spacing from time 0
  struct Step {
    float wait;         // game time before the call (s)
    int expectedIndex;  // index after the call
  };
  // 0.2 s after a sound is too soon and uses nothing; 0.4 s is enough.
  const Step steps[] = {{0.0f, 1}, {0.2f, 1}, {0.2f, 2}, {0.1f, 2}, {0.5f, 3}, {1.0f, 3}, {1.0f, 3}};
  int played = 0;
  for (const Step& s : steps) {
    frames(static_cast<int>(s.wait / engine::kFixedStepSeconds + 0.5f));
    const int before = cyclist().cyclistImpactSfxIdx;
    cyclist().PlayCyclistImpactSFX();
    EXPECT_EQ(cyclist().cyclistImpactSfxIdx, s.expectedIndex) << "after waiting " << s.wait;
    if (s.expectedIndex > before) {
      EXPECT_TRUE(rider.sounds[static_cast<std::size_t>(before)]->isPlaying())
          << "sound " << before << " in array order";
      ++played;
    }
  }
  EXPECT_EQ(played, 3);
  // A crash makes the next impact sound at once, but no sound is left to play again.
  cyclist().ToggleRagdoll(true);
  cyclist().PlayCyclistImpactSFX();
  EXPECT_EQ(cyclist().cyclistImpactSfxIdx, 3);
}

TEST_F(CyclistTest, ACrashMakesTheFirstImpactSoundAtOnce) {
  cyclist().ToggleRagdoll(false);
  frames(2);
  cyclist().PlayCyclistImpactSFX();  // 0.04 s into the game: too soon after time 0
  EXPECT_EQ(cyclist().cyclistImpactSfxIdx, 0);
  cyclist().ToggleRagdoll(true);
  cyclist().PlayCyclistImpactSFX();
  EXPECT_EQ(cyclist().cyclistImpactSfxIdx, 1);
  EXPECT_TRUE(rider.sounds[0]->isPlaying());
}

TEST_F(CyclistTest, CleanupRemovesOnlyADetachedRagdoll) {
  cyclist().ToggleRagdoll(false);
  cyclist().Cleanup();
  frames(1);
  EXPECT_TRUE(rider.root->isAlive()) << "a rider in riding mode is part of the bike";
  EXPECT_EQ(rider.root->transform().parent(), &bikeObject->transform());

  cyclist().ToggleRagdoll(true);
  bike->DestroyMe();
  frames(2);
  EXPECT_TRUE(rider.root->isAlive()) << "the ragdoll outlives the bike";
  engine::Ref<engine::GameObject> head = &rider.bodies[2]->gameObject();
  cyclist().Cleanup();
  EXPECT_FALSE(rider.root->isAlive());
  EXPECT_FALSE(head) << "with its descendants";
  frames(2);
}
