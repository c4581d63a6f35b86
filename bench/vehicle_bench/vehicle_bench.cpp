// Cost of one fixed step of the bike and of our raycast vehicle, each against a bare Bullet
// baseline with the same bodies and ray casts, measured in the same run:
// - BM_BikeStep: the whole bicycle (controller, vehicle core, part posing, sound choice, physics
//   step) riding the test ground (terrain heightfield, ramps, crates); BM_BareBulletStep: the same
//   world and ray tests in plain Bullet. Goal: at most twice the baseline.
// - BM_BikeStepUnrecorded: BM_BikeStep with the run recorder off; the difference is the cost of
//   recording (goal: at most 2 % of BM_BikeStep).
// - BM_VehicleStep: a box car on four raycast wheels on a ground box; BM_BareVehicleBulletStep and
//   BM_BulletRaycastVehicleStep: the same in plain Bullet and with Bullet's own raycast vehicle.
// Each case counts heap allocations over its timed loop: "allocs_per_step" (operator new); the bike
// cases also report Bullet's own allocator apart ("bullet_allocs_per_step").
//
//   build/<dir>/bench/vehicle_bench/vehicle_bench --benchmark_format=json
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "bench/common/alloc_counter.h"
#include "bench/vehicle_bench/bare_test_ground.h"
#include "bench/vehicle_bench/test_ground_bike.h"
#include "fixtures/box_car.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "race/replay/run_recorder.h"
#include "vehicle/basic_vehicle.h"

namespace {

constexpr float kDt = engine::kFixedStepSeconds;
constexpr int kWarmUpSteps = 200;
constexpr float kMass = 1000.0f;
constexpr float kStiffness = 40000.0f;
constexpr float kDamping = 4000.0f;
constexpr float kTravel = 0.6f;
const btVector3 kCorners[4] = {
    {-0.8f, -0.25f, 1.2f}, {0.8f, -0.25f, 1.2f}, {-0.8f, -0.25f, -1.2f}, {0.8f, -0.25f, -1.2f}};

// A lap of the test ground: from the start line through the arena and up into the hills. Both bike
// cases go back to the start after each lap, untimed, so that a long run never leaves the terrain.
constexpr int kLapSteps = 500;

// The step under measurement, kept out of line so that a profiler can single it out:
//   valgrind --tool=callgrind --toggle-collect='bench::bikeStep*' vehicle_bench --benchmark_filter=BikeStep
// (bench::bareBikeStep, bench::vehicleStep and bench::raycastVehicleStep for the other cases).
}  // namespace

namespace bench {
[[gnu::noinline]] void bikeStep(TestGroundBike& bike) { bike.step(); }
[[gnu::noinline]] void bareBikeStep(BareTestGround& bare) { bare.step(); }
[[gnu::noinline]] void vehicleStep(engine::Scene& scene, engine::PhysicsWorld& world) {
  scene.runFixedStep();
  world.physicsStep(engine::kFixedStepSeconds);
}
[[gnu::noinline]] void raycastVehicleStep(btDiscreteDynamicsWorld& world) {
  world.stepSimulation(engine::kFixedStepSeconds, 0, engine::kFixedStepSeconds);
}
}  // namespace bench

namespace {

// Allocations are counted around each step only: the benchmark library itself allocates when
// timing pauses and when the loop ends.
template <class World, class Step>
void rideLaps(benchmark::State& state, World& world, Step step) {
  for (int i = 0; i < kWarmUpSteps; ++i) step(world);
  world.restart();
  int lapStep = 0;
  long long stepAllocations = 0;
  long long bulletAllocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount();
    const long long bulletBefore = bench::bulletAllocationCount();
    step(world);
    stepAllocations += bench::allocationCount() - before;
    bulletAllocations += bench::bulletAllocationCount() - bulletBefore;
    if (++lapStep == kLapSteps) {
      state.PauseTiming();
      world.restart();
      lapStep = 0;
      state.ResumeTiming();
    }
  }
  bench::reportAllocationsPerStep(state, stepAllocations);
  // Bullet's own, made when a new pair of bodies starts to overlap; the bare world makes them too.
  state.counters["bullet_allocs_per_step"] =
      benchmark::Counter(static_cast<double>(bulletAllocations) / static_cast<double>(state.iterations()));
}

void BM_BikeStep(benchmark::State& state) {
  bench::TestGroundBike bike;
  rideLaps(state, bike, bench::bikeStep);
}

// The same bike with its run recorder switched off: the difference to BM_BikeStep is what
// recording costs a step (goal: at most 2 %).
void BM_BikeStepUnrecorded(benchmark::State& state) {
  bench::TestGroundBike bike;
  bike.bikeObject().getComponent<RunRecorder>()->setEnabled(false);
  rideLaps(state, bike, bench::bikeStep);
}

void BM_BareBulletStep(benchmark::State& state) {
  bench::TestGroundBike source;
  bench::BareTestGround bare(source);
  rideLaps(state, bare, bench::bareBikeStep);
  state.counters["statics"] = bare.staticCount();
  state.counters["body_shapes"] = bare.bodyChildCount();
  state.counters["rays"] = bare.rayCount();
  state.counters["carried_bodies"] = bare.carriedCount();
}

void BM_VehicleStep(benchmark::State& state) {
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::ensure(scene);
  fixtures::buildFlatGround(scene);
  fixtures::BoxCarSettings settings;
  settings.springStiffness = kStiffness;
  settings.damping = kDamping;
  fixtures::buildBoxCar(scene, settings);
  for (int i = 0; i < kWarmUpSteps; ++i) bench::vehicleStep(scene, world);
  const long long before = bench::allocationCount();
  for (auto _ : state) bench::vehicleStep(scene, world);
  bench::reportAllocationsPerStep(state, bench::allocationCount() - before);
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

void BM_BareVehicleBulletStep(benchmark::State& state) {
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
  const long long before = bench::allocationCount();
  for (auto _ : state) step();
  bench::reportAllocationsPerStep(state, bench::allocationCount() - before);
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
  for (int i = 0; i < kWarmUpSteps; ++i) bench::raycastVehicleStep(bare.world);
  const long long before = bench::allocationCount();
  for (auto _ : state) bench::raycastVehicleStep(bare.world);
  bench::reportAllocationsPerStep(state, bench::allocationCount() - before);
  bare.world.removeAction(&vehicle);
}

}  // namespace

// `--profile_steps=N` runs each case for exactly N timed steps, so that instruction counts of two
// builds compare step for step.
int main(int argc, char** argv) {
  long long profileSteps = 0;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with("--profile_steps=")) {
      profileSteps = std::atoll(argv[i] + std::string_view("--profile_steps=").size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  const std::pair<const char*, void (*)(benchmark::State&)> cases[] = {
      {"BM_BikeStep", BM_BikeStep},
      {"BM_BikeStepUnrecorded", BM_BikeStepUnrecorded},
      {"BM_BareBulletStep", BM_BareBulletStep},
      {"BM_VehicleStep", BM_VehicleStep},
      {"BM_BareVehicleBulletStep", BM_BareVehicleBulletStep},
      {"BM_BulletRaycastVehicleStep", BM_BulletRaycastVehicleStep}};
  for (const auto& [name, run] : cases) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, run);
    if (profileSteps > 0) b->Iterations(profileSteps);
  }
  bench::countBulletAllocations();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
