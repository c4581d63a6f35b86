// The bike on the test ground: the bare ground scene with the bike prefab spawned at the start
// line, its input enabled and brakes released, and the follow camera behind it. The terrain's surface
// and the crates are "Ground", so riding into one raises the content's crash event: the bike falls
// silent, its rider falls off as a ragdoll and the camera follows the rider's hips. R clears them
// away and brings a new bike.
#include <cmath>
#include <string>
#include <vector>

#include "app/scene_catalog.h"
#include "app/wiring/content_scenes.h"
#include "cameras/bicycle_camera.h"
#include "events/game_event.h"
#include "events/game_event_listener.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/input/device_layout.h"
#include "platform/input/input_device.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/math/vectors.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/bicycle_controller.h"

namespace {

using engine::Vec3;
using Vorlo::GameEvents::GameEvent;

// Where the bike starts: its wheels just above the ground at the start line (m).
const Vec3 kStartPosition{-2.5f, 0.39f, -4.0f};
constexpr const char* kBikePrefab = "prefabs/Bike";
constexpr const char* kCrashEvent = "events/crash";
constexpr const char* kCleanupEvent = "events/cleanup";
constexpr const char* kBikeSpawnedEvent = "events/bike-spawned";
// The key that clears the crashed bike and its ragdoll away and brings a new bike.
constexpr const char* kRetryKey = "r";

// The race flow's crash response, which logs the crash (the bike and the rider answer the crash
// themselves, from their prefab).
class CrashResponse final : public Vorlo::GameEvents::GameEventListener {
 public:
  void OnEventRaised() override { engine::Log::info("Bike Crashed"); }
};

GameEvent* contentEvent(engine::Scene& scene, const char* id) {
  auto* event = engine::Resources::of(scene).library().findAsset<GameEvent>(id);
  if (!event) engine::Log::error(std::string("testground: the content has no event ") + id);
  return event;
}

// The bike from content at the start line, riding: input on, brakes off, then the bike-spawned
// event. A bike that cannot be spawned is logged and left out, and the ground runs on without it.
engine::GameObject* spawnBike(engine::Scene& scene, const Vec3& start) {
  engine::Prefab* prefab = engine::Resources::of(scene).load(kBikePrefab);
  if (!prefab) {
    engine::Log::error(std::string("testground: no bike, the prefab did not load: ") + kBikePrefab);
    return nullptr;
  }
  engine::GameObject& bikeObject = prefab->instantiate(scene, start, engine::identityRotation());
  if (auto* bike = bikeObject.getComponent<BicycleController>()) {
    bike->AllowInputActions(true);
    bike->ForceBrake(false);
  } else {
    engine::Log::error(std::string("testground: the bike prefab has no BicycleController: ") + kBikePrefab);
  }
  if (GameEvent* spawned = contentEvent(scene, kBikeSpawnedEvent)) spawned->Raise();
  return &bikeObject;
}

// R (on the keyboard or from a script) raises the cleanup event, so the old bike and a detached
// ragdoll remove themselves, and spawns a new bike: a crash can be tried again and again.
class RetryOnKey final : public engine::Component {
 public:
  engine::Ref<GameEvent> cleanup;
  Vec3 start = kStartPosition;  // where each new bike is spawned (m)

  void update() override {
    engine::InputSystem& input = engine::InputSystem::ensure(scene());
    const bool down = held(input.keyboard()) || held(input.emulatedDevice(engine::keyboardLayout()));
    if (down && !wasDown_) {
      if (cleanup) cleanup->Raise();
      spawnBike(scene(), start);
    }
    wasDown_ = down;
  }

 private:
  static bool held(engine::InputDevice& keyboard) {
    const engine::InputControl* key = keyboard.findControl(kRetryKey);
    return key && key->readFloat() >= 0.5f;
  }
  bool wasDown_ = false;
};

// A listener whose response is one list of calls, as content wires them.
void listen(engine::Scene& scene, const char* name, GameEvent* event, engine::CallbackList response) {
  if (!event) return;
  engine::Scene::ConstructionBatch batch(scene);
  auto& listener = scene.createObject(name).addComponent<Vorlo::GameEvents::GameEventListener>();
  listener.Event = event;
  listener.Response = std::move(response);
}

// The follow camera: it finds the bike by its tag whenever it is enabled, so every new bike
// enables it again; a crash sends it after the rider's hips.
void followBikes(engine::Scene& scene) {
  engine::GameObject* cameraObject = scene.findWithTag(engine::Camera::kMainCameraTag);
  if (!cameraObject) {
    cameraObject = &scene.createObject("Main Camera");
    cameraObject->setTag(engine::Camera::kMainCameraTag);
    cameraObject->addComponent<engine::Camera>();
  }
  cameraObject->transform().setPosition(Vec3(0.0f, 2.0f, -9.0f));
  BicycleCamera* follow = nullptr;
  {
    engine::Scene::ConstructionBatch batch(scene);
    follow = &cameraObject->addComponent<BicycleCamera>();
    follow->distance = 5.0f;
    follow->height = 2.0f;
    follow->lookAtHeight = 0.8f;
    follow->distanceSnapTime = 0.5f;
    follow->distanceMultiplier = 0.1f;
  }
  engine::CallbackList onSpawned;
  onSpawned.add(follow, "SetEnabled", false);
  onSpawned.add(follow, "SetEnabled", true);
  listen(scene, "Camera On Bike Spawned", contentEvent(scene, kBikeSpawnedEvent), std::move(onSpawned));
  engine::CallbackList onCrash;
  onCrash.add(follow, "FollowCyclist");
  listen(scene, "Camera On Crash", contentEvent(scene, kCrashEvent), std::move(onCrash));
}

// Where the bike starts on the test ramp's deck; the start line when the ground has no ramp.
Vec3 rampStart(engine::Scene& scene) {
  engine::GameObject* start = scene.find("Test Ramp/Kicker Ramp/Start");
  if (!start) {
    engine::Log::warning("testground: the ground has no test ramp; the bike starts at the start line");
    return kStartPosition;
  }
  return start->transform().position() + Vec3(0.0f, kStartPosition.y, 0.0f);
}

void build(app::SceneContext& context, bool onTheRamp) {
  engine::Scene& scene = context.scene;
  app::buildFromFile(context, app::contentScenePath("ground"));
  const Vec3 start = onTheRamp ? rampStart(scene) : kStartPosition;
  if (!spawnBike(scene, start)) return;
  followBikes(scene);
  engine::Scene::ConstructionBatch batch(scene);
  engine::GameObject& flow = scene.createObject("Test Ground Flow");
  if (GameEvent* crash = contentEvent(scene, kCrashEvent)) flow.addComponent<CrashResponse>().Event = crash;
  auto& retry = flow.addComponent<RetryOnKey>();
  retry.cleanup = contentEvent(scene, kCleanupEvent);
  retry.start = start;
}

const app::SceneRegistration registration("testground", "the bicycle on the test ground, ridden with keyboard or gamepad",
                                          [](app::SceneContext& context) { build(context, false); });
const app::SceneRegistration rampRegistration("testground_ramp", "the bicycle on the test ground, on top of the test ramp",
                                              [](app::SceneContext& context) { build(context, true); });

}  // namespace
