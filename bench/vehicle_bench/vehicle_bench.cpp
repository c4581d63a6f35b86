// Cost of one fixed step of our raycast vehicle against two baselines in the same kind of world
// (a ground box and one body on four wheels): a bare Bullet step with the same four ray tests, and
// Bullet's own btRaycastVehicle. Each case counts heap allocations over its timed loop.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <new>

#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "vehicle/basic_vehicle.h"

// GCC pairs the std::malloc in our operator new with the deletes it inlines and warns, although
// both sides of every pair are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Heap allocations since the program started; the replaced operator new below counts them.
long long gAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = engine::kFixedStepSeconds;
constexpr int kWarmUpSteps = 200;
constexpr float kMass = 1000.0f;
constexpr float kStiffness = 40000.0f;
constexpr float kDamping = 4000.0f;
constexpr float kTravel = 0.6f;
const btVector3 kCorners[4] = {{-0.8f, -0.25f, 1.2f}, {0.8f, -0.25f, 1.2f}, {-0.8f, -0.25f, -1.2f}, {0.8f, -0.25f, -1.2f}};

void reportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations()));
}

void BM_VehicleStep(benchmark::State& state) {
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(scene);
  engine::GameObject& ground = scene.createObject("Ground");
  ground.setTag("Ground");
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
  {
    engine::Scene::ConstructionBatch batch(scene);
    engine::GameObject& car = scene.createObject("Car");
    car.transform().setPosition({0.0f, 0.9f, 0.0f});
    car.addComponent<engine::BoxCollider>().setSize({1.6f, 0.5f, 3.0f});
    auto& body = car.addComponent<engine::Rigidbody>();
    body.setMass(kMass);
    body.setInertiaTensor({1500.0f, 50.0f, 1500.0f});
    auto& steer = car.addComponent<SteerCar>();
    auto& vehicle = car.addComponent<BasicVehicle>();
    for (const btVector3& corner : kCorners) {
      engine::GameObject& w = scene.createObject("Wheel", &car.transform());
      w.transform().setLocalPosition({corner.x(), corner.y(), corner.z()});
      auto& wheel = w.addComponent<WheelCast>();
      wheel.springStiffness = kStiffness;
      wheel.damping = kDamping;
      (vehicle.frontWheels.size() < 2 ? vehicle.frontWheels : vehicle.rearWheels).push_back(engine::Ref<WheelCast>(wheel));
    }
    steer.frontWheel = vehicle.frontWheels[0];
  }
  for (int i = 0; i < kWarmUpSteps; ++i) {
    scene.runFixedStep();
    world.physicsStep(kDt);
  }
  const long long before = gAllocations;
  for (auto _ : state) {
    scene.runFixedStep();
    world.physicsStep(kDt);
  }
  reportAllocations(state, before);
}

// The same world in plain Bullet: ground, a box body, gravity.
struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape groundShape{btVector3(200.0f, 0.5f, 200.0f)};
  btCollisionObject groundObject;
  btBoxShape boxShape{btVector3(0.8f, 0.25f, 1.5f)};
  btCompoundShape compound;
  btRigidBody* body = nullptr;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    groundObject.setCollisionShape(&groundShape);
    groundObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&groundObject, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    compound.addChildShape(btTransform::getIdentity(), &boxShape);
    btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &compound, btVector3(1500.0f, 50.0f, 1500.0f));
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0));
    body = new btRigidBody(info);
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body);
  }
  ~BareWorld() {
    world.removeRigidBody(body);
    delete body;
    world.removeCollisionObject(&groundObject);
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  BareWorld bare;
  float compression[4] = {0, 0, 0, 0};
  auto step = [&] {
    const btTransform& pose = bare.body->getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    for (int i = 0; i < 4; ++i) {
      const btVector3 from = pose * kCorners[i];
      const btVector3 to = from - up * kTravel;
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      bare.world.rayTest(from, to, ray);
      if (!ray.hasHit()) continue;
      const float length = kTravel * (1.0f - ray.m_closestHitFraction);
      const float force = length / kTravel * kStiffness - kDamping * (compression[i] - length) / kDt;
      compression[i] = length;
      bare.body->applyForce(up * force, ray.m_hitPointWorld - bare.body->getCenterOfMassPosition());
    }
    bare.world.stepSimulation(kDt, 0, kDt);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  const long long before = gAllocations;
  for (auto _ : state) step();
  reportAllocations(state, before);
}

void BM_BulletRaycastVehicleStep(benchmark::State& state) {
  BareWorld bare;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = kStiffness / kTravel / kMass;
  tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
  btDefaultVehicleRaycaster raycaster(&bare.world);
  btRaycastVehicle vehicle(tuning, bare.body, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    vehicle.addWheel(kCorners[i], btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, 0.3f, tuning, i < 2);
  }
  bare.world.addAction(&vehicle);
  for (int i = 0; i < kWarmUpSteps; ++i) bare.world.stepSimulation(kDt, 0, kDt);
  const long long before = gAllocations;
  for (auto _ : state) bare.world.stepSimulation(kDt, 0, kDt);
  reportAllocations(state, before);
  bare.world.removeAction(&vehicle);
}

}  // namespace

BENCHMARK(BM_VehicleStep);
BENCHMARK(BM_BareBulletStep);
BENCHMARK(BM_BulletRaycastVehicleStep);
BENCHMARK_MAIN();
