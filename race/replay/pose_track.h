// Reading a run's poses back at any moment: the pose between two samples is interpolated
// (positions linearly, rotations along the shorter arc), and the time the run took to reach a
// distance along the road is found from the samples on either side of it.
#pragma once

#include <vector>

#include "race/replay/run_record.h"

namespace replay {

// The pose at `step` fixed steps from the start (fractional); the first or last pose outside them.
// `poses` must not be empty.
PoseSample poseAt(const std::vector<PoseSample>& poses, double step);

// The local rotation of rig part `part` of `run` at `step` (fractional), interpolated along the
// shorter arc like the poses; the identity when the run has no rig.
engine::Quat rigRotationAt(const Run& run, std::size_t part, double step);

// The local position of moving part `part` of `run` at `step`, interpolated; (0, 0, 0) without one.
engine::Vec3 moverPositionAt(const Run& run, std::size_t part, double step);

// Fixed steps the run took to first reach `distance` along the road (fractional), or a negative
// number when it never got that far.
double stepsToReach(const std::vector<PoseSample>& poses, float distance);

// The live split (s): how far behind the run in `poses` a rider is who has come `distance` along
// the road after `seconds`: negative when ahead of it ("-0.42"), positive behind ("+1.05").
// Empty (NaN) when the run never got that far.
float splitSeconds(const std::vector<PoseSample>& poses, float distance, float seconds, float stepSeconds);

}  // namespace replay
