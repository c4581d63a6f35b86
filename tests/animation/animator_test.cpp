// The animator: clip sampling, the state machine and its clip list, and the order of the
// animation phase (bones back to rest, clips, then constraints).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/multi_aim_constraint.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::Vec3;

constexpr float kFrame = 0.02f;

// A clip that turns `path` from yaw `from` to yaw `to` over `length` seconds.
std::unique_ptr<AnimationClip> yawClip(const std::string& name, const std::string& path, float from, float to,
                                       float length = 1.0f, bool loop = true) {
  auto clip = std::make_unique<AnimationClip>();
  clip->setName(name);
  clip->length = length;
  clip->loop = loop;
  clip->curves.push_back({path, {{0.0f, {0.0f, from, 0.0f}}, {length, {0.0f, to, 0.0f}}}, {}});
  return clip;
}

float yawOf(const engine::Transform& t) { return engine::reduceAngle(t.localEulerAngles().y); }

TEST(AnimationClip, SlerpsRotationsLerpsPositionsWrapsWhenLoopingAndHoldsWhenNot) {
  auto clip = yawClip("Turn", "Bone", 0.0f, 90.0f, 2.0f);
  clip->curves[0].positions = {{0.0f, {0.0f, 0.0f, 0.0f}}, {2.0f, {0.0f, 2.0f, 0.0f}}};
  const engine::BonePose half = clip->sample(0, 1.0f);
  EXPECT_NEAR(engine::reduceAngle(engine::toEuler(half.rotation).y), 45.0f, 1e-3f);
  EXPECT_NEAR(half.position.y, 1.0f, 1e-5f);
  EXPECT_NEAR(clip->clipTime(2.5), 0.5f, 1e-6f);
  EXPECT_NEAR(clip->clipTime(-0.5), 1.5f, 1e-6f);
  clip->loop = false;
  EXPECT_EQ(clip->clipTime(2.5), 2.0f);
  EXPECT_EQ(clip->clipTime(-1.0), 0.0f);
}

// A kept cursor only shortens the search: forwards a little or a lot, across a wrap, backwards,
// onto a key time and onto keys with equal times, every sample is the one found from scratch.
TEST(AnimationClip, ACursorFindsTheSameKeysAsASearch) {
  auto clip = yawClip("Turn", "Bone", 0.0f, 90.0f, 2.0f);
  clip->curves[0].rotations = {{0.0f, {0, 0, 0}},  {0.4f, {0, 30, 0}}, {0.8f, {10, 60, 0}}, {0.8f, {0, 90, 5}},
                               {1.2f, {0, 80, 0}}, {1.6f, {0, 20, 0}}, {2.0f, {0, 0, 0}}};
  clip->curves[0].positions = {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}, {2.0f, {0, 0, 2}}};
  clip->prepare();
  const float times[] = {0.0f, 0.01f, 0.3f, 0.41f, 0.8f, 0.81f, 1.5f, 1.99f, 2.0f, 0.05f, 1.7f, 0.5f, 0.79f, 1.21f};
  engine::KeyCursor cursor;
  for (float t : times) {
    engine::KeyCursor nowhere{100, 100};  // points at no key: the plain search
    const engine::BonePose kept = clip->sample(0, t, cursor), fresh = clip->sample(0, t, nowhere);
    EXPECT_EQ(kept.rotation, fresh.rotation) << t;
    EXPECT_EQ(kept.position, fresh.position) << t;
  }
}

// A kept loop start only spares fmod: a play time growing by frames through thousands of loops
// (lengths that are not exact binary fractions), jumping ahead, restarting at 0 and going negative
// gives, bit for bit, the wrapped time computed from scratch.
TEST(AnimationClip, AKeptLoopStartWrapsExactlyAsFmod) {
  for (float length : {0.7f, 1.0f / 3.0f, 2.0f}) {
    auto clip = yawClip("Turn", "Bone", 0.0f, 90.0f, length);
    double cycleStart = 0.0, seconds = 0.0;
    for (int frame = 0; frame < 200000; ++frame) {
      seconds += frame == 150000 ? 37.3 : 1.0 / 60.0;
      if (frame == 170000) seconds = 0.0;
      if (frame == 180000) seconds = -0.25;
      ASSERT_EQ(clip->clipTime(seconds, cycleStart), clip->clipTime(seconds)) << length << " at " << seconds;
    }
  }
}

TEST(AnimationClip, ProblemsNameTheFault) {
  auto clip = yawClip("Turn", "Bone", 0.0f, 90.0f);
  EXPECT_EQ(clip->problem(), "");
  clip->curves[0].rotations.push_back({3.0f, {}});
  EXPECT_NE(clip->problem().find("outside the clip"), std::string::npos);
  clip->length = 0.0f;
  EXPECT_NE(clip->problem().find("positive length"), std::string::npos);
}

// A rider-like animator: "Stand" to "Go" when Speed > 1, back when Speed < 0.5, a "Back" state
// played backwards, blends of 0.1 s.
class AnimatorFixture : public ::testing::Test {
 protected:
  std::unique_ptr<AnimationClip> stand = yawClip("Stand", "Bone", 0.0f, 0.0f);
  std::unique_ptr<AnimationClip> go = yawClip("Go", "Bone", 40.0f, 40.0f);
  std::unique_ptr<AnimationClip> once = yawClip("Once", "Bone", 0.0f, 60.0f, 0.2f, false);
  AnimatorController controller;
  engine::LogCapture log;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::GameObject* root = nullptr;
  engine::Transform* bone = nullptr;
  engine::Animator* animator = nullptr;

  void SetUp() override {
    controller.parameters = {{"Speed", 0.0f}};
    controller.states = {{"Stand", stand.get(), 1.0f}, {"Go", go.get(), 1.0f}, {"Back", once.get(), -1.0f}};
    controller.transitions = {{"Stand", "Go", {{"Speed", "Greater", 1.0f}}, false, 1.0f, 0.1f},
                              {"*", "Stand", {{"Speed", "Less", 0.5f}}, false, 1.0f, 0.1f}};
  }
  void build() {
    engine::Scene::ConstructionBatch batch(scene);
    root = &scene.createObject("Rider");
    bone = &scene.createObject("Bone", &root->transform()).transform();
    animator = &root->addComponent<engine::Animator>();
    animator->controller = &controller;
  }
  std::string firstClip() const {
    const auto clips = animator->currentClips();
    return clips.empty() ? std::string("<empty>") : clips.front().name();
  }
};

TEST_F(AnimatorFixture, BlendKeepsTheStateBeingLeftFirstUntilItEndsAndTheListNeverEmpties) {
  build();
  loop.runFrame(kFrame);
  EXPECT_EQ(firstClip(), "Stand");
  ASSERT_TRUE(animator->SetFloat("Speed", 2.0f));
  int blendFrames = 0;
  for (int i = 0; i < 20 && firstClip() != "Go"; ++i) {
    loop.runFrame(kFrame);
    ASSERT_FALSE(animator->currentClips().empty());
    if (animator->inTransition()) {
      ++blendFrames;
      ASSERT_EQ(animator->currentClips().size(), 2u);
      EXPECT_EQ(firstClip(), "Stand");
      EXPECT_EQ(animator->currentClips()[1].name(), "Go");
      EXPECT_NEAR(animator->currentClips()[0].weight + animator->currentClips()[1].weight, 1.0f, 1e-6f);
      EXPECT_GE(yawOf(*bone), 0.0f);
      EXPECT_LE(yawOf(*bone), 40.0f + 1e-3f);
    }
  }
  // 0.1 s of 0.02 s frames, counted from the frame the transition fired (weight 0 then).
  EXPECT_GE(blendFrames, 5);
  EXPECT_LE(blendFrames, 6);
  EXPECT_EQ(animator->currentClips().size(), 1u);
  EXPECT_NEAR(yawOf(*bone), 40.0f, 1e-3f);
}

TEST_F(AnimatorFixture, ExitTimeWaitsForTheClipAndABackwardStateStartsAtTheEnd) {
  controller.transitions = {{"Stand", "Back", {}, true, 1.0f, 0.0f}};
  build();
  loop.runFrame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Stand");
  for (int i = 0; i < 48; ++i) loop.runFrame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Stand");  // 0.98 s played of a 1 s clip
  loop.runFrame(kFrame);
  loop.runFrame(kFrame);
  EXPECT_EQ(animator->currentStateName(), "Back");
  EXPECT_NEAR(yawOf(*bone), 60.0f, 1e-3f);  // its clip's last key
}

TEST_F(AnimatorFixture, UnknownParameterIsRefusedWithOneWarning) {
  build();
  EXPECT_FALSE(animator->SetFloat("Sped", 1.0f));
  EXPECT_FALSE(animator->SetFloat("Sped", 2.0f));
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(animator->GetFloat("Sped"), 0.0f);
}

TEST_F(AnimatorFixture, BrokenControllerIsLoggedOnceAndLeavesTheListEmpty) {
  controller.transitions.push_back({"Stand", "Nowhere", {}, false, 1.0f, 0.1f});
  build();
  loop.runFrame(kFrame);
  loop.runFrame(kFrame);
  EXPECT_TRUE(animator->currentClips().empty());
  EXPECT_EQ(animator->currentStateName(), "");
  EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST_F(AnimatorFixture, ConstraintsRunAfterTheClipsOnARestPoseEveryFrame) {
  build();
  // A half-weight aim at a point to the right: yaw 45 every frame, not creeping towards 90.
  engine::Transform& look = scene.createObject("Look").transform();
  look.setPosition({10.0f, 0.0f, 0.0f});
  engine::MultiAimConstraint* aim = nullptr;
  {
    engine::Scene::ConstructionBatch batch(scene);
    aim = &scene.createObject("Aim", &root->transform()).addComponent<engine::MultiAimConstraint>();
    aim->constrainedObject = bone;
    aim->sources.push_back({&look, 1.0f});
    aim->setWeight(0.5f);
  }
  ASSERT_TRUE(animator->SetFloat("Speed", 2.0f));
  for (int i = 0; i < 30; ++i) loop.runFrame(kFrame);
  // The clip says 40; half of the remaining 50 degrees to the point is 65.
  EXPECT_NEAR(yawOf(*bone), 65.0f, 1e-2f);
  animator->setEnabled(false);
  bone->setLocalRotation(engine::identityRotation());
  loop.runFrame(kFrame);
  EXPECT_NEAR(yawOf(*bone), 0.0f, 1e-4f);  // a disabled animator runs neither clips nor constraints
}

}  // namespace

namespace {

TEST(AnimationSystem, OfFindsOrThrowsEnsureMakesOnceAndAnAnimatorEnsuresIt) {
  engine::Scene scene;
  EXPECT_THROW(engine::AnimationSystem::of(scene), engine::EngineError);
  scene.createObject("Rider").addComponent<engine::Animator>();
  engine::AnimationSystem& made = engine::AnimationSystem::of(scene);
  EXPECT_EQ(&engine::AnimationSystem::ensure(scene), &made);
}

}  // namespace
