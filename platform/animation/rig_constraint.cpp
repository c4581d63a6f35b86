/*
 * Keeps a constraint's weight within range.
 */
#include "platform/animation/rig_constraint.h"

#include <algorithm>
#include <cmath>

namespace engine {

// std::clamp would let NaN through, hence the test.
void RigConstraint::setWeight(float weight) { weight_ = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f); }

}  // namespace engine
