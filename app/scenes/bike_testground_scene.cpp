// The bike on the test ground: the bare ground scene with the bike prefab spawned at the start
// line, its input enabled and brakes released, and a chase camera behind it. The terrain's surface
// is "Ground", so going over the handlebars raises the content's crash event, which silences the
// bike.
#include <cmath>
#include <string>
#include <vector>

#include "app/scene_catalog.h"
#include "app/wiring/content_scenes.h"
#include "cameras/chase_camera.h"
#include "events/game_event.h"
#include "events/game_event_listener.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/math/angles.h"
#include "platform/math/vectors.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_sfx.h"

namespace {

using engine::Vec3;

// Where the bike starts: its wheels just above the ground at the start line (m).
const Vec3 kStartPosition{-2.5f, 0.39f, -4.0f};
constexpr const char* kBikePrefab = "prefabs/Bike";
constexpr const char* kCrashEvent = "events/crash";

// The crash response that the race flow would wire in the editor: the bike falls silent.
class CrashResponse final : public Vorlo::GameEvents::GameEventListener {
 public:
  engine::Ref<BikeSfx> sfx;
  void OnEventRaised() override {
    engine::Log::info("Bike Crashed");
    if (sfx) sfx->Crash();
  }
};

// The bike from content at the start line, riding: input on, brakes off; its crash silences it.
// A bike that cannot be spawned is logged and left out, and the ground runs on without it.
engine::GameObject* spawnBike(engine::Scene& scene, const Vec3& start) {
  engine::Resources& resources = engine::Resources::of(scene);
  engine::Prefab* prefab = resources.load(kBikePrefab);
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
  auto* crashEvent = resources.library().findAsset<Vorlo::GameEvents::GameEvent>(kCrashEvent);
  if (!crashEvent) {
    engine::Log::error(std::string("testground: no crash response, the content has no event ") + kCrashEvent);
    return &bikeObject;
  }
  engine::Scene::ConstructionBatch batch(scene);
  auto& crash = scene.createObject("Crash Response").addComponent<CrashResponse>();
  crash.Event = crashEvent;
  crash.sfx = bikeObject.getComponent<BikeSfx>();
  return &bikeObject;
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
  engine::GameObject* bikeObject = spawnBike(scene, onTheRamp ? rampStart(scene) : kStartPosition);
  if (!bikeObject) return;

  engine::GameObject* cameraObject = scene.findWithTag(engine::Camera::kMainCameraTag);
  if (!cameraObject) {
    cameraObject = &scene.createObject("Main Camera");
    cameraObject->setTag(engine::Camera::kMainCameraTag);
    cameraObject->addComponent<engine::Camera>();
  }
  cameraObject->transform().setPosition(Vec3(0.0f, 2.0f, -9.0f));
  auto& chase = cameraObject->addComponent<ChaseCamera>();
  chase.target = &bikeObject->transform();
  chase.distance = 5.0f;
  chase.height = 2.0f;
}

const app::SceneRegistration registration("testground", "the bicycle on the test ground, ridden with keyboard or gamepad",
                                          [](app::SceneContext& context) { build(context, false); });
const app::SceneRegistration rampRegistration("testground_ramp", "the bicycle on the test ground, on top of the test ramp",
                                              [](app::SceneContext& context) { build(context, true); });

}  // namespace
