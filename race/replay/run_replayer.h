// Replays the scene's RunSession replay on the bike it sits on, in one of two ways:
// - re-simulation: before the bicycle controller's step (kExecutionOrder) it hands the controller
//   the recorded input of that step, so the same world steps through the same ride; when the
//   inputs run out it ends the attempt of the bike's RunRecorder, whose run the session compares
//   with the recording;
// - poses: the controller is switched off, the body made kinematic, and every frame the bike is put
//   where the recording had it at that moment.
// With no replay in the session it does nothing: the bike is ridden.
#pragma once

#include "platform/core/component.h"
#include "race/race_types.h"
#include "vehicle/bike_step_input.h"

class BicycleController;
class RunRecorder;

class RunReplayer final : public engine::Component {
 public:
  // Before the bicycle controller (order 0) reads its input.
  static constexpr int kExecutionOrder = -50;

  RunReplayer() { setExecutionOrder(kExecutionOrder); }

  void start() override;
  void fixedUpdate() override;
  void update() override;

 private:
  engine::Ref<BicycleController> controller_;
  engine::Ref<RunRecorder> recorder_;
  BikeStepInput input_;
  std::size_t step_ = 0;
  double poseSteps_ = 0.0;  // fixed steps' worth of game time played in pose mode
  bool active_ = false;
  bool posesOnly_ = false;
};
