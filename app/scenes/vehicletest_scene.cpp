// The vehicle test: a box car on four raycast wheels on the test ground, driven by the Bike
// actions (Shift to pedal, A/D or the left stick to steer), with a chase camera.
#include "app/scene_catalog.h"
#include "app/wiring/content_scenes.h"
#include "cameras/chase_camera.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/steer_car.h"
#include "vehicle/test_bike_input.h"

namespace {

using engine::Vec3;

// Left of the road's centre line, clear of the red crate ahead of the start.
const Vec3 kStart{-2.5f, 1.2f, -2.0f};

void addPart(engine::GameObject& object, std::shared_ptr<const engine::Mesh> mesh, const Vec3& colour) {
  engine::Material material;
  material.baseColor = engine::Vec4(colour, 1.0f);
  object.addComponent<engine::MeshRenderer>(std::move(mesh), material);
}

void build(app::SceneContext& context) {
  engine::Scene& scene = context.scene;
  app::buildFromFile(context, app::contentScenePath("ground"));
  engine::PhysicsWorld::ensure(scene);

  engine::Scene::ConstructionBatch batch(scene);
  engine::GameObject& car = scene.createObject("Car");
  car.setTag("Player");
  car.transform().setPosition(kStart);
  const Vec3 bodySize{1.6f, 0.5f, 3.0f};
  car.addComponent<engine::BoxCollider>().setSize(bodySize);
  addPart(car, std::make_shared<engine::Mesh>(engine::makeBox(bodySize)), Vec3(0.15f, 0.35f, 0.85f));
  auto& body = car.addComponent<engine::Rigidbody>();
  body.setMass(1000.0f);
  // Heavy against pitch and roll for a calm ride, light in yaw so that the grip can turn it.
  body.setInertiaTensor({1500.0f, 50.0f, 1500.0f});
  auto& steer = car.addComponent<SteerCar>();
  auto& vehicle = car.addComponent<BasicVehicle>();
  vehicle.acceleration = 10.0f;
  car.addComponent<TestBikeInput>().basicVehicle = engine::Ref<BasicVehicle>(vehicle);

  const auto wheelMesh = std::make_shared<engine::Mesh>(engine::makeCylinder(0.35f, 0.25f, 16));
  const Vec3 corners[] = {{-0.8f, -0.25f, 1.2f}, {0.8f, -0.25f, 1.2f}, {-0.8f, -0.25f, -1.2f}, {0.8f, -0.25f, -1.2f}};
  const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& w = scene.createObject(names[i], &car.transform());
    w.transform().setLocalPosition(corners[i]);
    auto& wheel = w.addComponent<WheelCast>();
    wheel.springStiffness = 40000.0f;
    wheel.damping = 4000.0f;
    wheel.IsRearWheel = i >= 2;
    (i < 2 ? vehicle.frontWheels : vehicle.rearWheels).push_back(engine::Ref<WheelCast>(wheel));
    engine::GameObject& tyre = scene.createObject("Tyre", &w.transform());
    tyre.transform().setLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    addPart(tyre, wheelMesh, Vec3(0.08f, 0.08f, 0.08f));
  }
  steer.frontWheel = vehicle.frontWheels[0];

  if (engine::GameObject* cameraObject = scene.findWithTag(engine::Camera::kMainCameraTag)) {
    auto& chase = cameraObject->addComponent<ChaseCamera>();
    chase.target = engine::Ref<engine::Transform>(car.transform());
  }
}

const app::SceneRegistration registration("vehicletest",
                                          "a box car on raycast wheels on the test ground, driven by the Bike actions",
                                          build);

}  // namespace
