// The vehicle test ground: a box body on four raycast wheels with steering, on a flat ground.
// Headless for now; a driver (a test script or the player) writes the BasicVehicle inputs.
#include "app/scene_catalog.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "vehicle/basic_vehicle.h"

namespace {

void build(app::SceneContext& context) {
  engine::Scene& scene = context.scene;
  engine::PhysicsWorld::of(scene);

  engine::GameObject& ground = scene.createObject("Ground");
  ground.setTag("Ground");
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});

  engine::Scene::ConstructionBatch batch(scene);
  engine::GameObject& car = scene.createObject("Car");
  car.setTag("Player");
  car.transform().setPosition({0.0f, 0.9f, 0.0f});
  car.addComponent<engine::BoxCollider>().setSize({1.6f, 0.5f, 3.0f});
  auto& body = car.addComponent<engine::Rigidbody>();
  body.setMass(1000.0f);
  // Heavy against pitch and roll for a calm ride, light in yaw so that the grip can turn it.
  body.setInertiaTensor({1500.0f, 50.0f, 1500.0f});
  auto& steer = car.addComponent<SteerCar>();
  auto& vehicle = car.addComponent<BasicVehicle>();
  vehicle.acceleration = 10.0f;

  const engine::Vec3 corners[] = {{-0.8f, -0.25f, 1.2f}, {0.8f, -0.25f, 1.2f}, {-0.8f, -0.25f, -1.2f}, {0.8f, -0.25f, -1.2f}};
  const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& w = scene.createObject(names[i], &car.transform());
    w.transform().setLocalPosition(corners[i]);
    auto& wheel = w.addComponent<WheelCast>();
    wheel.springStiffness = 40000.0f;
    wheel.damping = 4000.0f;
    wheel.IsRearWheel = i >= 2;
    (i < 2 ? vehicle.frontWheels : vehicle.rearWheels).push_back(engine::Ref<WheelCast>(wheel));
  }
  steer.frontWheel = vehicle.frontWheels[0];
}

const app::SceneRegistration registration("vehicletest", "a box on raycast wheels with steering, on flat ground", build);

}  // namespace
