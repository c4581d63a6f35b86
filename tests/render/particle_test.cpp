/*
 * Drives a particle system through whole frames of the loop and checks how bursts are emitted,
 * aged, recycled, paused and stopped. The fixture builds one smoke emitter with small, fixed
 * settings, so particle counts and ages can be worked out by hand. Tests call play, advance time
 * with runSeconds, then read the live particles.
 */
#include <gtest/gtest.h>

#include "platform/core/frame_loop.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_types.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;

struct ParticleFixture : ::testing::Test {
  // Members initialise in declaration order: the loop and the object need the scene, and addSmoke
  // uses the object.
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::GameObject& object = scene.createObject("Smoke");
  ParticleSystem& smoke = addSmoke();

  ParticleSystem& addSmoke() {
    object.transform().setPosition(Vec3(5.0f, 1.0f, -2.0f));
    engine::ParticleSettings settings;
    // Not a multiple of the burst of 4, so a third burst overflows the pool by 2 and forces
    // recycling.
    settings.maxParticles = 10;
    settings.burstCount = 4;
    settings.burstInterval = 0.1f;
    settings.lifetime = 1.0f;
    // Without jitter the particles of a burst all expire at the same age, which the death check
    // relies on.
    settings.lifetimeJitter = 0.0f;
    return object.addComponent<ParticleSystem>(settings);
  }
  void runSeconds(float seconds) {
    // The small slack absorbs float rounding in t, so 0.2 s runs 10 frames and not an eleventh.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) loop.runFrame(0.02f);
  }
};

TEST_F(ParticleFixture, APuffRisesGrowsFadesAndDies) {
  smoke.play();
  ASSERT_EQ(smoke.aliveCount(), 4);
  for (const engine::Particle& p : smoke.particles())
    EXPECT_LT(glm::distance(p.position, Vec3(5.0f, 1.0f, -2.0f)), 0.1f);
  runSeconds(0.2f);
  // Copied by value, because later frames keep changing the live particles.
  const engine::Particle young = smoke.particles()[0];
  const float youngAlpha = smoke.alphaOf(young);
  runSeconds(0.5f);
  const engine::Particle old = smoke.particles()[0];
  EXPECT_GT(old.position.y, young.position.y);
  EXPECT_GT(smoke.sizeOf(old), smoke.sizeOf(young));
  EXPECT_LT(smoke.alphaOf(old), youngAlpha);
  // 0.2 + 0.5 + 0.4 = 1.1 s in total, just past the 1 s lifetime.
  runSeconds(0.4f);
  EXPECT_EQ(smoke.aliveCount(), 0);
}

TEST_F(ParticleFixture, PlaysInQuickSuccessionEmitOneBurstAndAFullPoolRecyclesTheOldest) {
  smoke.play();
  smoke.play();
  EXPECT_EQ(smoke.aliveCount(), 4);
  // Steps of 0.12 s exceed the 0.1 s burst interval, so each play emits: 4, 8, then capped at 10.
  // No particle dies of age, as the first burst would be only 0.48 s old at the end.
  for (int i = 0; i < 4; ++i) {
    runSeconds(0.12f);
    smoke.play();
  }
  EXPECT_EQ(smoke.aliveCount(), 10);
  // The first burst, the oldest, made way for the last one.
  for (const engine::Particle& p : smoke.particles()) EXPECT_LT(p.age, 0.12f * 4.0f);
}

TEST_F(ParticleFixture, StandsStillWhileTheGameIsPausedAndStopsWhenDisabled) {
  smoke.play();
  scene.clock().setTimeScale(0.0f);
  // Twice the lifetime in frame time, yet nothing may age while the scale is zero.
  runSeconds(2.0f);
  EXPECT_EQ(smoke.aliveCount(), 4);
  scene.clock().setTimeScale(1.0f);
  smoke.setEnabled(false);
  EXPECT_EQ(smoke.aliveCount(), 0);
  smoke.play();
  EXPECT_EQ(smoke.aliveCount(), 0);
}

TEST_F(ParticleFixture, PlayIsCallableByName) {
  engine::TypeRegistry registry;
  engine::registerRenderTypes(registry);
  registry.call(smoke, "Play");
  EXPECT_EQ(smoke.aliveCount(), 4);
  registry.call(smoke, "Stop");
  EXPECT_EQ(smoke.aliveCount(), 0);
}

}  // namespace
