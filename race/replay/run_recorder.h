// Records the attempt of the bike it sits on: on every fixed step the values its bicycle
// controller read, and the poses of the bike and the rider's hips with the distance along the
// track's road, at least every `maxPoseInterval` and sooner while the speed or the steering change
// fast; with every pose the local rotations of the `rigParts` (wheels, bars, crank, the rider's
// limbs). The attempt ends at the finish, at a crash, or when the game asks (a replay that ran out
// of inputs, the game quitting); the run then goes to the scene's RunSession. After a crash the
// poses go on for `fallSeconds` while the ragdoll falls (only this recorder's run has them: the
// session's copy was made at the crash), so a watch of the attempt shows the fall.
//
// It records nothing on its own object: it runs after the controller in each fixed step
// (kExecutionOrder) and reads it. Buffers for `reserveSeconds` of riding are made when it wakes,
// so a step allocates nothing until a ride outlasts them.
#pragma once

#include <vector>
#include "events/float_variable.h"

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "race/race_types.h"
#include "race/replay/road_progress.h"
#include "race/replay/run_record.h"

class BicycleController;
namespace engine {
class Rigidbody;
}

class RunRecorder final : public engine::Component {
 public:
  // After the bicycle controller (order 0), so a step's record holds what that step read.
  static constexpr int kExecutionOrder = 50;

  RunRecorder() { setExecutionOrder(kExecutionOrder); }

  // --- Set in the editor ---
  engine::Ref<engine::Transform> riderHips;  // the rider's hips, whose pose a ghost draws
  engine::Ref<FloatVariable> Timer;          // the race timer; optional (else time since the start)
  float maxPoseInterval = 0.1f;              // longest time between two poses (s)
  float poseSpeedChange = 0.5f;              // a change of speed since the last pose that takes a new one (m/s)
  float poseSteerChange = 0.2f;              // the same for the smoothed steering (-1..1)
  float reserveSeconds = 600.0f;             // riding the buffers hold without growing (s)
  float fallSeconds = 5.0f;                  // poses recorded after a crash (s, at most 6)
  int fallPoseSteps = 2;                     // fixed steps between two poses of the fall
  // Parts below the bike's root whose local rotations go with every pose; found by their paths
  // when the attempt is watched. The hips are not among them: their world pose is in every pose.
  std::vector<engine::Ref<engine::GameObject>> rigParts;
  // Parts whose local position is recorded with every pose (the pedals the crank carries round).
  std::vector<engine::Ref<engine::GameObject>> rigMovers;

  // Responses to the level-complete and crash events.
  void Finished();
  void Crashed();
  // Ends the attempt here, unfinished (a replay out of inputs, the game stopping).
  void EndAttempt();
  // Starts recording a new attempt of the same bike from its next step; the run so far is dropped
  // (its buffers are kept).
  void RecordAnew();

  // The run so far (its header is filled when the attempt ends).
  const replay::Run& run() const { return run_; }
  bool ended() const { return ended_; }

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onDisable() override;

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  void samplePose(std::uint32_t step);
  void sampleFall();
  void end(replay::RunOutcome outcome);
  void findRigParts();

  engine::Ref<BicycleController> controller_;
  engine::Ref<engine::Rigidbody> body_;
  replay::RoadProgress road_;
  replay::Run run_;
  float lastPoseSpeed_ = 0.0f;
  float lastPoseSteer_ = 0.0f;
  std::uint32_t lastPoseStep_ = 0;
  std::vector<engine::Ref<engine::Transform>> rig_;     // the rig parts' transforms, in rigParts order
  std::vector<engine::Ref<engine::Transform>> movers_;  // the same for rigMovers
  std::uint32_t fallStep_ = 0;                          // steps of the fall recorded so far
  bool falling_ = false;                                // recording the fall after a crash
  bool ended_ = false;
};
