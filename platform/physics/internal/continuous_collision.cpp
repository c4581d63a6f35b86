#include "platform/physics/internal/continuous_collision.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Share of the body's smallest half size used as the swept sphere's radius: small enough that the
// sphere never reaches a surface the body itself does not touch.
constexpr btScalar kSweptShare = 0.8f;
}  // namespace

namespace {

// The child shape rebuilt as one convex shape in the compound's frame, or null for other kinds.
std::unique_ptr<btCollisionShape> placedConvex(const btCollisionShape& shape, const btTransform& pose) {
  if (const auto* capsule = dynamic_cast<const btCapsuleShape*>(&shape)) {
    btVector3 along(0, 0, 0);
    along[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btVector3 centres[2] = {pose * along, pose * -along};
    const btScalar radii[2] = {capsule->getRadius(), capsule->getRadius()};
    return std::make_unique<btMultiSphereShape>(centres, radii, 2);
  }
  if (const auto* sphere = dynamic_cast<const btSphereShape*>(&shape)) {
    const btVector3 centre = pose.getOrigin();
    const btScalar radius = sphere->getRadius();
    return std::make_unique<btMultiSphereShape>(&centre, &radius, 1);
  }
  if (const auto* box = dynamic_cast<const btBoxShape*>(&shape)) {
    const btVector3 half = box->getHalfExtentsWithMargin();
    auto hull = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < 8; ++i) {
      const btVector3 corner((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                             (i & 4) ? half.z() : -half.z());
      hull->addPoint(pose * corner, false);
    }
    hull->recalcLocalAabb();
    // The hull's margin lies outside its points, where a box keeps its own inside its edges.
    hull->setMargin(0.0f);
    return hull;
  }
  return nullptr;
}

}  // namespace

btCollisionShape* shapeForBody(btCompoundShape& compound, bool continuous, std::unique_ptr<btCollisionShape>& owned) {
  owned.reset();
  if (!continuous || compound.getNumChildShapes() != 1) return &compound;
  const btTransform& pose = compound.getChildTransform(0);
  btCollisionShape* only = compound.getChildShape(0);
  const bool centred = pose.getOrigin().length2() < 1e-10f;
  const bool unturned = std::abs(std::abs(pose.getRotation().w()) - 1.0f) < 1e-6f;
  if (centred && unturned && only->isConvex()) return only;
  owned = placedConvex(*only, pose);
  return owned ? owned.get() : &compound;
}

void applyContinuousCollision(btRigidBody& rigid, bool on) {
  btVector3 low, high;
  const btCollisionShape* shape = rigid.getCollisionShape();
  if (!on || !shape) {
    rigid.setCcdMotionThreshold(0.0f);
    rigid.setCcdSweptSphereRadius(0.0f);
    return;
  }
  shape->getAabb(btTransform::getIdentity(), low, high);
  const btVector3 size = high - low;
  const btScalar halfSmallest = 0.5f * std::max(btScalar(0.0), std::min({size.x(), size.y(), size.z()}));
  if (halfSmallest <= 0.0f) {
    rigid.setCcdMotionThreshold(0.0f);
    return;
  }
  rigid.setCcdMotionThreshold(halfSmallest);
  rigid.setCcdSweptSphereRadius(kSweptShare * halfSmallest);
}

}  // namespace engine::detail
