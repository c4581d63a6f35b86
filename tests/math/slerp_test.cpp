#include <gtest/gtest.h>

#include <random>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/slerp.h"

using engine::Quat;

namespace {

// The largest component difference to slerp computed in double precision.
float errorToExact(const Quat& actual, const Quat& from, const Quat& to, float t) {
  const glm::dquat exact =
      glm::slerp(glm::dquat(from.w, from.x, from.y, from.z), glm::dquat(to.w, to.x, to.y, to.z), double(t));
  double worst = 0.0;
  for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(double(actual[i]) - exact[i]));
  return static_cast<float>(worst);
}

Quat randomRotation(std::mt19937& rng) {
  std::normal_distribution<float> n;
  return glm::normalize(Quat(n(rng), n(rng), n(rng), n(rng)));
}

}  // namespace

// Pairs far apart (up to opposite), close together and nearly equal, at fractions across [0, 1]:
// as close to the exact arc as float arithmetic gets.
TEST(Slerp, FollowsTheExactArcToRoundingLevel) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float spreads[] = {10.0f, 0.3f, 1e-3f};
  for (float spread : spreads) {
    float worst = 0.0f;
    for (int i = 0; i < 5000; ++i) {
      const Quat from = randomRotation(rng);
      const Quat to = glm::normalize(from + randomRotation(rng) * spread * unit(rng));
      const float t = unit(rng);
      worst = std::max(worst, errorToExact(engine::slerp(from, to, t), from, to, t));
    }
    EXPECT_LT(worst, 1e-6f) << "spread " << spread;
  }
}

TEST(Slerp, EndsAtItsInputsAndTakesTheShortWay) {
  const Quat from = glm::angleAxis(0.4f, glm::normalize(engine::Vec3(1, 2, 3)));
  const Quat to = glm::angleAxis(2.9f, glm::normalize(engine::Vec3(-1, 0, 2)));
  EXPECT_LT(errorToExact(engine::slerp(from, to, 0.0f), from, from, 0.0f), 1e-6f);
  EXPECT_LT(errorToExact(engine::slerp(from, to, 1.0f), to, to, 0.0f), 1e-6f);
  // q and -q are the same turn: towards the one on the far side, the way is still the short one.
  const Quat away = glm::dot(from, to) > 0.0f ? -to : to;
  EXPECT_LT(errorToExact(engine::slerp(from, away, 0.5f), from, -away, 0.5f), 1e-6f);
  const Quat same = engine::slerp(from, from, 0.7f);
  EXPECT_LT(errorToExact(same, from, from, 0.0f), 1e-6f);
}
