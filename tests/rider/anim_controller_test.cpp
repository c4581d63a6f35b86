// CyclistAnimController: the speed it publishes, and the left-leg blends its clip table starts.
#include "tests/rider/rider_rig.h"

namespace {

using rider_rig::RiderRig;

constexpr float kStep = 0.02f;  // the fixed step each blend frame adds

class AnimController : public RiderRig {};

TEST_F(AnimController, FirstRunZeroesTheProceduralWeightsAndKeepsTheIdleStance) {
  build();
  pedalIK->setWeight(0.6f);
  idleIK->setWeight(0.7f);
  frame();
  EXPECT_EQ(pedalIK->weight(), 0.0f);
  EXPECT_EQ(idleIK->weight(), 0.7f);
}

TEST_F(AnimController, PublishesTheSignedForwardSpeedInTheBikesAxes) {
  build();
  bikeObject->transform().setRotation(engine::fromEuler(0.0f, 90.0f, 0.0f));  // facing world +x
  body->setVelocity({-3.0f, 0.0f, 0.0f});
  frame();
  EXPECT_NEAR(rider->speed, -3.0f, 1e-4f);
  EXPECT_NEAR(animator->GetFloat("Speed"), -3.0f, 1e-4f);
}

struct TableCase {
  int from, to;
  // Weights after the first blend frame; -1 where the routine leaves the weight alone.
  float pedal, idle;
};

class ClipTable : public RiderRig, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ClipTable, ChangeStartsItsBlend) {
  const TableCase k = GetParam();
  firstState = k.from;
  build();
  frame();
  pedalIK->setWeight(0.5f);
  idleIK->setWeight(0.5f);
  play(k.to);
  frame();  // the animator switches
  frame();  // the controller sees the change
  EXPECT_NEAR(pedalIK->weight(), k.pedal < 0.0f ? 0.5f : k.pedal, 1e-5f);
  EXPECT_NEAR(idleIK->weight(), k.idle < 0.0f ? 0.5f : k.idle, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rows, ClipTable,
                         ::testing::Values(TableCase{0, 1, kStep, 1.0f - kStep},  // Idle -> IdleToStart: Lfik 0
                                           TableCase{1, 0, 1.0f - kStep, kStep},  // IdleToStart -> Idle: Lfik 1
                                           TableCase{2, 0, -1.0f, kStep},         // Reverse -> Idle: LfIdleik 0
                                           TableCase{0, 2, -1.0f, 1.0f - kStep},  // Idle -> Reverse: LfIdleik 1
                                           TableCase{1, 2, -1.0f, -1.0f},         // outside the table: nothing
                                           TableCase{3, 1, -1.0f, -1.0f}));

TEST_F(AnimController, FirstFrameHasAnEmptyLastClipAndStartsNothing) {
  firstState = 1;  // already "IdleToStart"
  build();
  frame();
  EXPECT_EQ(rider->ClipInfoCurrent(), "IdleToStart");
  EXPECT_EQ(rider->ClipInfoLast(), "IdleToStart");
  EXPECT_EQ(scene.scheduler().routineCount(), 0);
}

TEST_F(AnimController, AnEmptyClipListReadsAsNoClipAndStartsNothing) {
  withController = false;
  build();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(rider->ClipInfoCurrent(), "");
  EXPECT_EQ(scene.scheduler().routineCount(), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1);  // the animator that cannot play says so once
}

TEST_F(AnimController, OffsetOneRestsAFractionOfAStepAboveZero) {
  build();
  frame();
  play(1);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(pedalIK->weight(), 1.0f);
  EXPECT_EQ(idleIK->weight(), 0.0f);
  play(0);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(scene.scheduler().routineCount(), 0);
  EXPECT_GT(pedalIK->weight(), 0.0f);
  EXPECT_LT(pedalIK->weight(), kStep);
  EXPECT_GT(idleIK->weight(), 1.0f - kStep);
  EXPECT_LT(idleIK->weight(), 1.0f);
}

TEST_F(AnimController, QuickBackAndForthRunsBothBlendsUntilEachEnds) {
  build();
  frame();
  play(1);
  frame();
  frame();  // Lfik 0 started: t = 1 step
  play(0);
  frame();
  frame();  // Lfik 1 started: its t = 1 step, the first one's 3 steps
  EXPECT_EQ(scene.scheduler().routineCount(), 2);
  // Both write every frame; the later one writes last.
  for (int k = 2; k <= 10; ++k) {
    frame();
    EXPECT_NEAR(pedalIK->weight(), 1.0f - kStep * static_cast<float>(k), 1e-4f);
    EXPECT_NEAR(idleIK->weight(), kStep * static_cast<float>(k), 1e-4f);
  }
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(scene.scheduler().routineCount(), 0);
  EXPECT_LT(pedalIK->weight(), kStep);
}

TEST_F(AnimController, SwitchedOffItStartsNoBlend) {
  build();
  frame();
  rider->setEnabled(false);
  play(1);
  frame();
  frame();
  EXPECT_EQ(scene.scheduler().routineCount(), 0);
  EXPECT_EQ(pedalIK->weight(), 0.0f);
}

}  // namespace
