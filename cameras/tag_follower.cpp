/*
 * Looks up the tagged object only while it has none, then copies its position and, if asked, its
 * yaw each frame. A new tagToFollow therefore takes effect only once the followed object is gone.
 */
#include "cameras/tag_follower.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/math/angles.h"

void TagFollower::update() {
  if (!followed_) followed_ = scene().findWithTag(tagToFollow);
  const engine::GameObject* target = followed_.get();
  if (!target) return;
  const engine::Transform& from = target->transform();
  transform().setPosition(from.position());
  if (followHeading) transform().setEulerAngles(engine::Vec3(0.0f, from.eulerAngles().y, 0.0f));
}
