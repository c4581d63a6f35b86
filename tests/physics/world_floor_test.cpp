// What falls out of the world is removed once it is below the floor, with one line; what rests on
// the ground, and objects the game keeps, stay.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/physics/world_floor.h"

TEST_F(PhysicsFixture, WhatFallsBelowTheWorldFloorIsRemovedWithOneLine) {
  engine::WorldFloor& floor = engine::WorldFloor::ensure(scene);
  EXPECT_EQ(&engine::WorldFloor::ensure(scene), &floor);
  floor.setHeight(-20.0f);
  floor.keepTag("Player");
  ground();  // 100 m wide, top at y = 0
  engine::Rigidbody& resting = cube({0.0f, 0.5f, 0.0f});
  engine::Rigidbody& off = cube({80.0f, 0.5f, 0.0f});    // beyond the ground's edge
  engine::Rigidbody& bike = cube({-80.0f, 0.5f, 0.0f});  // beyond it too, but kept
  bike.gameObject().setTag("Player");
  off.gameObject().setName("Crate");
  engine::Rigidbody& rider = cube({-80.0f, 1.5f, 0.0f});  // on the kept bike: kept with it
  rider.transform().setParent(&bike.transform());
  engine::GameObject& parent = scene.createObject("Cart");
  parent.transform().setPosition({0.0f, 0.0f, 80.0f});
  engine::Rigidbody& wheel = cube({0.0f, 0.5f, 80.0f});  // a body on a child object
  wheel.transform().setParent(&parent.transform());
  wheel.gameObject().setName("Wheel");

  // As the frame loop runs it: the physics step, then the floor.
  auto tick = [&](int count = 1) {
    for (int i = 0; i < count; ++i) {
      step();
      floor.physicsStep(engine::kFixedStepSeconds);
    }
  };
  engine::LogCapture log;
  int removedAtStep = -1;
  for (int i = 0; i < 200 && removedAtStep < 0; ++i) {
    tick();
    if (!off.isAlive()) removedAtStep = i;
    else EXPECT_GE(off.transform().position().y, -20.0f - 1.0f);  // removed in the step it passed the floor
  }
  ASSERT_GE(removedAtStep, 0) << "the crate was never removed";
  tick(50);
  scene.flushDestroyed();
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "'Crate' fell below the world floor (y = -20 m); removed it"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "'Wheel' fell below the world floor"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(resting.isAlive());
  EXPECT_NEAR(resting.transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(bike.isAlive());
  EXPECT_TRUE(rider.isAlive());
  EXPECT_LT(bike.transform().position().y, -20.0f);
  EXPECT_THROW(floor.setHeight(std::numeric_limits<float>::quiet_NaN()), engine::EngineError);
}

// The floor keeps the scene's bodies between steps: bodies made, shown or destroyed after its first
// step are seen as a search of the scene would see them.
TEST_F(PhysicsFixture, TheWorldFloorSeesBodiesMadeAfterItsFirstStep) {
  engine::WorldFloor& floor = engine::WorldFloor::ensure(scene);
  floor.setHeight(-20.0f);
  floor.physicsStep(engine::kFixedStepSeconds);  // nothing yet
  engine::LogCapture log;
  engine::Rigidbody& first = cube({0.0f, -30.0f, 0.0f});
  first.gameObject().setName("First");
  engine::GameObject& holder = scene.createObject("Holder");
  holder.setActive(false);
  engine::Rigidbody& hidden = cube({5.0f, -30.0f, 0.0f});
  hidden.transform().setParent(&holder.transform());
  hidden.gameObject().setName("Hidden");
  engine::Rigidbody& gone = cube({10.0f, -30.0f, 0.0f});
  scene.destroy(gone.gameObject());
  floor.physicsStep(engine::kFixedStepSeconds);
  EXPECT_FALSE(first.isAlive());
  EXPECT_TRUE(hidden.isAlive()) << "an inactive object is not searched";
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
  holder.setActive(true);  // no component made: the floor's list stands, the object is seen now
  floor.physicsStep(engine::kFixedStepSeconds);
  EXPECT_FALSE(hidden.isAlive());
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "'Hidden' fell below the world floor"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
}
