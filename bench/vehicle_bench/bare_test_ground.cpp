/*
 * Rebuilds the world around a finished bike in plain Bullet and drives it there. The constructor
 * reads colliders, bodies and wheel casts from the source scene, sorting colliders into children
 * of one moving compound or static objects. step() then casts the wheel rays, applies spring and
 * drive forces, moves the carried bodies and advances Bullet once. Bullet keeps raw pointers to
 * shapes and bodies, so this object owns them as long as the world uses them. Poses convert
 * between the bike object's origin and the centre of mass, where Bullet puts a body's origin.
 */
#include "bench/vehicle_bench/bare_test_ground.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <vector>

#include "bench/vehicle_bench/test_ground_bike.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/shape_builder.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/wheel_cast.h"

namespace bench {

namespace {

using engine::detail::toBt;

constexpr float kDt = engine::kFixedStepSeconds;
constexpr float kFriction = 0.6f;     // the engine's default surface friction
constexpr float kCruiseSpeed = 8.0f;  // (m/s) about what the ridden bike settles at
// At kCruiseSpeed this makes a circle of 8 / 0.25 = 32 m radius.
constexpr float kTurnRate = 0.25f;    // (rad/s) about the ridden bike's gentle right turn

// Carries no scale; shapeOf() hands the scale to the shape builder instead.
btTransform objectPose(const engine::Transform& t) { return toBt(t.position(), t.rotation()); }
btTransform shift(const btVector3& offset) { return btTransform(btQuaternion::getIdentity(), offset); }

// The collider's shape, described as the physics layer describes it; null for a kind not mirrored.
std::unique_ptr<engine::detail::ShapeBuilder> shapeOf(const engine::Collider& collider) {
  auto builder = std::make_unique<engine::detail::ShapeBuilder>(collider.transform().lossyScale());
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    // The builder takes half extents: a 2 m wide box is passed as 1 m.
    builder->box(box->center(), box->size() * 0.5f);
  } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
    builder->sphere(sphere->center(), sphere->radius());
  } else if (const auto* hull = dynamic_cast<const engine::ConvexMeshCollider*>(&collider)) {
    builder->convex(hull->points());
  } else if (const auto* field = dynamic_cast<const engine::HeightfieldCollider*>(&collider)) {
    const auto& grid = field->grid();
    builder->heightfield(grid.columns, grid.rows, grid.cellSpacing, grid.heights, grid.origin);
  } else if (const auto* mesh = dynamic_cast<const engine::TriangleMeshCollider*>(&collider)) {
    builder->triangleMesh(mesh->vertices(), mesh->indices());
  }
  // No cast matched, or nothing was built: the constructor then leaves this collider out.
  if (!builder->shape) return nullptr;
  return builder;
}

// The closest hit that is not the bike itself, tested as the engine tests its suspension rays.
struct SkipSelfRay final : btCollisionWorld::ClosestRayResultCallback {
  SkipSelfRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self(self) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // Rejects the bike at the broadphase proxy, before its shapes are tested, so a wheel ray
  // starting on the bike cannot report the bike as ground.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

}  // namespace

BareTestGround::BareTestGround(TestGroundBike& source) {
  world_.setGravity(btVector3(0, -engine::PhysicsWorld::kGravity, 0));
  engine::Scene& scene = source.scene();
  engine::Rigidbody& bike = source.body();
  const engine::Transform& bikeT = source.bikeObject().transform();

  centerOfMass_ = toBt(bike.centerOfMass());
  const btTransform bikePose = objectPose(bikeT);
  // The start pose moved from the object's origin to the centre of mass: with a centre 0.5 m up, y
  // becomes 0.39 + 0.5 = 0.89.
  start_ = toBt(kBikeStart, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)) * shift(centerOfMass_);
  compound_ = std::make_unique<btCompoundShape>();

  std::vector<engine::Collider*> colliders;
  scene.findObjectsOfType(colliders);
  for (engine::Collider* collider : colliders) {
    if (collider->isTrigger()) continue;  // the test ground has none; rays skip them anyway
    auto shape = shapeOf(*collider);
    if (!shape) continue;
    const btTransform pose = objectPose(collider->transform()) * shape->offset;
    if (collider->attachedRigidbody() == &bike) {
      // World pose to bike frame, then to the centre of mass: a collider 0.3 m above the bike's
      // origin, with the centre of mass at 0.5 m, lands at -0.2 m. Taking the bike's current pose
      // makes this hold wherever the source bike stands.
      compound_->addChildShape(shift(-centerOfMass_) * bikePose.inverse() * pose, shape->shape.get());
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape->shape.get());
      object->setWorldTransform(pose);
      object->setFriction(kFriction);
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      // The mask leaves out the static group, so the ground pieces never pair with each other.
      world_.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      statics_.push_back(std::move(object));
    }
    // Keeps the shape alive: the compound and the static objects only point to it.
    shapes_.push_back(std::move(shape));
  }

  // Without a motion state the body's world transform is read and written directly, as step() and
  // restart() do. The inertia comes from the bike, not from the compound's shapes.
  btRigidBody::btRigidBodyConstructionInfo info(bike.mass(), nullptr, compound_.get(), toBt(bike.inertiaTensor()));
  info.m_friction = kFriction;
  info.m_restitution = 0.0f;
  info.m_startWorldTransform = start_;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setActivationState(DISABLE_DEACTIVATION);
  // Torque from off-centre wheel forces can then change the yaw only.
  body_->setAngularFactor(btVector3(0, 1, 0));
  world_.addRigidBody(body_.get());

  std::vector<engine::Rigidbody*> bodies;
  scene.findObjectsOfType(bodies);
  for (engine::Rigidbody* other : bodies) {
    if (other == &bike) continue;
    Carried carried;
    // Bullet does not add a rigid body that has no shape, so an empty compound stands in.
    carried.shape = std::make_unique<btCompoundShape>();
    carried.offset = bikePose.inverse() * objectPose(other->transform());
    btRigidBody::btRigidBodyConstructionInfo carriedInfo(0.0f, nullptr, carried.shape.get());
    carried.body = std::make_unique<btRigidBody>(carriedInfo);
    carried.body->setCollisionFlags(carried.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    carried.body->setActivationState(DISABLE_DEACTIVATION);
    // As in the game's world: a body without colliders pairs with nothing.
    world_.addRigidBody(carried.body.get(), btBroadphaseProxy::DefaultFilter, 0);
    carried_.push_back(std::move(carried));
  }

  std::vector<WheelCast*> casts;
  source.bikeObject().getComponentsInChildren(casts);
  for (const WheelCast* cast : casts) {
    Wheel wheel;
    wheel.origin = toBt(bikeT.inverseTransformPoint(cast->transform().position()));
    wheel.maxLength = cast->maxSpringLength;
    wheel.stiffness = cast->springStiffness;
    wheel.damping = cast->damping;
    wheels_.push_back(wheel);
  }
}

// The bodies and objects are declared after world_ and so destroyed before it; they must leave the
// world first, or its destructor would touch freed objects.
BareTestGround::~BareTestGround() {
  world_.removeRigidBody(body_.get());
  for (Carried& carried : carried_) world_.removeRigidBody(carried.body.get());
  for (auto& object : statics_) world_.removeCollisionObject(object.get());
}

void BareTestGround::step() {
  btRigidBody& body = *body_;
  // Back from the centre of mass to the bike object's frame, in which the wheel origins and
  // carried offsets are stored.
  const btTransform pose = body.getWorldTransform() * shift(-centerOfMass_);
  const btVector3 up = pose.getBasis().getColumn(1);
  for (Wheel& wheel : wheels_) {
    const btVector3 from = pose * wheel.origin;
    const btVector3 to = from - up * wheel.maxLength;
    SkipSelfRay ray(from, to, &body);
    world_.rayTest(from, to, ray);
    // A wheel in the air adds no force.
    if (!ray.hasHit()) continue;
    // Compression, not spring length: a hit at fraction 0.25 of a 0.6 m ray gives 0.45 m.
    wheel.length = wheel.maxLength * (1.0f - ray.m_closestHitFraction);
    // The damper on the wheel top's closing speed, as the game's wheel has it.
    const btVector3 top = body.getVelocityInLocalPoint(from - body.getCenterOfMassPosition());
    const btVector3 n = ray.m_hitNormalWorld;
    const float speed = top.length();
    // Positive while the wheel top closes on the ground. Dividing by n.up turns speed along the
    // normal into speed along the strut; the 0.5 floor limits this to doubling, so closing at 1
    // m/s with n.up = 0.25 gives 2, not 4. The clamp keeps the result within the top's real speed.
    const float rate = std::clamp(-top.dot(n) / std::max(n.dot(up), 0.5f), -speed, speed);
    // With stiffness 1000, damping 100, 0.45 of 0.6 m compressed and a rate of 1: 750 + 100 = 850
    // N.
    const float force = wheel.length / wheel.maxLength * wheel.stiffness + wheel.damping * rate;
    body.applyForce(up * force, ray.m_hitPointWorld - body.getCenterOfMassPosition());
  }
  // Cruise: push along the heading up to the bike's speed, and turn at its rate.
  const btVector3 forward = pose.getBasis().getColumn(2);
  // Mass times 3 is a push of 3 m/s² whatever the bike weighs; above the cruise speed nothing
  // brakes it.
  if (body.getLinearVelocity().dot(forward) < kCruiseSpeed) body.applyCentralForce(forward * (body.getMass() * 3.0f));
  body.setAngularVelocity(btVector3(0, kTurnRate, 0));
  for (Carried& carried : carried_) {
    const btTransform carriedPose = pose * carried.offset;
    // With no motion state to ask, Bullet needs the kinematic pose written before the step. It
    // follows the bike's pose from before this step.
    carried.body->setWorldTransform(carriedPose);
    carried.body->setInterpolationWorldTransform(carriedPose);
  }
  // Zero substeps makes Bullet advance exactly once by kDt, with no time carried over, and clear
  // the applied forces afterwards.
  world_.stepSimulation(kDt, 0, kDt);
}

// Carried bodies stay where they are until the next step() places them from the body's new pose.
void BareTestGround::restart() {
  body_->setWorldTransform(start_);
  body_->setInterpolationWorldTransform(start_);
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  for (Wheel& wheel : wheels_) wheel.length = 0.0f;
}

}  // namespace bench
