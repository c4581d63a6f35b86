/*
 * Rebuilds the bodies and constraints of a TumblingRagdoll in a Bullet world of its own, so that
 * the same tumble can be stepped without the engine. The constructor brings the source's Bullet
 * state up to date, copies the bodies, then the constraints, finding each constraint's two ends
 * through a map from source body to copy. It also records the starting poses and velocities, which
 * restart() puts back between throws. The source is read only during construction, and no pointer
 * into it is kept.
 */
#include "bench/ragdoll_bench/bare_ragdoll.h"

#include <cmath>
#include <map>

#include "bench/ragdoll_bench/tumbling_ragdoll.h"
#include "platform/physics/internal/world_impl.h"

namespace bench {

namespace {

constexpr float kDt = 0.02f;
// Bullet multiplies the two frictions of a contact; ours averages them at 0.6 by default.
const float kFriction = std::sqrt(0.6f);

// A copy of a convex shape that Bullet built for one of our bodies (the ragdoll uses these three).
std::unique_ptr<btCollisionShape> copyShape(const btCollisionShape& shape) {
  if (const auto* box = dynamic_cast<const btBoxShape*>(&shape)) {
    // btBoxShape takes its collision margin off the half extents it is given, so they are passed
    // with the margin included; without it the copy would come out smaller.
    return std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin());
  }
  if (const auto* sphere = dynamic_cast<const btSphereShape*>(&shape))
    return std::make_unique<btSphereShape>(sphere->getRadius());
  // A cast to a reference throws std::bad_cast, so a shape of a fourth kind stops the benchmark
  // rather than being copied wrongly.
  const auto& capsule = dynamic_cast<const btCapsuleShape&>(shape);
  // Bullet's constructor wants the full length between the two cap centres, while the getter
  // returns half of it.
  return std::make_unique<btCapsuleShape>(capsule.getRadius(), 2.0f * capsule.getHalfHeight());
}

}  // namespace

BareRagdoll::BareRagdoll(TumblingRagdoll& source) {
  world_.setGravity(btVector3(0, -9.81f, 0));
  engine::PhysicsWorld::Impl& impl = source.world().impl();
  source.world().refresh();
  // Joints get their Bullet constraints at the first step, which the source has not run yet;
  // without this sync the constraint loop below would find none.
  impl.joints.sync();
  std::map<const btRigidBody*, btRigidBody*> copies;
  for (auto& record : impl.bodies) {
    const btRigidBody& from = *record->rigid;
    shapes_.push_back(copyShape(*from.getCollisionShape()));
    // Bullet keeps the inverse mass: 0.1 for the 10 kg hips gives 10 back. An inverse of 0 means a
    // body that cannot be moved, which the constructor expects as mass 0.
    const btScalar mass = from.getInvMass() > 0 ? 1.0f / from.getInvMass() : 0.0f;
    const btVector3 inv = from.getInvInertiaDiagLocal();
    const btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                            inv.z() > 0 ? 1 / inv.z() : 0);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes_.back().get(), inertia);
    info.m_startWorldTransform = from.getWorldTransform();
    info.m_friction = kFriction;
    // Bullet scales the spin by (1 - 0.4)^0.02 = 0.990 in a step; the drag takes 0.5 * 0.02 = 0.01
    // of it.
    info.m_angularDamping = 0.4f;  // about the 1 % a step of our angular drag of 0.5 /s
    auto body = std::make_unique<btRigidBody>(info);
    // A body at rest would fall asleep and make the later steps of a throw cheaper.
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setCcdMotionThreshold(from.getCcdMotionThreshold());
    body->setCcdSweptSphereRadius(from.getCcdSweptSphereRadius());
    world_.addRigidBody(body.get());
    starts_.push_back({from.getWorldTransform(), from.getLinearVelocity()});
    copies[&from] = body.get();
    bodies_.push_back(std::move(body));
  }
  for (int i = 0; i < impl.world.getNumConstraints(); ++i) {
    btTypedConstraint* c = impl.world.getConstraint(i);
    // at() throws if a constraint is tied to a body that was not copied above.
    btRigidBody& a = *copies.at(&c->getRigidBodyA());
    btRigidBody& b = *copies.at(&c->getRigidBodyB());
    if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
      auto copy = std::make_unique<btConeTwistConstraint>(a, b, cone->getAFrame(), cone->getBFrame());
      copy->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan(), 1.0f, 0.6f, 1.0f);
      constraints_.push_back(std::move(copy));
    } else {
      // Whatever is not a cone is taken for a hinge unchecked, which holds as long as the ragdoll
      // uses just these two joints.
      auto* hinge = static_cast<btHingeConstraint*>(c);
      auto copy = std::make_unique<btHingeConstraint>(a, b, hinge->getAFrame(), hinge->getBFrame(), false);
      copy->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit(), 0.9f, 0.6f, 1.0f);
      constraints_.push_back(std::move(copy));
    }
    // True turns off collisions between the two linked bodies, whose shapes meet at the joint and
    // would push each other apart.
    world_.addConstraint(constraints_.back().get(), true);
  }
  // Half extents: a slab of 200 x 1 x 200 m, centred at y = -0.5 so that its top lies at y = 0,
  // like the source's ground.
  groundShape_ = std::make_unique<btBoxShape>(btVector3(100.0f, 0.5f, 100.0f));
  ground_ = std::make_unique<btCollisionObject>();
  ground_->setCollisionShape(groundShape_.get());
  ground_->setFriction(kFriction);
  ground_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world_.addCollisionObject(ground_.get(), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

// The members holding the bodies, constraints and ground are destroyed before world_, so they must
// leave it here first. Constraints go before bodies because removing one still touches the two
// bodies it joins.
BareRagdoll::~BareRagdoll() {
  for (auto& c : constraints_) world_.removeConstraint(c.get());
  for (auto& b : bodies_) world_.removeRigidBody(b.get());
  world_.removeCollisionObject(ground_.get());
}

// With 0 substeps Bullet advances by exactly the time given, in one step, with no leftover time
// carried over.
void BareRagdoll::step() { world_.stepSimulation(kDt, 0, kDt); }

void BareRagdoll::restart() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    bodies_[i]->setWorldTransform(starts_[i].pose);
    // Bullet keeps a second pose for interpolation; left alone, it would still hold the end of the
    // last throw.
    bodies_[i]->setInterpolationWorldTransform(starts_[i].pose);
    bodies_[i]->setLinearVelocity(starts_[i].velocity);
    bodies_[i]->setAngularVelocity(btVector3(0, 0, 0));
  }
}

}  // namespace bench
