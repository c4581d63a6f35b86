// ProceduralIKHandler: one frame against hand-computed values (noise and damping off), and the
// edge cases of its steps.
#include <cmath>

#include "tests/rider/rider_rig.h"

namespace {

using engine::Vec3;

float sinDeg(float d) { return std::sin(d * engine::kDegToRad); }

// Angle in degrees between two rotations, from the half angle their dot product gives. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps a dot
// product rounded slightly above 1 from turning acos into NaN.
float turnDegrees(const engine::Quat& a, const engine::Quat& b) {
  return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))) * engine::kRadToDeg;
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ProceduralIK : public rider_rig::RiderRig {
 protected:
  // Local rest positions of the targets; the tests add their expected offsets to these.
  const Vec3 hipPlaced{0.0f, 0.9f, -0.2f}, chestPlaced{0.0f, 1.2f, 0.1f}, headPlaced{0.0f, 1.4f, 5.0f};

  // Hides the rig's build and must run before pose() or frame(), since the base call provides the
  // objects configured here. Noise and damping are left alone; the tests that need them switch
  // them on afterwards.
  void build() {
    RiderRig::build();
    hipTarget->setLocalPosition(hipPlaced);
    hipTarget->setLocalEulerAngles({8.0f, 0.0f, 0.0f});
    chestTarget->setLocalPosition(chestPlaced);
    chestTarget->setLocalEulerAngles({5.0f, 0.0f, 0.0f});
    headTarget->setLocalPosition(headPlaced);
    handler->chestIKRange = {0.2f, 0.8f};
    handler->hipIKRange = {0.6f, 1.0f};
    handler->headIKRange = {0.3f, 0.7f};
    handler->hipVerticalOscillation = 10.0f;
    handler->hipMovementAggression = 2.0f;
    handler->hipHorizontalCounterRotation = 5.0f;
    handler->chestVerticalOscillation = 4.0f;
    handler->chestHorizontalCounterRotation = 6.0f;
    handler->chestMovementAggression = 3.0f;
    handler->centered = 0.5f;
    bike->pickUpSpeed = 0.5f;
    bike->crankSpeed = 30.0f;
    bike->oscillationAmount = 2.0f;
    bike->cycleOscillation = 3.0f;
    bike->turnLeanAmount = 15.0f;
    bike->customLeanAxis = 0.4f;
  }
  // Angles in degrees; a negative pitch is nose up.
  void pose(float pitch, float yaw, float roll) { bikeObject->transform().setEulerAngles({pitch, yaw, roll}); }
};

TEST_F(ProceduralIK, OneFrameMatchesTheHandComputedPose) {
  build();
  pose(10.0f, 30.0f, 20.0f);
  frame();
  EXPECT_FLOAT_EQ(chestIK->weight(), 0.5f);
  EXPECT_FLOAT_EQ(hipIK->weight(), 0.6f);
  EXPECT_FLOAT_EQ(headIK->weight(), 0.3f);  // speed 0, below the range

  // The 20 degree roll gives 1.2 * tan(20) = 0.437 m, and the chest and hip targets each move
  // sideways by half of that, about 0.218 m.
  const float shift = 1.2f * std::tan(20.0f * engine::kDegToRad);
  EXPECT_NEAR(handler->distanceToAlignment, shift, 1e-4f);
  // sin(150) = 0.5, so this is 0.5 * 2 * 4 = 4; scaled by 0.001 it lowers the chest by 4 mm.
  EXPECT_NEAR(handler->cVOsc, sinDeg(150.0f) * 2.0f * 4.0f, 1e-4f);
  EXPECT_NEAR(handler->cHCOsc, sinDeg(120.0f) * 2.0f * 6.0f, 1e-4f);
  expectNear(chestTarget->localPosition(),
             chestPlaced + Vec3(0.5f * shift - 0.001f * handler->cHCOsc, -0.001f * handler->cVOsc, 0.0f));
  // World rotation: pitch 10 + 5 = 15, yaw 30 - 0.9 = 29.1, roll 15 - 3 = 12. The roll starts from
  // the bike's turnLeanAmount of 15, not from its posed roll of 20.
  EXPECT_LT(
      turnDegrees(chestTarget->rotation(), engine::fromEuler(10.0f + 5.0f, 30.0f - 0.1f * 3.0f * 3.0f, 15.0f - 3.0f)),
      0.01f);

  expectNear(hipTarget->localPosition(), hipPlaced + Vec3(0.5f * shift - 0.001f * sinDeg(120.0f) * 2.0f * 5.0f,
                                                          -0.001f * sinDeg(150.0f) * 2.0f * 10.0f, 0.0f));
  EXPECT_LT(turnDegrees(hipTarget->rotation(), engine::fromEuler(10.0f + 8.0f, 30.0f, 15.0f + 0.1f * 3.0f * 2.0f)),
            0.01f);

  // The head gets no share of the roll shift: x moves by 1.5 * 0.4 = 0.6 and y by 1 - 0.75 = 0.25.
  expectNear(headTarget->localPosition(), headPlaced + Vec3(1.5f * 0.4f, 1.0f - 1.5f * 0.5f, 0.0f));
  EXPECT_NEAR(handler->hipVerticalOscillation, 10.0f, 1e-4f);  // nose down: the editor value
}

TEST_F(ProceduralIK, RollOf181ReadsAsMinus179) {
  build();
  pose(0.0f, 0.0f, 181.0f);
  frame();
  EXPECT_NEAR(handler->turnAngleZ, -179.0f, 1e-3f);
  // tan repeats every 180 degrees, so 181 and -179 give the same 0.021 here; only the turnAngleZ
  // check above proves the wrap.
  EXPECT_NEAR(handler->distanceToAlignment, 1.2f * std::tan(-179.0f * engine::kDegToRad), 1e-4f);
}

TEST_F(ProceduralIK, HipBobGrowsNoseUpToItsBoundAndStaysNoseDown) {
  build();
  // The bob gains 1 per degree of nose up: 3 degrees give 13, while 20 would give 30 and stop at
  // 15. Getting 10 right after 15 shows that each frame starts again from the editor value instead
  // of adding to the last result.
  const struct { float pitch, bob; } cases[] = {{-20.0f, 15.0f}, {20.0f, 10.0f}, {-3.0f, 13.0f}};
  for (const auto& k : cases) {
    pose(k.pitch, 0.0f, 0.0f);
    frame();
    EXPECT_NEAR(handler->xCycleAngle, k.pitch, 1e-3f);
    EXPECT_NEAR(handler->hipVerticalOscillation, k.bob, 1e-3f) << k.pitch;
  }
}

TEST_F(ProceduralIK, PickUpSpeedRaisesOrLowersTheHeadTarget) {
  build();
  // The rise is 1 - 1.5 * pickUpSpeed: 0.85 at 0.1 and -0.5 at 1. Both are measured from the
  // placed height, so the second frame must not build on the first.
  const struct { float pickUp, rise; } cases[] = {{0.1f, 0.85f}, {1.0f, -0.5f}};
  for (const auto& k : cases) {
    bike->pickUpSpeed = k.pickUp;
    bike->customLeanAxis = 0.0f;
    frame();
    EXPECT_NEAR(headTarget->localPosition().y - headPlaced.y, k.rise, 1e-5f) << k.pickUp;
  }
}

TEST_F(ProceduralIK, FirstDampingFrameSeesTheWholeHeightAsADropWithinBounds) {
  build();
  handler->bodyDampingProperties = {true, 2.0f, 120.0f, 3.0f, 120.0f, 100.0f};
  lowerFork->setLocalPosition({0.0f, 0.7f, 0.5f});
  rGear->setLocalPosition({0.0f, 0.3f, -0.5f});
  frame();
  // With no earlier height to compare, the change is 0 - 0.7 for the fork and 0 - 0.3 for the
  // gear. Both are far past the bound, so the damping values below land exactly on -0.005.
  EXPECT_NEAR(handler->yDampChestCurrent, -0.7f, 1e-5f);
  EXPECT_NEAR(handler->yDampHipCurrent, -0.3f, 1e-5f);
  EXPECT_EQ(handler->yDampChest, -0.005f);
  EXPECT_EQ(handler->yDampHip, -0.005f);
  // The chest rises by the bounded drop and curls by chestCurveIn per unit.
  EXPECT_NEAR(chestTarget->localPosition().y - chestPlaced.y, -0.005f * 2.0f - 0.001f * handler->cVOsc, 1e-5f);
  EXPECT_NEAR(chestTarget->localPosition().z - chestPlaced.z, 0.01f, 1e-5f);
}

TEST_F(ProceduralIK, NoiseFromTheSeededGeneratorRepeatsAndSwitchingItOffFreezesIt) {
  build();
  handler->noiseProperties = {true, 0.2f, 5.0f};
  scene.random().setSeed(7);
  frame();
  EXPECT_EQ(handler->returnToOrg, 1);  // the first change, to 0, comes on the first frame
  EXPECT_EQ(handler->perlinNoise, 0.0f);
  EXPECT_GE(handler->randomTime, 0.2f);
  EXPECT_LE(handler->randomTime, 1.1f);
  float lastNoise = 0.0f;
  for (int i = 0; i < 240; ++i) {
    frame();
    lastNoise = handler->animatedNoise;
    EXPECT_LE(std::abs(handler->perlinNoise), 0.1f + 1e-6f);
  }
  EXPECT_GE(handler->returnToOrg, 3);
  // The same seed draws the same hold times again.
  auto holds = [&] {
    // Both runs must start from the same counter, timers and seed, or the draws would fall on
    // different frames.
    std::vector<float> drawn;
    handler->returnToOrg = 0;
    handler->snapTime = handler->randomTime = 0.0f;
    scene.random().setSeed(7);
    for (int i = 0; i < 120; ++i) {
      frame();
      // A zero snapTime marks the frame of a change, when a new hold time has just been drawn.
      if (handler->snapTime == 0.0f) drawn.push_back(handler->randomTime);
    }
    return drawn;
  };
  const std::vector<float> first = holds();
  // No hold exceeds 1.1 s, so 120 frames of 0.02 s (2.4 s) leave room for the draw on the first
  // frame and at least one more.
  EXPECT_GE(first.size(), 2u);
  EXPECT_EQ(holds(), first);
  // Read again because holds() has moved the noise on. Switching noise off must keep this exact
  // value, not return it to zero.
  lastNoise = handler->animatedNoise;
  handler->noiseProperties.useNoise = false;
  frame();
  frame();
  EXPECT_EQ(handler->animatedNoise, lastNoise);
}

}  // namespace
