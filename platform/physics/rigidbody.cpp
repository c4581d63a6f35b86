/*
 * Keeps a body's settings and sums its forces, while the Bullet object sits in a record owned by
 * the world. Numeric setters check their input before storing it. A new mass, kinematic state or
 * continuous collision setting only marks the record and the world dirty, so the rebuild waits for
 * the next refresh or step; velocities, gravity and set moments go straight to a live Bullet body.
 * Forces and torques add up in pending_, already turned into accelerations or velocity changes.
 * The body joins the world in onEnable and leaves it in onDisable, onDestroy or the destructor.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/value_range.h"
#include "platform/math/vectors.h"
#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/world_impl.h"

namespace engine {

namespace {
void require(bool ok, const Rigidbody& body, const char* what) {
  if (!ok) {
    throw EngineError(std::string("Rigidbody on '") + body.gameObject().name() + "' refused " + what);
  }
}
std::string who(const Rigidbody& body) { return "Rigidbody on '" + body.gameObject().name() + "'"; }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody::setMass(float kg) {
  ranges::kMass.require(kg, [this] { return who(*this); });
  // An unchanged mass must not cost a rebuild.
  if (kg == mass_) return;
  mass_ = kg;
  if (record_) record_->dirty = true;
  if (world_) world_->markDirty();
}

void Rigidbody::setDrag(float perSecond) {
  ranges::kDrag.require(perSecond, [this] { return who(*this); });
  drag_ = perSecond;
}

void Rigidbody::setAngularDrag(float perSecond) {
  ranges::kDrag.require(perSecond, [this] { return who(*this); });
  angularDrag_ = perSecond;
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
  // kUnlimited is infinity, so it is let past the range check.
  if (radiansPerSecond != kUnlimited) ranges::kAngularSpeed.require(radiansPerSecond, [this] { return who(*this); });
  maxAngularVelocity_ = radiansPerSecond;
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  if (record_ && record_->rigid) {
    record_->rigid->setGravity(use ? btVector3(0, -PhysicsWorld::kGravity, 0) : btVector3(0, 0, 0));
  }
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (record_) record_->dirty = true;
  if (world_) world_->markDirty();
}

void Rigidbody::setContinuousCollision(bool on) {
  if (on == continuousCollision_) return;
  continuousCollision_ = on;
  if (record_) record_->dirty = true;
  if (world_) world_->markDirty();
}

Vec3 Rigidbody::centerOfMass() const {
  // A pending rebuild may recompute the centre, so even this const read can rebuild the world.
  if (world_) world_->refresh();
  return centerOfMass_;
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  ranges::kOffset.require(local, [this] { return who(*this); });
  // Set before the comparison: setting the value already in use must still pin it against later
  // recomputing.
  centerOfMassSet_ = true;
  if (local == centerOfMass_) return;
  centerOfMass_ = local;
  if (world_) world_->centerOfMassChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
  centerOfMassSet_ = false;
  if (record_) record_->dirty = true;
  if (world_) world_->markDirty();
}

// The local offset is turned but not scaled: a body at (10, 0, 0) turned 90° about y with centre
// (0, 0, 1) gives (11, 0, 0).
Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

Vec3 Rigidbody::inertiaTensor() const {
  if (world_) world_->refresh();
  return inertia_;
}

void Rigidbody::setInertiaTensor(const Vec3& moments) {
  ranges::kInertia.require(moments, [this] { return who(*this); });
  inertiaSet_ = true;
  inertia_ = moments;
  // Bullet expects zero mass on a kinematic body, so mass_ is not written to one.
  if (record_ && record_->rigid && !kinematic_) {
    record_->rigid->setMassProps(mass_, detail::toBt(moments));
    // setMassProps changes only the local inverse inertia; this brings the world-space one in
    // line.
    record_->rigid->updateInertiaTensor();
  }
}

void Rigidbody::resetInertiaTensor() {
  inertiaSet_ = false;
  if (record_) record_->dirty = true;
  if (world_) world_->markDirty();
}

Vec3 Rigidbody::velocity() const {
  return record_ && record_->rigid ? detail::fromBt(record_->rigid->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& metresPerSecond) {
  require(isFinite(metresPerSecond), *this, "a non-finite velocity");
  velocity_ = metresPerSecond;
  if (record_ && record_->rigid) record_->rigid->setLinearVelocity(detail::toBt(metresPerSecond));
}

Vec3 Rigidbody::angularVelocity() const {
  return record_ && record_->rigid ? detail::fromBt(record_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& radiansPerSecond) {
  require(isFinite(radiansPerSecond), *this, "a non-finite angular velocity");
  angularVelocity_ = radiansPerSecond;
  if (record_ && record_->rigid) record_->rigid->setAngularVelocity(detail::toBt(radiansPerSecond));
}

Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
  // With velocity (0, 0, 5), spin (0, 2, 0) and a point 3 m along x from the centre, the cross
  // product is (0, 0, -6) and the result (0, 0, -1).
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

// The moments hold along the body's axes, so the torque is turned into that frame, divided, and
// turned back. Unrotated, torque (4, 10, 3) over moments (2, 5, 0) gives (2, 2, 0).
Vec3 Rigidbody::inverseInertiaTimesWorld(const Vec3& worldTorque) const {
  const Quat r = rotation();
  const Vec3 local = glm::inverse(r) * worldTorque;
  // A zero moment means that axis cannot turn.
  const Vec3 inertia = inertiaTensor();
  const Vec3 scaled(inertia.x > 0.0f ? local.x / inertia.x : 0.0f, inertia.y > 0.0f ? local.y / inertia.y : 0.0f,
                    inertia.z > 0.0f ? local.z / inertia.z : 0.0f);
  return r * scaled;
}

// Force and Impulse divide by the mass at the time of the call, so a later setMass does not
// rescale what is queued. For 2 kg, a force of 10 N adds 5 m/s².
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  require(isFinite(force), *this, "a non-finite force");
  switch (mode) {
    case ForceMode::Force: pending_.linearAcceleration += force / mass_; break;
    case ForceMode::Acceleration: pending_.linearAcceleration += force; break;
    case ForceMode::Impulse: pending_.linearVelocityChange += force / mass_; break;
    case ForceMode::VelocityChange: pending_.linearVelocityChange += force; break;
  }
}

// Callers have already checked that the torque is finite.
void Rigidbody::addTorqueChecked(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pending_.angularAcceleration += inverseInertiaTimesWorld(torque); break;
    case ForceMode::Acceleration: pending_.angularAcceleration += torque; break;
    case ForceMode::Impulse: pending_.angularVelocityChange += inverseInertiaTimesWorld(torque); break;
    case ForceMode::VelocityChange: pending_.angularVelocityChange += torque; break;
  }
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  // Both inputs are checked before anything is queued, so a bad point cannot leave the linear half
  // behind.
  require(isFinite(force) && isFinite(worldPoint), *this, "a non-finite force or point");
  addForce(force, mode);
  // A force (0, 10, 0) applied 2 m along x from the centre of mass gives the torque (0, 0, 20).
  addTorqueChecked(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  require(isFinite(torque), *this, "a non-finite torque");
  addTorqueChecked(torque, mode);
}

// The first body enabled in a scene creates the world if there is none.
void Rigidbody::onEnable() { PhysicsWorld::ensure(scene()).addBody(*this); }

void Rigidbody::onDisable() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody::onDestroy() {
  if (world_) world_->removeBody(*this);
}

}  // namespace engine
