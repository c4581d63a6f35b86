// A rebinding the player made survives a restart of the game and drives the bike: the first run
// keeps it in the preference store's file; the second opens that file as the game starts, hands
// the stored controls to the input system and spawns the shipped bike, whose own
// PlayerInputActions then pedal, steer and brake on the new keys of the real keyboard.
#include <gtest/gtest.h>

#include "input/bike_bindings.h"
#include "input/control_preferences.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/preference_store.h"
#include "tests/bicycle/bike_prefab.h"
#include "tests/prefs/temp_dir.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec3;

namespace {

TEST(ControlsRestart, AStoredRebindingReachesTheBicycleControllerAfterARestart) {
  TempDir dir;
  const std::string prefsFile = dir.file("prefs.db");
  {  // The first run: the player rebinds and the game saves.
    engine::PreferenceStore store(prefsFile);
    BikeBindings bindings = BikeBindings::readFrom(store);
    bindings.rebind(BindingDevice::Keyboard, BikeControl::Accelerate, "<Keyboard>/w");
    bindings.rebind(BindingDevice::Keyboard, BikeControl::Brake, "<Keyboard>/d");  // swaps with Steer Right
    bindings.writeTo(store);
    ASSERT_TRUE(store.save());
  }

  engine::LogCapture log;
  bike_prefab::Content content;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::InputSystem& input = engine::InputSystem::ensure(scene);
  engine::PreferenceStore store(prefsFile);
  control_prefs::applyStoredControls(store, input);
  content.library().attach(scene);
  engine::GameObject& ground = scene.createObject("Ground");
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  ground.addComponent<engine::BoxCollider>().setSize({100.0f, 1.0f, 100.0f});
  engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
  ASSERT_NE(prefab, nullptr) << content.errorText();
  engine::GameObject& root =
      prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + 0.1f, 0.0f), engine::identityRotation());
  auto& bike = *root.getComponent<BicycleController>();
  auto& vehicle = *root.getComponent<BasicVehicle>();
  bike.AllowInputActions(true);
  bike.ForceBrake(false);

  engine::InputDevice& keyboard = input.keyboard();
  const auto step = [&] { loop.runFrame(engine::kFixedStepSeconds); };
  step();
  keyboard.setValue("w", 1.0f);
  step();
  EXPECT_EQ(vehicle.verticalInput, 1.0f) << "W pedals";
  keyboard.setValue("w", 0.0f);
  keyboard.setValue("leftShift", 1.0f);
  step();
  EXPECT_EQ(vehicle.verticalInput, 0.0f) << "Shift no longer pedals";
  keyboard.setValue("leftShift", 0.0f);

  keyboard.setValue("d", 1.0f);
  step();
  EXPECT_TRUE(vehicle.softBrake) << "D brakes";
  EXPECT_EQ(vehicle.horizontalInput, 0.0f) << "and no longer steers";
  keyboard.setValue("d", 0.0f);
  keyboard.setValue("leftCtrl", 1.0f);
  step();
  EXPECT_FALSE(vehicle.softBrake);
  EXPECT_EQ(vehicle.horizontalInput, 1.0f) << "Ctrl took Steer Right in the swap";
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
}

}  // namespace
