// Multi-aim: turns a bone so that its aim axis points at the weighted mean direction of its
// sources (a head looking at a point ahead). The turn away from the animated pose is limited to
// [limits.x, limits.y] degrees about the bone's up axis (yaw) and about its side axis (pitch);
// then the bone twists about the aim so that its up axis leans towards worldUp.
//
// Limitations: aiming straight along worldUp leaves the twist as animated.
#pragma once

#include <limits>
#include <vector>

#include "platform/animation/rig_constraint.h"
#include "platform/math/types.h"

namespace engine {

class MultiAimConstraint final : public RigConstraint {
 public:
  // --- Set in the editor ---
  Ref<Transform> constrainedObject;
  std::vector<WeightedTransform> sources;
  Vec3 aimAxis{0.0f, 0.0f, 1.0f};  // in the bone's own axes
  Vec3 upAxis{0.0f, 1.0f, 0.0f};   // in the bone's own axes; zero leaves the twist as animated
  Vec3 worldUp{0.0f, 1.0f, 0.0f};
  Vec2 limits{-180.0f, 180.0f};  // (degrees) least and greatest yaw and pitch of the turn

  // The first source's object, or nullptr when there are none.
  Transform* firstSource() const;

  void drivenBones(std::vector<Transform*>& out) const override;
  void evaluate() override;

 private:
  Vec3 limitedGoal(const Vec3& direction, const Vec3& aim, const Vec3& up, const Vec3& side) const;
  // The cosine and sine of an angle that is `degrees` or, clamped, one of the limits, given the
  // angle's own cosine and sine.
  void clampedCosSin(float degrees, float lo, float hi, float& c, float& s) const;
  // tan of the symmetric limit and the cosines and sines of both, kept for the limits they were
  // computed for (limits rarely change).
  mutable float reachLimit_ = std::numeric_limits<float>::quiet_NaN();
  mutable float reach_ = 0.0f;
  mutable Vec2 trigLimits_{std::numeric_limits<float>::quiet_NaN()};
  mutable float cosLo_ = 1.0f, sinLo_ = 0.0f, cosHi_ = 1.0f, sinHi_ = 0.0f;
};

}  // namespace engine
