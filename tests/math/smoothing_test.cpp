/*
 * Checks the smoothing step that moves a value towards a goal while carrying its rate of change
 * from call to call. The caller owns the rate and passes the same variable each time, so the tests
 * check it along with the returned value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/smoothing.h"

using engine::smooth;
using engine::smoothAngle;

TEST(Smooth, KnownValues) {
  struct Case {
    float current, goal, rate, time, dt, result, rateAfter;
  };
  // Worked by hand from the step's formula.
  const Case cases[] = {
      {0, 10, 0, 0.3f, 0.02f, 0.0795709f, 7.780729f},
      {0, 10, 0, 0.3f, 1 / 60.0f, 0.0559201f, 6.629387f},
      {0, 10, 5, 1.0f, 0.02f, 0.1036051f, 5.380564f},
      {10, 0, 0, 0.3f, 0.02f, 9.920429f, -7.780729f},
  };
  for (const Case& c : cases) {
    float rate = c.rate;
    EXPECT_NEAR(smooth(c.current, c.goal, rate, c.time, c.dt), c.result, 1e-5f);
    EXPECT_NEAR(rate, c.rateAfter, 1e-4f);
  }
}

// A rate of 1000 would cover 20 units in 0.02 s, past the goal 10 away. The rate must drop to 0 as
// well, or the next step would carry on past the goal.
TEST(Smooth, OvershootLandsOnTheGoalAndStops) {
  float rate = 1000;
  EXPECT_EQ(smooth(0, 10, rate, 0.3f, 0.02f), 10.0f);
  EXPECT_EQ(rate, 0.0f);
  rate = -1000;
  EXPECT_EQ(smooth(10, 0, rate, 0.3f, 0.02f), 0.0f);
  EXPECT_EQ(rate, 0.0f);
}

TEST(Smooth, ZeroTimeReachesTheGoalWithinAFrame) {
  float rate = 0;
  const float result = smooth(0, 10, rate, 0.0f, 0.02f);
  EXPECT_NEAR(result, 10.0f, 10.0f * 5e-5f);
  EXPECT_LE(result, 10.0f);
}

TEST(Smooth, EqualGoalStaysPut) {
  float rate = 0;
  EXPECT_EQ(smooth(3, 3, rate, 0.3f, 0.02f), 3.0f);
  EXPECT_EQ(rate, 0.0f);
}

TEST(SmoothAngle, TurnsTheShortWayThroughZero) {
  float rate = 0;
  float heading = 350;
  for (int i = 0; i < 5; ++i) heading = smoothAngle(heading, 10, rate, 0.3f, 0.02f);
  // Moving up from 350 towards 370, never down through 180.
  EXPECT_GT(heading, 350.0f);
  EXPECT_GT(rate, 0.0f);
  for (int i = 0; i < 300; ++i) heading = smoothAngle(heading, 10, rate, 0.3f, 0.02f);
  // The heading is not wrapped on the way, so it settles near 370, and fmod brings that to 10.
  EXPECT_NEAR(std::fmod(heading, 360.0f), 10.0f, 1e-2f);
}
