// BM_RiderFrame: one rendered frame of the rider on the test ground bike (its animation driver and
// procedural pose, the animator sampling two clips of a blend, then every rig constraint), against
// BM_BikeStep in the same program. Goal: at most half a bike step, no allocation.
//
//   build/<dir>/bench/vehicle_bench/vehicle_bench --benchmark_filter='RiderFrame|BikeStep'
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.h"
#include "bench/vehicle_bench/test_ground_bike.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "rider/cyclist_anim_controller.h"
#include "rider/procedural_ik_handler.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kRideSteps = 100;  // 2 s of pedalling: the bike is well under way

struct Rider {
  engine::Animator& animator;
  CyclistAnimController& controller;
  ProceduralIKHandler& handler;
};

}  // namespace

namespace bench {
[[gnu::noinline]] void riderFrame(Rider& rider) {
  rider.controller.update();
  rider.handler.update();
  rider.animator.evaluateAnimation(kFrameSeconds);
  rider.animator.evaluateConstraints();
}
}  // namespace bench

namespace {

void BM_RiderFrame(benchmark::State& state) {
  bench::TestGroundBike bike;
  engine::GameObject& riderObject = bike.bikeObject().transform().find("Rider")->gameObject();
  Rider rider{*riderObject.getComponent<engine::Animator>(), *riderObject.getComponent<CyclistAnimController>(),
              *riderObject.getComponent<ProceduralIKHandler>()};
  // Blends that never end, so that every measured frame samples and mixes two clips.
  for (engine::AnimatorTransition& t : rider.animator.controller->transitions) t.duration = 1e9f;
  for (int i = 0; i < kRideSteps; ++i) bike.step();
  bench::riderFrame(rider);
  if (!rider.animator.inTransition()) state.SkipWithError("the rider's animator is not blending");

  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount();
    bench::riderFrame(rider);
    allocations += bench::allocationCount() - before;
  }
  bench::reportAllocationsPerStep(state, allocations);
}

}  // namespace

BENCHMARK(BM_RiderFrame);
