// The bike on the test ground: the bare ground scene with the bicycle spawned at the start line,
// its input enabled and brakes released, and a chase camera behind it. The terrain's surface is
// "Ground", so going over the handlebars is a crash that silences the bike.
#include <cmath>
#include <memory>
#include <vector>

#include "app/scene_catalog.h"
#include "cameras/chase_camera.h"
#include "events/game_event_listener.h"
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
#include "vehicle/bike_builder.h"
#include "vehicle/bike_sfx.h"

namespace {

using engine::Vec3;

// The crash response that the race flow would wire in the editor: the bike falls silent.
class CrashResponse final : public Vorlo::GameEvents::GameEventListener {
 public:
  engine::Ref<BikeSfx> sfx;
  void OnEventRaised() override {
    engine::Log::info("Bike Crashed");
    if (sfx) sfx->Crash();
  }
};

void build(app::SceneContext& context) {
  engine::Scene& scene = context.scene;
  const app::SceneCatalog::Builder* testground = app::sceneCatalog().find("ground");
  if (!testground) throw engine::EngineError("testground: the bare ground scene is not part of this build");
  (*testground)(context);

  BikeAssets& assets = *scene.services().add(std::make_unique<BikeAssets>());
  engine::GameObject& bikeObject = buildBike(scene, assets, Vec3(-2.5f, bike_layout::kWheelRadius + 0.05f, -4.0f),
                                             engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto& bike = *bikeObject.getComponent<BicycleController>();
  bike.AllowInputActions(true);
  bike.ForceBrake(false);
  {
    engine::Scene::ConstructionBatch batch(scene);
    auto& crash = scene.createObject("Crash Response").addComponent<CrashResponse>();
    crash.Event = &assets.crashEvent;
    crash.sfx = bikeObject.getComponent<BikeSfx>();
  }

  engine::GameObject* cameraObject = scene.findWithTag(engine::Camera::kMainCameraTag);
  if (!cameraObject) {
    cameraObject = &scene.createObject("Main Camera");
    cameraObject->setTag(engine::Camera::kMainCameraTag);
    cameraObject->addComponent<engine::Camera>();
  }
  cameraObject->transform().setPosition(Vec3(0.0f, 2.0f, -9.0f));
  auto& chase = cameraObject->addComponent<ChaseCamera>();
  chase.target = &bikeObject.transform();
  chase.distance = 5.0f;
  chase.height = 2.0f;
}

const app::SceneRegistration registration("testground", "the bicycle on the test ground, ridden with keyboard or gamepad",
                                          build);

}  // namespace
