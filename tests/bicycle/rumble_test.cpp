// The shipped bike's rumble through a stand-in for a rumble-capable gamepad: a strong short one
// once per crash, a light one on a hard landing and none on a gentle one, nothing while the
// player's "Rumble" is off, and nothing (and no error) without a capable device.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "events/game_event.h"
#include "input/control_preferences.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/input/rumble_motor.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/preference_store.h"
#include "tests/bicycle/bike_prefab.h"

using engine::Vec3;

namespace {

struct Rumble {
  float low, high, seconds;
};

class RecordingMotor final : public engine::RumbleMotor {
 public:
  explicit RecordingMotor(std::vector<Rumble>& calls) : calls_(&calls) {}
  bool rumble(float low, float high, float seconds) override {
    calls_->push_back({low, high, seconds});
    return true;
  }

 private:
  std::vector<Rumble>* calls_;
};

class RumbleTest : public bike_prefab::SceneTest<> {
 protected:
  engine::PreferenceStore& store = *scene.services().add(std::make_unique<engine::PreferenceStore>(""));
  std::vector<Rumble> calls;

  void SetUp() override {
    content.library().attach(scene);
    engine::GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().setSize({100.0f, 1.0f, 100.0f});
  }
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  void connectRumblePad() { input.connectGamepad(1, "Pad").setRumbleMotor(std::make_unique<RecordingMotor>(calls)); }
  // The bike with its wheels `drop` metres above the ground.
  void spawnBike(float drop) {
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + drop, 0.0f), engine::identityRotation());
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / engine::kFixedStepSeconds + 0.5f); ++i)
      loop.runFrame(engine::kFixedStepSeconds);
  }
};

TEST_F(RumbleTest, ACrashRumblesStronglyOncePerBike) {
  connectRumblePad();
  input.connectGamepad(2, "Pad without motors");
  spawnBike(0.05f);
  seconds(1.0f);
  EXPECT_TRUE(calls.empty()) << "settling on the ground is no hard landing";
  content.crashEvent().Raise();
  content.crashEvent().Raise();  // every new contact of the crash raises it again
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].low, 1.0f);
  EXPECT_EQ(calls[0].high, 1.0f);
  EXPECT_NEAR(calls[0].seconds, 0.35f, 1e-6f);
}

TEST_F(RumbleTest, AHardLandingRumblesLightly) {
  connectRumblePad();
  spawnBike(1.5f);  // about 5 m/s at touchdown
  seconds(2.0f);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_LT(calls[0].low, 0.5f);
  EXPECT_LT(calls[0].high, calls[0].low);
  EXPECT_LT(calls[0].seconds, 0.2f);
}

TEST_F(RumbleTest, NothingWhileRumbleIsOffOrWithoutACapableDevice) {
  input.connectGamepad(2, "Pad without motors");
  spawnBike(1.5f);
  seconds(2.0f);
  content.crashEvent().Raise();  // no motor anywhere: nothing to do, nothing to complain about

  store.setInt(control_prefs::kRumble, 0);
  connectRumblePad();
  spawnBike(1.5f);
  seconds(2.0f);
  content.crashEvent().Raise();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
