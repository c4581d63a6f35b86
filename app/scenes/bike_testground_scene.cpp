// The bike on the test ground: the test ground scene with the bicycle spawned at the start line,
// its input enabled and brakes released, and a chase camera behind it. Ramps and crates get
// colliders, and the terrain counts as "Ground", so riding into the hills or over the handlebars
// is a crash that silences the bike.
#include <cmath>
#include <memory>
#include <vector>

#include "app/scene_catalog.h"
#include "events/events_types.h"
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

// Follows the bike from behind and above, easing towards its place so that bumps do not shake it.
class ChaseCamera final : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float distance = 5.0f;  // behind the bike (m)
  float height = 2.0f;    // above it (m)
  float stiffness = 4.0f;  // how fast the camera closes the gap (1/s)

  void lateUpdate() override {
    const engine::Transform& bike = *target;
    const Vec3 flatForward = engine::normalizeOrZero(Vec3(bike.forward().x, 0.0f, bike.forward().z));
    const Vec3 wanted = bike.position() - flatForward * distance + Vec3(0.0f, height, 0.0f);
    const float t = 1.0f - std::exp(-stiffness * scene().clock().deltaTime());
    transform().setPosition(engine::lerp(transform().position(), wanted, t));
    transform().lookAt(bike.position() + Vec3(0.0f, 0.8f, 0.0f));
  }
};

// The crash response that the race flow would wire in the editor: the bike falls silent.
class CrashResponse final : public Vorlo::GameEvents::GameEventListener {
 public:
  engine::Ref<BikeSfx> sfx;
  void OnEventRaised() override {
    engine::Log::info("Bike Crashed");
    if (sfx) sfx->Crash();
  }
};

// Static colliders for the props that the test ground only draws.
void solidifyProps(engine::Scene& scene) {
  for (engine::GameObject* object : scene.rootObjects()) {
    const std::string& name = object->name();
    if (name != "Ramp" && name != "Big Ramp" && name != "Crate" && name != "Red Crate" && name != "Start Post") continue;
    const auto* renderer = object->getComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->mesh()) continue;
    std::vector<Vec3> vertices;
    for (const engine::Vertex& v : renderer->mesh()->vertices) vertices.push_back(v.position);
    object->addComponent<engine::TriangleMeshCollider>().setMesh(std::move(vertices), renderer->mesh()->indices);
  }
}

void build(app::SceneContext& context) {
  engine::Scene& scene = context.scene;
  const app::SceneCatalog::Builder* testground = app::sceneCatalog().find("testground");
  if (!testground) throw engine::EngineError("biketest: the test ground scene is not part of this build");
  (*testground)(context);
  registerEventsTypes(engine::TypeRegistry::global());
  solidifyProps(scene);
  if (engine::GameObject* terrain = scene.find("Terrain")) terrain->setTag("Ground");

  BikeAssets& assets = *scene.services().add(std::make_unique<BikeAssets>());
  engine::GameObject& bikeObject = buildBike(scene, assets, Vec3(0.0f, bike_layout::kWheelRadius + 0.05f, -4.0f),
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
}

const app::SceneRegistration registration("biketest", "the bicycle on the test ground, ridden with keyboard or gamepad",
                                          build);

}  // namespace
