// Bodies whose state overflows inside the solver although every input was finite: each goes back
// to where it last was finite, at rest, and says so once, however many steps it keeps trying.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/core/value_range.h"
#include "platform/math/vectors.h"

TEST_F(PhysicsFixture, ABodyWhoseStateOverflowsIsPutBackAtRestWithOneErrorLine) {
  ground();
  // The heaviest mass a body takes (a mass such as 3e38 is refused by the setter), driven into the
  // ground so hard that its contact impulses overflow at once.
  engine::Rigidbody& heavy = cube({0.0f, 0.5f, 0.0f}, engine::ranges::kMass.max);
  heavy.setVelocity({0.0f, -3e38f, 0.0f});
  engine::Rigidbody& fast = cube({3.0f, 0.5f, 0.0f});  // its position overflows in ~56 steps
  fast.setUseGravity(false);
  fast.setVelocity({-3e38f, 0.0f, 0.0f});
  heavy.gameObject().setName("Heavy");
  fast.gameObject().setName("Fast");
  engine::LogCapture log;
  float lastX = 3.0f;
  for (int i = 0; i < 100; ++i) {
    step();
    for (engine::Rigidbody* body : {&heavy, &fast}) {
      ASSERT_TRUE(engine::isFinite(body->transform().position())) << body->gameObject().name() << " at step " << i;
      ASSERT_TRUE(engine::isFinite(body->transform().rotation()));
      ASSERT_TRUE(engine::isFinite(body->velocity()));
      ASSERT_TRUE(engine::isFinite(body->angularVelocity()));
    }
    EXPECT_LE(fast.transform().position().x, lastX);  // never jumps back past where it was
    lastX = fast.transform().position().x;
  }
  EXPECT_LT(fast.transform().position().x, -3e38f);  // where it last was finite
  EXPECT_EQ(fast.velocity(), engine::Vec3(0.0f));
  EXPECT_NEAR(heavy.transform().position().y, 0.5f, 0.01f);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "'Fast' became non-finite"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "'Heavy' became non-finite"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 2);
}
