// Cost of one fixed step of the whole bicycle (controller, vehicle core, part posing, sound choice,
// physics step) on flat ground, against a bare Bullet step of the same bodies and ray casts: a
// compound of the bike's colliders on a ground box, two downward rays. Each case counts heap
// allocations over its timed loop.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdlib>
#include <new>

#include "events/events_types.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_builder.h"

// GCC pairs the std::malloc in our operator new with the deletes it inlines and warns, although
// both sides of every pair are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
long long gAllocations = 0;  // heap allocations since start; counted by the operator new below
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
constexpr int kWarmUpSteps = 100;
constexpr float kMass = 85.0f;

void reportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations()));
}

// Pedalling and steering gently to the right, so every branch of the step runs with the bike moving.
void BM_BikeStep(benchmark::State& state) {
  registerEventsTypes(engine::TypeRegistry::global());
  BikeAssets assets;
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(scene);
  engine::GameObject& ground = scene.createObject("Ground");
  ground.setTag("Ground");
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  ground.addComponent<engine::BoxCollider>().setSize({4000.0f, 1.0f, 4000.0f});
  engine::GameObject& root = buildBike(scene, assets, {0.0f, 0.4f, 0.0f}, engine::Quat(1, 0, 0, 0));
  auto& bike = *root.getComponent<BicycleController>();
  scene.clock().beginFrame(kDt);
  scene.runFixedStep();  // wake and start
  bike.AllowInputActions(true);
  bike.ForceBrake(false);
  engine::InputSystem& input = engine::inputSystem(scene);
  input.setControl("<Gamepad>/buttonEast", 1.0f);
  input.setControl("<Gamepad>/leftStick", engine::Vec2(0.15f, 0.0f));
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
BENCHMARK(BM_BikeStep);

// The same bodies in plain Bullet: a ground box and one compound body (two wheel spheres and the
// crash sensor box) with two downward rays and their spring forces each step.
void BM_BareBikeBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape groundShape(btVector3(2000.0f, 0.5f, 2000.0f));
  btCollisionObject groundObject;
  groundObject.setCollisionShape(&groundShape);
  groundObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addCollisionObject(&groundObject, btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  btSphereShape wheel(bike_layout::kPhysicsWheelRadius);
  btBoxShape sensor(btVector3(0.225f, 0.45f, 0.45f));
  btCompoundShape compound;
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.45f, 0.6f)), &wheel);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.45f, -0.5f)), &wheel);
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, -0.05f)), &sensor);
  btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &compound, btVector3(9.0f, 3.0f, 7.0f));
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, 0.85f, 0));
  btRigidBody body(info);
  body.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&body);
  const btVector3 axles[2] = {{0, -0.45f, 0.55f}, {0, -0.45f, -0.55f}};
  auto step = [&] {
    const btTransform& pose = body.getWorldTransform();
    for (const btVector3& axle : axles) {
      const btVector3 from = pose * axle;
      const btVector3 to = from - pose.getBasis().getColumn(1) * bike_layout::kSpringTravel;
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      hit.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the engine casts
      world.rayTest(from, to, hit);
      if (hit.hasHit()) {
        const float compression = 1.0f - hit.m_closestHitFraction;
        body.applyForce(btVector3(0, compression * 1500.0f, 0), hit.m_hitPointWorld - pose.getOrigin());
      }
    }
    world.stepSimulation(kDt, 0, kDt);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  const long long before = gAllocations;
  for (auto _ : state) step();
  reportAllocations(state, before);
  world.removeRigidBody(&body);
  world.removeCollisionObject(&groundObject);
}
BENCHMARK(BM_BareBikeBulletStep);

}  // namespace

BENCHMARK_MAIN();
