// A pose written as the exact bits of its floats, so two runs can be compared bit for bit from
// their logs: "3f800000 ... " (bike position x y z, rotation w x y z).
#pragma once

#include <string>

#include "race/replay/run_record.h"

namespace replay {

std::string poseBits(const PoseSample& pose);
// Whether the bike's poses of `a` and `b` are the same bit for bit.
bool sameBikePose(const PoseSample& a, const PoseSample& b);

}  // namespace replay
