#include "platform/animation/multi_parent_constraint.h"

#include "platform/animation/world_pose.h"
#include "platform/math/slerp.h"
#include "platform/math/unit_length.h"

namespace engine {

Transform* MultiParentConstraint::firstSource() const {
  return sources.empty() ? nullptr : sources.front().object.get();
}

void MultiParentConstraint::drivenBones(std::vector<Transform*>& out) const {
  if (constrainedObject) out.push_back(constrainedObject.get());
}

void MultiParentConstraint::bindRestPose() {
  offsets_.assign(sources.size(), Offset{});
  if (!constrainedObject) return;
  const Vec3 position = constrainedObject->position();
  const Quat rotation = constrainedObject->rotation();
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!sources[i].object) continue;
    const Quat inverse = glm::inverse(sources[i].object->rotation());
    offsets_[i] = {inverse * (position - sources[i].object->position()), inverse * rotation};
  }
}

void MultiParentConstraint::evaluate() {
  Transform& object = *constrainedObject;
  if (offsets_.size() != sources.size()) bindRestPose();
  Vec3 position{0.0f};
  Quat rotationSum{0.0f, 0.0f, 0.0f, 0.0f}, carried{1.0f, 0.0f, 0.0f, 0.0f};
  float total = 0.0f;
  int counted = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const float w = sources[i].weight;
    if (!(w > 0.0f) || !sources[i].object) continue;
    const Transform& source = *sources[i].object;
    const Quat sourceRotation = source.rotation();
    carried = sourceRotation * offsets_[i].rotation;
    position += (source.position() + sourceRotation * offsets_[i].position) * w;
    // Quaternions q and -q are the same turn; sum them on one side so they do not cancel.
    rotationSum += (total > 0.0f && glm::dot(rotationSum, carried) < 0.0f ? -carried : carried) * w;
    total += w;
    ++counted;
  }
  if (total <= 0.0f) return;
  const float share = weight();
  const Vec3 goalPosition = position / total;
  // One source (the rider's hips have one) carries a product of unit quaternions: a Newton step
  // keeps it unit; a weighted sum needs the normalisation.
  const Quat goalRotation = counted == 1 ? renormalized(carried) : glm::normalize(rotationSum);
  const Vec3 placed = share >= 1.0f ? goalPosition : object.position() + (goalPosition - object.position()) * share;
  const Quat turned = share >= 1.0f ? goalRotation : slerp(worldRotationBeforeWrite(object), goalRotation, share);
  setWorldPosition(object, placed);
  setWorldRotation(object, turned);
}

}  // namespace engine
