// Watching the attempt that just ended: the shipped bike crashes into a crate, the rider falls as
// a ragdoll, and the watch plays the attempt on a copy. It starts in the pose the rider rode in;
// the fall ends where the live ragdoll lies, limb by limb, with the bike's wheels, bars, crank and
// pedals as the live bike's. Pause holds the replay, slow motion plays a quarter of real time,
// restart goes back to the start. While watching the game clock stands still and the live bike
// is hidden; leaving puts back the clock, the bike and the camera as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cameras/bicycle_camera.h"
#include "menus/run_watch.h"
#include "platform/core/frame_loop.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"
#include "race/replay/run_recorder.h"
#include "race/replay/run_session.h"
#include "rider/cyclist.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // the unscaled frames the watch plays on

class RunWatchTest : public bike_prefab::SceneTest<> {
 protected:
  replay::RunSession* session = nullptr;
  engine::GameObject* bike = nullptr;
  Cyclist* cyclist = nullptr;
  BicycleCamera* camera = nullptr;
  RunWatch* watch = nullptr;
  engine::GameObject* controls = nullptr;

  void SetUp() override {
    content.library().attach(scene);
    auto owned = std::make_unique<replay::RunSession>(replay::RunHeader{});
    session = owned.get();
    scene.services().add(std::move(owned));
    engine::GameObject& ground = scene.createObject("Ground");
    ground.setTag("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
    engine::GameObject& crate = scene.createObject("Red Crate");
    crate.setTag("Ground");
    crate.transform().setPosition({0.0f, 1.0f, 9.0f});
    crate.addComponent<engine::BoxCollider>().setSize(Vec3(2.0f));
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    bike = &prefab->instantiate(scene, {-2.5f, 0.39f, -4.0f}, engine::identityRotation());
    cyclist = bike->getComponentInChildren<Cyclist>();
    auto& controller = *bike->getComponent<BicycleController>();
    controller.AllowInputActions(true);
    controller.ForceBrake(false);
    {
      engine::Scene::ConstructionBatch batch(scene);
      camera = &scene.createObject("Main Camera").addComponent<BicycleCamera>();
      controls = &scene.createObject("Watch Controls");
      controls->setActive(false);
      watch = &scene.createObject("Game").addComponent<RunWatch>();
      watch->Camera = camera;
      watch->controls = controls;
    }
  }

  void fixedSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s / engine::kFixedStepSeconds + 0.5f); ++i)
      loop.runFrame(engine::kFixedStepSeconds);
  }
  void realSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) loop.runFrame(kFrame);
  }
  // The crash run's line into the crate, then the fall for `afterCrash` seconds.
  void crash(float afterCrash) {
    fixedSeconds(0.3f);
    input.setControl("<Keyboard>/shift", 1.0f);
    fixedSeconds(0.3f);
    input.setControl("<Keyboard>/d", 1.0f);
    fixedSeconds(1.75f);
    input.setControl("<Keyboard>/d", 0.0f);
    for (int i = 0; i < 300 && !session->lastEnded; ++i) fixedSeconds(engine::kFixedStepSeconds);
    ASSERT_NE(session->lastEnded, nullptr) << "the bike never crashed";
    input.setControl("<Keyboard>/shift", 0.0f);
    fixedSeconds(afterCrash);
  }
  const replay::Run& run() const { return session->lastEnded->run(); }
  std::vector<engine::MeshRenderer*> liveParts() const {
    std::vector<engine::MeshRenderer*> parts;
    bike->getComponentsInChildren(parts);
    cyclist->gameObject().getComponentsInChildren(parts);
    return parts;
  }
};

}  // namespace

TEST_F(RunWatchTest, TheFallEndsWhereTheLiveRagdollLiesAndLeavingPutsTheGameBack) {
  ASSERT_NO_FATAL_FAILURE(crash(3.5f));
  ASSERT_EQ(run().header.outcome, replay::RunOutcome::Crashed);
  ASSERT_GT(run().poses.back().step, run().header.endStep + 150) << "the fall is recorded after the crash";
  ASSERT_EQ(run().rigParts.size(), 23u);
  ASSERT_EQ(run().moverParts, (std::vector<std::string>{"Left Pedal", "Right Pedal"}));
  const long long fixedSteps = scene.clock().fixedStepCount();
  const int errors = log.count(engine::LogLevel::Error);  // the camera's own: this ground has no terrain
  const engine::Vec3 cameraAt = camera->transform().position();

  const std::size_t drawnParts = liveParts().size();
  watch->Watch();
  ASSERT_TRUE(watch->watching());
  EXPECT_EQ(scene.clock().timeScale(), 0.0f);
  EXPECT_TRUE(controls->activeSelf());
  for (const engine::MeshRenderer* part : liveParts()) EXPECT_FALSE(part->enabled()) << part->gameObject().name();
  ASSERT_NE(watch->model(), nullptr);
  std::vector<engine::MeshRenderer*> copied;
  watch->model()->getComponentsInChildren(copied);
  EXPECT_EQ(copied.size(), drawnParts) << "the copy draws every part of the bike and the rider";
  for (const engine::MeshRenderer* part : copied) {
    EXPECT_TRUE(part->enabled());
    EXPECT_EQ(part->material().opacity, 1.0f) << "opaque, as they rode";
  }

  // At the start the copy rides as the rider did then, not as the ragdoll lies now.
  float mostTurned = 0.0f;
  for (std::size_t i = 0; i < run().rigParts.size(); ++i) {
    const std::string& path = run().rigParts[i];
    const engine::Transform* copy = watch->model()->transform().find(path);
    ASSERT_NE(copy, nullptr) << path;
    EXPECT_LT(glm::angle(glm::inverse(copy->localRotation()) * replay::unpackRotation(run().rig[i])), 1e-3f) << path;
    if (path.rfind("Rider/", 0) != 0) continue;
    const engine::Transform* live = cyclist->transform().find(path.substr(6));
    mostTurned = std::max(mostTurned, glm::angle(glm::inverse(copy->localRotation()) * live->localRotation()));
  }
  EXPECT_GT(mostTurned, glm::radians(20.0f)) << "a limb of the fallen rider lies otherwise than it rode";

  // To the end: the copy's limbs lie where the live ragdoll's do (its last pose is at most two
  // steps old, and the ragdoll is nearly at rest).
  realSeconds(static_cast<float>(run().poses.back().step) * engine::kFixedStepSeconds + 0.5f);
  EXPECT_DOUBLE_EQ(watch->playedSteps(), run().poses.back().step);
  std::vector<std::string> parts = run().rigParts;
  parts.insert(parts.end(), run().moverParts.begin(), run().moverParts.end());
  for (const std::string& path : parts) {
    const bool ofRider = path.rfind("Rider/", 0) == 0;
    const engine::Transform* copy = watch->model()->transform().find(path);
    const engine::Transform* live = ofRider ? cyclist->transform().find(path.substr(6)) : bike->transform().find(path);
    ASSERT_TRUE(copy && live) << path;
    EXPECT_LT(glm::distance(copy->position(), live->position()), 0.03f) << path;
    // A wheel still rolling turns a few degrees in the steps since the last pose.
    EXPECT_LT(glm::angle(glm::inverse(copy->rotation()) * live->rotation()), glm::radians(8.0f)) << path;
  }
  EXPECT_EQ(scene.clock().fixedStepCount(), fixedSteps) << "the live game did not step while watched";

  watch->Back();
  loop.runFrame(kFrame);
  EXPECT_FALSE(watch->watching());
  EXPECT_EQ(scene.clock().timeScale(), 1.0f);
  EXPECT_FALSE(controls->activeSelf());
  for (const engine::MeshRenderer* part : liveParts()) EXPECT_TRUE(part->enabled()) << part->gameObject().name();
  EXPECT_EQ(scene.find("Watched Bike"), nullptr) << "the copy is gone";
  EXPECT_FALSE(camera->followingReplay());
  EXPECT_EQ(camera->target.get(), bike) << "the camera follows what it followed before";
  EXPECT_NEAR(glm::distance(camera->transform().position(), cameraAt), 0.0f, 0.5f);
  EXPECT_EQ(log.count(engine::LogLevel::Error), errors);
}

TEST_F(RunWatchTest, PauseHoldsSlowPlaysAQuarterAndRestartGoesBackToTheStart) {
  ASSERT_NO_FATAL_FAILURE(crash(1.0f));
  watch->Watch();
  realSeconds(1.0f);
  EXPECT_NEAR(watch->playedSteps(), 50.0, 1.0) << "one second of real time plays one second of the ride";
  watch->TogglePause();
  realSeconds(1.0f);
  EXPECT_NEAR(watch->playedSteps(), 50.0, 1.0) << "paused";
  watch->TogglePause();
  watch->ToggleSlow();
  realSeconds(2.0f);
  EXPECT_NEAR(watch->playedSteps(), 75.0, 1.0) << "two seconds at a quarter speed play half a second";
  watch->ToggleSlow();
  realSeconds(1.0f);
  EXPECT_NEAR(watch->playedSteps(), 125.0, 1.0);
  const Vec3 later = watch->model()->transform().position();
  watch->Restart();
  EXPECT_EQ(watch->playedSteps(), 0.0);
  EXPECT_EQ(watch->model()->transform().position(), run().poses.front().bikePosition);
  EXPECT_GT(glm::distance(later, run().poses.front().bikePosition), 2.0f) << "the bike had ridden on";
  watch->Back();
  watch->TogglePause();  // no longer watching: nothing happens
  EXPECT_FALSE(watch->paused());
}

// Leaving the app (the watch's controls carry a FocusPause wired to Pause) stops the replay where
// it is; leaving again (focus lost, then the app sent to the background) keeps it stopped rather
// than toggling it back on; only the player resumes it.
TEST_F(RunWatchTest, PauseStopsTheReplayAndASecondPauseKeepsItStopped) {
  watch->Pause();  // not watching: nothing happens
  EXPECT_FALSE(watch->paused());
  ASSERT_NO_FATAL_FAILURE(crash(1.0f));
  watch->Watch();
  realSeconds(1.0f);
  watch->Pause();
  const double at = watch->playedSteps();
  watch->Pause();
  realSeconds(1.0f);
  EXPECT_TRUE(watch->paused()) << "a second leave must not resume the replay";
  EXPECT_EQ(watch->playedSteps(), at);
  watch->TogglePause();
  realSeconds(1.0f);
  EXPECT_GT(watch->playedSteps(), at + 40.0) << "the player resumes it";
}
