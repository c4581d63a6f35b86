/*
 * Runs one scene's rigid-body simulation on Bullet and reports touches to components. Registration
 * only creates records and sets a dirty flag; rebuild later turns the records into Bullet bodies
 * and static objects and frees those whose owner is gone. A step then flows one way: changed
 * transforms and gathered forces go into Bullet, the world advances once, poses come back, and the
 * contact pairs are compared with the previous step's to tell enter, stay and exit. Records must
 * outlive that comparison, so no rebuild runs while hooks are being called.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/system_order.h"
#include "platform/math/vectors.h"
#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/continuous_collision.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/physics_material.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::fromBt;
using detail::toBt;

namespace detail {
// Adds version + 1 for the transform and its parents up to, but not including, `stop`. With
// versions 3 and 5 on a child and its root the stamp is 4 + 6 = 10, or 4 when the root is `stop`.
// The + 1 lets an ancestor still at version 0 count, so a change of depth shows too. Callers
// compare stamps only for equality.
unsigned long long poseStamp(const Transform& t, const Transform* stop) {
  unsigned long long sum = 0;
  for (const Transform* p = &t; p && p != stop; p = p->parent()) sum += p->version() + 1;
  return sum;
}
}  // namespace detail

namespace {

// Contact points farther apart than this are Bullet's look-ahead, not a touch (m).
constexpr float kContactSlop = 0.01f;
// Below this tangential speed at a contact the surfaces stick and the static friction holds (m/s).
constexpr float kStickSpeed = 0.05f;
// Stands in for both static and dynamic friction when a collider has no material.
constexpr float kDefaultFriction = 0.6f;

// Carries position and rotation only, since a Bullet transform holds no scale; scale is given to
// the ShapeBuilder in rebuild instead.
btTransform objectPose(const Transform& t) { return toBt(t.position(), t.rotation()); }

// Multiplied on the right of a pose, it moves along the pose's own axes: objectPose * shift(com)
// gives the centre-of-mass pose Bullet works with, and that pose * shift(-com) gives the object's
// pose back.
btTransform shift(const Vec3& offset) { return btTransform(btQuaternion::getIdentity(), toBt(offset)); }

// The user index tells which record type the user pointer holds, so the two must be set together,
// as buildStandalone and rebuildBody do.
const ColliderRecord* recordAt(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == detail::kColliderObject)
    return static_cast<const ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() == detail::kBodyObject) {
    const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    // The child index counts in the order of `children`, which is also the order of the compound's
    // shapes. An index outside the list, such as -1 from a body that collides with its one shape
    // directly, falls through to the first child.
    if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) return body->children[childIndex];
    return body->children.empty() ? nullptr : body->children.front();
  }
  return nullptr;
}

// Also copes with a record whose collider was removed and that still waits for rebuild: it gets
// the default friction.
void materialOf(const ColliderRecord* record, float& stick, float& slide) {
  const PhysicsMaterial* material = record && record->collider ? record->collider->material() : nullptr;
  stick = material ? material->staticFriction : kDefaultFriction;
  slide = material ? material->dynamicFriction : kDefaultFriction;
}

// Average of the two colliders' frictions: static while the surfaces stick, dynamic while they slide.
float combinedFriction(const btManifoldPoint& point, const btCollisionObject* a, const btCollisionObject* b) {
  // Each surface's velocity is taken at the contact point, so spin counts as well as travel.
  // Objects that are not rigid bodies keep the zero velocity set here.
  float stickA, slideA, stickB, slideB;
  materialOf(recordAt(a, point.m_index0), stickA, slideA);
  materialOf(recordAt(b, point.m_index1), stickB, slideB);
  btVector3 va(0, 0, 0), vb(0, 0, 0);
  if (const btRigidBody* ra = btRigidBody::upcast(a))
    va = ra->getVelocityInLocalPoint(point.getPositionWorldOnA() - ra->getCenterOfMassPosition());
  if (const btRigidBody* rb = btRigidBody::upcast(b))
    vb = rb->getVelocityInLocalPoint(point.getPositionWorldOnB() - rb->getCenterOfMassPosition());
  btVector3 relative = va - vb;
  // Takes out the part along the normal and leaves the sliding speed. A relative velocity of
  // (0.03, -2, 0) on a floor with normal (0, 1, 0) becomes (0.03, 0, 0); its square 0.0009 is
  // below 0.05 * 0.05 = 0.0025, so the contact sticks.
  relative -= point.m_normalWorldOnB * relative.dot(point.m_normalWorldOnB);
  const bool sticking = relative.length2() < kStickSpeed * kStickSpeed;
  return sticking ? 0.5f * (stickA + stickB) : 0.5f * (slideA + slideB);
}

// Bullet calls it for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which buildStandalone and
// rebuildBody both set. It replaces Bullet's own product of the two frictions and removes all
// bounce.
bool onContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                    const btCollisionObjectWrapper* b, int, int) {
  point.m_combinedFriction = combinedFriction(point, a->getCollisionObject(), b->getCollisionObject());
  point.m_combinedRestitution = 0.0f;
  return true;
}

// Finds the closest solid hit and remembers which child of a compound it was, so that raycast can
// name the collider through recordAt.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
      : ClosestRayResultCallback(from, to), ignore(skip) {
    // Bullet's default ray test against convex shapes (boxes, hulls) is off by centimetres, which
    // makes suspension rays over a crate or a ramp shake; the GJK test is exact to the margin.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // Besides filtering, it may settle a box itself: hitBoxFace then writes any hit straight into
  // the result fields, and returning false keeps Bullet from testing that box again.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Objects without contact response are the triggers, so rays pass through them.
    if (object == ignore || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    // A lone box (a test track's ground, a crate) is met exactly and cheaply here on its faces;
    // Bullet's convex cast costs four times as much, and every suspension casts every step. Near
    // an edge, where Bullet rounds the box by its margin, and from inside it, Bullet decides.
    if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // The method is const in Bullet's interface, yet a face hit has to be stored, hence the
      // cast.
      return !const_cast<RayCallback*>(this)->hitBoxFace(*object);
    }
    return true;
  }
  // The slab test in the box's own frame. True when it settled the box: a miss, a hit no nearer
  // than the closest so far, or a hit on a face clear of the rounded edges.
  bool hitBoxFace(const btCollisionObject& object) {
    const btBoxShape& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform& pose = object.getWorldTransform();
    const btVector3 from = pose.invXform(m_rayFromWorld);
    const btVector3 delta = pose.invXform(m_rayToWorld) - from;
    // `enter` and `exit` are fractions of the ray. For half size 1 and a ray along x from -3 to 7,
    // near is (-1 + 3) / 10 = 0.2 and far (1 + 3) / 10 = 0.4: the ray enters at x = -1 through the
    // negative face, and the local normal is (-1, 0, 0).
    btScalar enter = 0.0f, exit = 1.0f, enterSign = 0.0f;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
      // A ray parallel to this pair of faces would divide by almost zero. It misses if it runs
      // outside them; otherwise this axis sets no limit.
      if (std::fabs(delta[axis]) < 1e-12f) {
        if (std::fabs(from[axis]) > half[axis]) return true;
        continue;
      }
      btScalar near = (-half[axis] - from[axis]) / delta[axis];
      btScalar far = (half[axis] - from[axis]) / delta[axis];
      btScalar sign = -1.0f;  // in through the face on the negative side
      if (near > far) {
        std::swap(near, far);
        sign = 1.0f;
      }
      if (near > enter) {
        enter = near;
        enterAxis = axis;
        enterSign = sign;
      }
      exit = std::min(exit, far);
      // The ray has left one slab before entering another, so it misses; the same test catches a
      // box that lies beyond the ray's end or behind its start.
      if (enter > exit) return true;
    }
    if (enter >= m_closestHitFraction) return true;
    // No face was crossed after the start, so the ray begins inside the box or on its surface.
    if (enterAxis < 0) return false;
    const btVector3 onFace = from + delta * enter;
    for (int axis = 0; axis < 3; ++axis) {
      // On the other two axes the hit must stay at least one margin away from the edge, where the
      // flat face and Bullet's rounded box agree.
      if (axis != enterAxis && std::fabs(onFace[axis]) > half[axis] - box.getMargin()) return false;
    }
    btVector3 localNormal(0, 0, 0);
    localNormal[enterAxis] = enterSign;
    // Fills the same fields that ClosestRayResultCallback::addSingleResult would. The lowered
    // fraction also makes Bullet and later calls here discard anything farther away.
    m_closestHitFraction = enter;
    m_collisionObject = &object;
    m_hitNormalWorld = pose.getBasis() * localNormal;
    m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, enter);
    // Clears the child index an earlier, farther compound hit may have left, which would otherwise
    // be read as belonging to this object.
    childIndex = -1;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex. For a standalone mesh it
    // is a triangle number, which does no harm because recordAt ignores the index there.
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const btCollisionObject* ignore;
  int childIndex = -1;
};

// Calls `hook` on every live component of `object`; hooks may add components or destroy things.
template <class Hook>
void forEachLiveComponent(GameObject& object, const char* operation, Hook hook) {
  const auto& components = object.components();
  // Walks by index and reads the size anew each time, because a hook that adds a component may
  // move the list's storage. Components added that way are visited in the same pass.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->isActiveAndEnabled()) runGuarded(operation, c, [&] { hook(*c); });
  }
}

}  // namespace

// --- Impl -----------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& owner) : scene(owner) {
  world.setGravity(btVector3(0, -PhysicsWorld::kGravity, 0));
  // Bullet's hook for new contact points is process-wide; ours is stateless, so every world shares it.
  gContactAddedCallback = &onContactAdded;
  // deliver swaps the two lists instead of copying them, so both keep their storage from step to
  // step.
  current.reserve(64);
  previous.reserve(64);
}

// The world holds plain pointers to objects that the records own, so all of them are taken out
// before the records are freed. Bodies go first, while the joints can still be told about them.
PhysicsWorld::Impl::~Impl() {
  for (auto& body : bodies) removeRigid(*body);
  for (auto& collider : colliders) removeStandalone(*collider);
}

// Null while the body is not registered with a world.
BodyRecord* PhysicsWorld::Impl::recordOf(const Rigidbody& body) const { return body.record_; }

// The cast only removes the const that recordAt added; the user pointers were set from mutable
// records.
ColliderRecord* PhysicsWorld::Impl::colliderAt(const btCollisionObject* object, int childIndex) const {
  return const_cast<ColliderRecord*>(recordAt(object, childIndex));
}

// Does nothing when the collider has no object of its own, so callers need not check.
void PhysicsWorld::Impl::removeStandalone(ColliderRecord& record) {
  if (record.standalone) {
    // The last step's look-ahead contacts may hold the object; the next step makes them anew.
    world.releaseSweptContacts();
    world.removeCollisionObject(record.standalone.get());
    record.standalone.reset();
  }
}

// Joints hear of the body while it still exists, and the shapes are released last because the body
// points to them. The shapes are reset even without a Bullet body, since an unsimulated kinematic
// body has a compound too.
void PhysicsWorld::Impl::removeRigid(BodyRecord& record) {
  if (record.rigid) {
    // The last step's look-ahead contacts may hold the body; the next step makes them anew.
    world.releaseSweptContacts();
    joints.bodyRemoved(*record.rigid);
    world.removeRigidBody(record.rigid.get());
    record.rigid.reset();
  }
  record.compound.reset();
  record.sweptShape.reset();
}

// Makes the object for a collider that is no part of a body's compound: scenery, or a trigger.
// record.shape->shape must exist, and any earlier object must have been removed already.
void PhysicsWorld::Impl::buildStandalone(ColliderRecord& record) {
  Collider& collider = *record.collider;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape->shape.get());
  object->setWorldTransform(objectPose(collider.transform()) * record.shape->offset);
  object->setUserPointer(&record);
  object->setUserIndex(detail::kColliderObject);
  object->setFriction(kDefaultFriction);
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  const bool onBody = record.owner != nullptr;
  const int group = record.trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
  // Among the objects built here, those with an owner are triggers riding on a body; they must
  // also detect scenery. The rest leave out the static group, so scenery is not paired with
  // scenery, nor a fixed trigger with the scenery around it.
  const int mask =
      onBody ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  world.addCollisionObject(object.get(), group, mask);
  record.standalone = std::move(object);
  record.poseStamp = detail::poseStamp(collider.transform());
}

// Brings Bullet's objects in line with the records in a fixed order: drop what is gone, decide
// which body each collider belongs to, then rebuild the bodies marked dirty. It frees records, so
// it must not run while deliver is walking the pairs that point to them.
void PhysicsWorld::Impl::rebuild() {
  if (!dirty) return;
  dirty = false;
  joints.markStale();

  // Forget contacts of records about to be freed.
  auto gone = [](const ColliderRecord* r) { return r->collider == nullptr; };
  // A pair dropped here gets no exit call. Erasing keeps the remaining pairs in order, which
  // deliver relies on.
  std::erase_if(previous, [&](const Pair& p) { return gone(p.a) || gone(p.b); });

  for (auto& record : colliders) {
    if (record->collider) continue;
    // The body still has this collider's shape in its compound, so it must be rebuilt without it.
    if (record->body) record->body->dirty = true;
    removeStandalone(*record);
  }
  std::erase_if(colliders, [](const auto& r) { return r->collider == nullptr; });
  for (auto& body : bodies) {
    if (body->body) continue;
    removeRigid(*body);
    // Cuts the links to the body record before it is freed just below; the next loop reads
    // record->body.
    for (auto& c : colliders) {
      if (c->body == body.get()) c->body = nullptr;
    }
  }
  std::erase_if(bodies, [](const auto& b) { return b->body == nullptr; });

  // Which body each collider belongs to now.
  for (auto& record : colliders) {
    Collider& collider = *record->collider;
    // A collider whose body is not registered counts as having none, so a solid one stands as a
    // static object for the time being.
    Rigidbody* owner = collider.attachedRigidbody();
    if (owner && !owner->record_) owner = nullptr;  // not registered yet: it marks us dirty when it is
    const bool trigger = collider.isTrigger();
    // Nothing to do while the owner and the trigger state are the same. removeBody clears `built`
    // to force a collider past this test.
    if (record->built && owner == record->owner && trigger == record->trigger) continue;
    if (record->body) record->body->dirty = true;
    removeStandalone(*record);
    record->owner = owner;
    record->trigger = trigger;
    record->body = nullptr;
    // The shape is described once and then reused when the collider changes body or becomes a
    // trigger, since neither affects its form.
    if (!record->shape) {
      record->shape = std::make_unique<detail::ShapeBuilder>(collider.transform().lossyScale());
      collider.describeShape(*record->shape);
    }
    // Set before the early exits below, so a collider without a shape or a refused mesh is not
    // tried, and reported, again on each rebuild.
    record->built = true;
    if (!record->shape->shape) continue;
    if (owner && !trigger && record->shape->concave) {
      Log::error("Physics: a triangle mesh or heightfield cannot move with a body; '" + collider.gameObject().name() +
                 "' is ignored");
      continue;
    }
    if (owner && !trigger) {
      record->body = owner->record_;
      record->body->dirty = true;
    } else {
      buildStandalone(*record);
    }
  }

  // Waits until all colliders are assigned, because rebuildBody gathers its children by searching
  // the whole collider list.
  for (auto& body : bodies) {
    if (body->dirty) rebuildBody(*body);
  }
}

// Replaces the Bullet body with a fresh one: collects the child colliders, works out mass centre
// and inertia, builds the compound around that centre and restores the motion. The order matters,
// because the inertia needs the centre and the compound needs both the centre and the children.
void PhysicsWorld::Impl::rebuildBody(BodyRecord& record) {
  Rigidbody& body = *record.body;
  record.dirty = false;
  // Read before removeRigid destroys the Bullet body, and handed to the new one near the end.
  const Vec3 velocity = body.velocity();
  const Vec3 angular = body.angularVelocity();
  removeRigid(record);

  Transform& bodyT = body.transform();
  if (!isFinite(bodyT.position()) || !isFinite(bodyT.rotation())) {
    Log::error("Physics: refused a non-finite pose of '" + body.gameObject().name() +
               "'; the body starts at the origin");
    bodyT.setPositionAndRotation(Vec3(0.0f), identityRotation());
  }
  const btTransform bodyPose = objectPose(bodyT);
  const btTransform toBody = bodyPose.inverse();
  record.children.clear();
  float totalVolume = 0.0f;
  for (auto& c : colliders) {
    if (c->body != &record) continue;
    c->localToOwner = toBody * objectPose(c->collider->transform()) * c->shape->offset;
    // Counts only the transforms between the collider and the body, so moving the body itself does
    // not look like a moved child.
    c->poseStamp = detail::poseStamp(c->collider->transform(), &bodyT);
    // Must match the order of addChildShape below: recordAt and updateChildTransform both use it
    // to find the child.
    c->childIndex = static_cast<int>(record.children.size());
    record.children.push_back(c.get());
    totalVolume += c->shape->volume;
  }

  // Mass split by volume; centre and moments from the children, unless the game set them.
  const float mass = body.mass_;
  // With a mass of 12 and volumes 1 and 3, the children weigh 3 and 9. If no child has a volume,
  // they share the mass equally, which avoids a division by zero.
  auto childMass = [&](const ColliderRecord* c) {
    return totalVolume > 0.0f ? mass * c->shape->volume / totalVolume
                              : mass / static_cast<float>(record.children.size());
  };
  Vec3 com(0.0f);
  for (const ColliderRecord* c : record.children) com += childMass(c) * fromBt(c->localToOwner.getOrigin());
  // Turns the weighted sum into a mean: 3 kg at x = 0 and 9 kg at x = 4 give 36 / 12 = 3. Without
  // children the centre stays at the body's origin.
  if (!record.children.empty()) com /= mass;
  if (body.centerOfMassSet_) com = body.centerOfMass_;
  if (!body.inertiaSet_) {
    // Sums the children's inertia about the common centre, in the body's axes.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const ColliderRecord* c : record.children) {
      const float m = childMass(c);
      btVector3 local;
      c->shape->shape->calculateLocalInertia(m, local);
      const btMatrix3x3 r = c->localToOwner.getBasis();
      btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      // Turns the shape's own moments into the body's axes.
      btMatrix3x3 rotated = r * diag * r.transpose();
      const btVector3 d = c->localToOwner.getOrigin() - toBt(com);
      const btScalar d2 = d.length2();
      for (int i = 0; i < 3; ++i) {
        // The parallel axis theorem moves the tensor from the child's centre to the body's. For 3
        // kg at d = (3, 0, 0), d2 is 9, so x gains nothing while y and z gain 27 each.
        for (int j = 0; j < 3; ++j) rotated[i][j] += m * ((i == j ? d2 : 0.0f) - d[i] * d[j]);
      }
      tensor = btMatrix3x3(tensor[0] + rotated[0], tensor[1] + rotated[1], tensor[2] + rotated[2]);
    }
    // btRigidBody takes three moments about its own axes, so only the diagonal is used.
    Vec3 moments(tensor[0][0], tensor[1][1], tensor[2][2]);
    // A body without colliders turns like a unit cube of its mass.
    if (record.children.empty()) moments = Vec3(mass / 6.0f);
    // Bullet reads a moment of exactly zero as an axis that cannot turn, so each one gets a small
    // lower bound.
    body.inertia_ = glm::max(moments, Vec3(1e-6f));
  }
  body.centerOfMass_ = com;
  // The centre the Bullet objects are built around. Conversions between object and Bullet poses
  // must use this value, since body.centerOfMass_ can change before it is applied.
  record.appliedCenterOfMass = com;

  record.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.children.size()));
  for (const ColliderRecord* c : record.children) {
    // Bullet puts a body's origin at its centre of mass, so the children move the other way: with
    // the centre at y = 1, a child at y = 1.5 sits at y = 0.5 in the compound.
    record.compound->addChildShape(shift(-com) * c->localToOwner, c->shape->shape.get());
  }
  const bool kinematic = body.kinematic_;
  // A kinematic body with nothing to touch and nothing held to it (a riding rider's ragdoll) takes
  // no part in the simulation until it turns dynamic, gains a collider or a dynamic body is joined.
  if (kinematic && record.children.empty() && !joints.holdsToDynamic(body)) {
    // Leaves record.rigid null. applyForces and writeBack skip kinematic bodies before they touch
    // it, and syncPoses, applyIgnoredPairs, ignoreCollisions and centerOfMassChanged test for it.
    record.poseStamp = detail::poseStamp(bodyT);
    record.lastFinitePose = bodyPose;
    return;
  }
  const bool continuous = body.continuousCollision_ && !kinematic;
  // A mass of zero tells Bullet that forces do not move the body. shapeForBody may choose
  // something other than the compound, so other methods compare the shape in use with it before
  // relying on it.
  btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr,
                                                detail::shapeForBody(*record.compound, continuous, record.sweptShape),
                                                kinematic ? btVector3(0, 0, 0) : toBt(body.inertia_));
  info.m_friction = kDefaultFriction;
  info.m_restitution = 0.0f;
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  info.m_startWorldTransform = bodyPose * shift(com);
  record.rigid = std::make_unique<btRigidBody>(info);
  btRigidBody& rigid = *record.rigid;
  int flags = rigid.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rigid.setCollisionFlags(flags);
  // Keeps the body from falling asleep; applyForces sets velocities directly and never wakes it.
  rigid.setActivationState(DISABLE_DEACTIVATION);
  detail::applyContinuousCollision(rigid, continuous);
  rigid.setUserPointer(&record);
  rigid.setUserIndex(detail::kBodyObject);
  if (record.children.empty()) {
    // Nothing to touch (a rider's kinematic root, a body whose colliders come later): kept out of
    // the broadphase, where an empty compound's bounds would pair it with everything.
    world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, 0);
  } else {
    world.addRigidBody(&rigid);
  }
  // Must follow addRigidBody, which gives a dynamic body the world's gravity and would undo the
  // choice made here.
  rigid.setGravity(body.useGravity_ ? btVector3(0, -PhysicsWorld::kGravity, 0) : btVector3(0, 0, 0));
  // A kinematic body gets no velocity here, because Bullet derives it from the body's movement.
  if (!kinematic) {
    rigid.setLinearVelocity(toBt(velocity));
    rigid.setAngularVelocity(toBt(angular));
  }
  record.poseStamp = detail::poseStamp(bodyT);
  record.lastFinitePose = bodyPose;

  // The ignore lists live on the Bullet bodies, so a new one starts without them and they are
  // filled in again from the stored pairs.
  applyIgnoredPairs(record);

  // Triggers riding on this body must not report the body itself.
  for (auto& c : colliders) {
    if (c->owner == &body && c->standalone) c->standalone->setIgnoreCollisionCheck(&rigid, true);
  }
}

// Needs record.rigid. A partner without a Bullet body is skipped; the pair is then applied when
// that partner is rebuilt, as the list is searched from either side.
void PhysicsWorld::Impl::applyIgnoredPairs(BodyRecord& record) {
  for (const auto& [a, b] : ignoredPairs) {
    const Rigidbody* other = a == record.body ? b : b == record.body ? a : nullptr;
    if (!other || !other->record_ || !other->record_->rigid) continue;
    record.rigid->setIgnoreCollisionCheck(other->record_->rigid.get(), true);
    other->record_->rigid->setIgnoreCollisionCheck(record.rigid.get(), true);
  }
}

// Carries transform changes made outside the simulation into Bullet. Stamps decide what moved, and
// writeBack renews them after its own writes, so the simulation's results are not mistaken for a
// move by the game.
void PhysicsWorld::Impl::syncPoses() {
  for (auto& record : bodies) {
    if (!record->rigid) continue;  // not simulated
    Rigidbody& body = *record->body;
    const Transform& t = body.transform();
    btRigidBody& rigid = *record->rigid;
    const unsigned long long stamp = detail::poseStamp(t);
    if (stamp != record->poseStamp) {
      const Vec3 p = t.position();
      const Quat q = t.rotation();
      if (isFinite(p) && isFinite(q)) {
        const btTransform pose = toBt(p, q) * shift(record->appliedCenterOfMass);
        rigid.setWorldTransform(pose);
        // A kinematic body follows its object: Bullet takes its velocity from the move over the
        // step, so the bodies it pushes or holds move with it. Any other body is teleported.
        if (!body.kinematic_) rigid.setInterpolationWorldTransform(pose);
        // Stores the object's pose, not the centre-of-mass pose; putBackToLastFinitePose adds the
        // shift itself.
        record->lastFinitePose = toBt(p, q);
      } else {
        Log::error("Physics: refused a non-finite pose of '" + body.gameObject().name() +
                   "'; the body stays where it was");
        const btTransform pose = rigid.getWorldTransform() * shift(-record->appliedCenterOfMass);
        body.transform().setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
      }
      // Computed again rather than copied from `stamp`, because the refusal above writes to the
      // transform and changes its versions.
      record->poseStamp = detail::poseStamp(t);
    }
    bool childMoved = false;
    for (std::size_t i = 0; i < record->children.size(); ++i) {
      ColliderRecord& c = *record->children[i];
      const unsigned long long childStamp = detail::poseStamp(c.collider->transform(), &t);
      if (childStamp == c.poseStamp) continue;
      c.poseStamp = childStamp;
      const btTransform moved = objectPose(t).inverse() * objectPose(c.collider->transform()) * c.shape->offset;
      // A sphere turned about its centre is the same shape (a bike turns its front wheel's sphere
      // every step): only the frame is kept, the compound is left as it is.
      const bool sameSphere = c.shape->shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                              (moved.getOrigin() - c.localToOwner.getOrigin()).length2() < 1e-12f;
      c.localToOwner = moved;
      if (sameSphere) continue;
      // The last argument puts off the bounds update, so that several moved children cost a single
      // recalculation after the loop.
      record->compound->updateChildTransform(static_cast<int>(i), shift(-record->appliedCenterOfMass) * c.localToOwner,
                                             false);
      childMoved = true;
    }
    if (childMoved) record->compound->recalculateLocalAabb();
    // A body that collides with its one shape directly (see shapeForBody) takes the move on rebuild.
    if (childMoved && rigid.getCollisionShape() != record->compound.get()) record->dirty = dirty = true;
  }
  for (auto& record : colliders) {
    if (!record->standalone) continue;
    const Transform& t = record->collider->transform();
    if (record->owner) {
      // Triggers on a body move with it every step.
      record->standalone->setWorldTransform(objectPose(t) * record->shape->offset);
      continue;
    }
    const unsigned long long stamp = detail::poseStamp(t);
    if (stamp == record->poseStamp) continue;
    // Stored before the check, so a bad pose is reported once per change and not at each step; the
    // object stays where it was.
    record->poseStamp = stamp;
    if (!isFinite(t.position()) || !isFinite(t.rotation())) {
      Log::error("Physics: refused a non-finite pose of collider '" + record->collider->gameObject().name() + "'");
      continue;
    }
    record->standalone->setWorldTransform(objectPose(t) * record->shape->offset);
    world.updateSingleAabb(record->standalone.get());
  }
}

// Adds what was gathered since the last step to the velocities, then applies drag and the spin
// limit. Gravity is not included: Bullet adds it during the step.
void PhysicsWorld::Impl::applyForces(float seconds) {
  for (auto& record : bodies) {
    Rigidbody& body = *record->body;
    Rigidbody::Pending pending = body.pending_;
    // Cleared for kinematic bodies as well, so forces gathered in that state do not strike when
    // the body turns dynamic.
    body.pending_ = {};
    if (body.kinematic_) continue;
    btRigidBody& rigid = *record->rigid;
    Vec3 v = fromBt(rigid.getLinearVelocity()) + pending.linearAcceleration * seconds + pending.linearVelocityChange;
    Vec3 w = fromBt(rigid.getAngularVelocity()) + pending.angularAcceleration * seconds + pending.angularVelocityChange;
    // Dividing, rather than subtracting a share, only ever shrinks the velocity, however large the
    // drag. With drag 5 and a step of 0.02 s, a speed of 10 becomes 10 / 1.1, about 9.09.
    v /= 1.0f + body.drag_ * seconds;
    w /= 1.0f + body.angularDrag_ * seconds;
    const float speed = glm::length(w);
    // Scales the whole vector, so the axis of rotation is kept: a speed of 10 with a limit of 7 is
    // multiplied by 0.7.
    if (speed > body.maxAngularVelocity_) w *= body.maxAngularVelocity_ / speed;
    if (!isFinite(v) || !isFinite(w)) {
      // Finite inputs can still overflow when summed; the solver must never see the result.
      // Whatever causes it usually does so every step: one line says so.
      if (!record->reportedOverflow) {
        Log::error("Physics: dropped the forces on '" + body.gameObject().name() +
                   "': they overflow (said once; later steps drop them silently)");
        record->reportedOverflow = true;
      }
      // Bullet keeps the velocities it had; the gathered forces and this step's drag are both
      // lost.
      continue;
    }
    rigid.setLinearVelocity(toBt(v));
    rigid.setAngularVelocity(toBt(w));
  }
}

// Copies the simulated poses to the transforms of the dynamic bodies. Kinematic bodies are led by
// their transforms, so nothing is written for them.
void PhysicsWorld::Impl::writeBack() {
  for (auto& record : bodies) {
    Rigidbody& body = *record->body;
    if (body.kinematic_) continue;
    btRigidBody& rigid = *record->rigid;
    const btVector3 w = rigid.getAngularVelocity();
    const float speed = w.length();
    // Contacts and joints can add spin during the step, after applyForces set its limit, so the
    // limit is applied again.
    if (speed > body.maxAngularVelocity_) rigid.setAngularVelocity(w * (body.maxAngularVelocity_ / speed));
    btTransform pose = rigid.getWorldTransform() * shift(-record->appliedCenterOfMass);
    if (isFinite(fromBt(pose.getOrigin())) && isFinite(fromBt(pose.getRotation())) &&
        isFinite(fromBt(rigid.getLinearVelocity())) && isFinite(fromBt(rigid.getAngularVelocity()))) {
      record->lastFinitePose = pose;
    } else {
      putBackToLastFinitePose(*record);
      pose = record->lastFinitePose;
    }
    body.transform().setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
    // Marks the pose just written as known, or syncPoses would take it for a teleport in the next
    // step.
    record->poseStamp = detail::poseStamp(body.transform());
  }
}

// Extreme but finite values (a mass of 3e38 kg) can still overflow inside the solver. Nothing
// else may ever read the result: the body goes back to where it last was finite, at rest.
void PhysicsWorld::Impl::putBackToLastFinitePose(BodyRecord& record) {
  btRigidBody& rigid = *record.rigid;
  const btTransform pose = record.lastFinitePose * shift(record.appliedCenterOfMass);
  rigid.setWorldTransform(pose);
  // Bullet keeps a second pose and velocity for interpolation and motion prediction; left alone,
  // they would carry the bad values into the next step.
  rigid.setInterpolationWorldTransform(pose);
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  rigid.clearForces();
  // Bullet takes a body whose bounds overflowed out of the simulation; this one stays in it.
  rigid.forceActivationState(DISABLE_DEACTIVATION);
  world.updateSingleAabb(&rigid);
  if (!record.reportedNonFinite) {
    Log::error("Physics: the state of '" + record.body->gameObject().name() +
               "' became non-finite; put it back at rest where it last was finite (said once)");
    record.reportedNonFinite = true;
  }
}

// Contact points can outlive a step while the surfaces go from sliding to sticking, so their
// friction is chosen again from the velocities applyForces has just set. Points made during the
// step get theirs in onContactAdded.
void PhysicsWorld::Impl::refreshFriction() {
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      btManifoldPoint& point = m->getContactPoint(j);
      point.m_combinedFriction = combinedFriction(point, m->getBody0(), m->getBody1());
    }
  }
}

// Turns Bullet's manifolds into one sorted entry per pair of touching colliders, with up to
// Collision::kMaxContacts points each.
void PhysicsWorld::Impl::collectPairs() {
  current.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // One manifold between two bodies can hold points of several child pairs, so a point looks for
    // its pair among the entries added since here.
    const std::size_t first = current.size();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& point = m->getContactPoint(j);
      if (point.getDistance() > kContactSlop) continue;
      ColliderRecord* ra = colliderAt(m->getBody0(), point.m_index0);
      ColliderRecord* rb = colliderAt(m->getBody1(), point.m_index1);
      if (!ra || !rb || !ra->collider || !rb->collider || ra == rb) continue;
      // Orders the two records by address, so a pair has the same key in each step whichever way
      // round Bullet lists the bodies. Without that, a lasting touch could show up as an exit and
      // an enter.
      const bool swapped = rb < ra;
      ColliderRecord* a = swapped ? rb : ra;
      ColliderRecord* b = swapped ? ra : rb;
      Pair* pair = nullptr;
      for (std::size_t k = first; k < current.size(); ++k) {
        if (current[k].a == a && current[k].b == b) pair = &current[k];
      }
      if (!pair) {
        Pair fresh;
        fresh.a = a;
        fresh.b = b;
        fresh.trigger = a->trigger || b->trigger;
        const btRigidBody* bodyA = btRigidBody::upcast(swapped ? m->getBody1() : m->getBody0());
        const btRigidBody* bodyB = btRigidBody::upcast(swapped ? m->getBody0() : m->getBody1());
        const btVector3 at = point.getPositionWorldOnB();
        const btVector3 va =
            bodyA ? bodyA->getVelocityInLocalPoint(at - bodyA->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        const btVector3 vb =
            bodyB ? bodyB->getVelocityInLocalPoint(at - bodyB->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        // Velocity of A relative to B at the first point kept for the pair; notify negates it for
        // B.
        fresh.relativeVelocity = fromBt(va - vb);
        current.push_back(fresh);
        pair = &current.back();
      }
      // Further points are dropped, but the pair is still reported.
      if (pair->count >= Collision::kMaxContacts) continue;
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 onA = fromBt(swapped ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
      const Vec3 onB = fromBt(swapped ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
      // After the flip the normal points from B towards A in both cases, whichever of them is
      // Bullet's body 0.
      const Vec3 normal = fromBt(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      pair->pointsOnB[pair->count] = ContactPoint{onB, normal, point.getDistance()};
      pair->pointsOnA[pair->count] = onA;
      ++pair->count;
    }
  }
  // deliver merges this list with the previous one and needs both in the same order.
  std::sort(current.begin(), current.end());
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Tells the components of `self`'s collider object, and of its body's object, about `other`.
void notify(const PhysicsWorld::Impl::Pair& pair, bool selfIsA, Phase phase) {
  ColliderRecord* self = selfIsA ? pair.a : pair.b;
  ColliderRecord* other = selfIsA ? pair.b : pair.a;
  if (!self->collider || !other->collider) return;
  GameObject* targets[2] = {&self->collider->gameObject(), nullptr};
  // The body's object is added only when it differs from the collider's, so components on a shared
  // object are not told twice.
  if (self->owner && self->owner->isAlive() && &self->owner->gameObject() != targets[0]) {
    targets[1] = &self->owner->gameObject();
  }
  if (pair.trigger) {
    for (GameObject* target : targets) {
      // Checked again for each target, because a hook on the first one may have removed the other
      // collider.
      if (!target || !other->collider) continue;
      Collider& otherCollider = *other->collider;
      switch (phase) {
        case Phase::Enter:
          forEachLiveComponent(*target, "OnTriggerEnter", [&](Component& c) { c.onTriggerEnter(otherCollider); });
          break;
        case Phase::Stay:
          forEachLiveComponent(*target, "OnTriggerStay", [&](Component& c) { c.onTriggerStay(otherCollider); });
          break;
        case Phase::Exit:
          forEachLiveComponent(*target, "OnTriggerExit", [&](Component& c) { c.onTriggerExit(otherCollider); });
          break;
      }
    }
    return;
  }
  Collision collision;
  collision.collider = other->collider;
  collision.gameObject = &other->collider->gameObject();
  collision.rigidbody = other->owner && other->owner->isAlive() ? other->owner : nullptr;
  collision.thisCollider = self->collider;
  collision.relativeVelocity = selfIsA ? pair.relativeVelocity : -pair.relativeVelocity;
  // On exit the surfaces no longer touch, so no points are passed; the relative velocity is the
  // one recorded in the last step they did.
  collision.contactCount = phase == Phase::Exit ? 0 : pair.count;
  for (int i = 0; i < collision.contactCount; ++i) {
    if (selfIsA) {
      collision.contacts[i] = pair.pointsOnB[i];
    } else {
      // B sees the points on A's surface with the normal turned round, so for either receiver the
      // normal points from the other collider towards itself.
      collision.contacts[i] = ContactPoint{pair.pointsOnA[i], -pair.pointsOnB[i].normal, pair.pointsOnB[i].separation};
    }
  }
  for (GameObject* target : targets) {
    if (!target || !collision.collider->isAlive()) continue;
    switch (phase) {
      case Phase::Enter:
        forEachLiveComponent(*target, "OnCollisionEnter", [&](Component& c) { c.onCollisionEnter(collision); });
        break;
      case Phase::Stay:
        forEachLiveComponent(*target, "OnCollisionStay", [&](Component& c) { c.onCollisionStay(collision); });
        break;
      case Phase::Exit:
        forEachLiveComponent(*target, "OnCollisionExit", [&](Component& c) { c.onCollisionExit(collision); });
        break;
    }
  }
}

// A's hooks run first, and whatever they remove is already gone when B's turn comes.
void notifyBoth(const PhysicsWorld::Impl::Pair& pair, Phase phase) {
  notify(pair, true, phase);
  notify(pair, false, phase);
}

}  // namespace

// Walks the two sorted lists side by side: a pair only in `current` enters, one only in `previous`
// exits, one in both stays. With previous P, Q and current Q, R, in that order, P exits, Q stays
// and R enters.
void PhysicsWorld::Impl::deliver() {
  // Hooks may switch colliders off (their records then read null) but cannot free records: that
  // happens only in rebuild, which waits for the next step.
  std::size_t i = 0, j = 0;
  while (i < current.size() || j < previous.size()) {
    if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
      notifyBoth(current[i++], Phase::Enter);
    } else if (i == current.size() || previous[j] < current[i]) {
      notifyBoth(previous[j++], Phase::Exit);
    } else {
      notifyBoth(current[i++], Phase::Stay);
      ++j;
    }
  }
  // This step's pairs become the previous ones; collectPairs clears the other list before filling
  // it.
  std::swap(current, previous);
}

// --- PhysicsWorld -----------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::of(const Scene& scene) { return scene.services().require<PhysicsWorld>(); }

// Can be called repeatedly: the first call creates the world, hands it to the scene's services and
// adds it as a system, and later calls return the same one.
PhysicsWorld& PhysicsWorld::ensure(Scene& scene) {
  if (PhysicsWorld* existing = scene.services().get<PhysicsWorld>()) return *existing;
  PhysicsWorld* world = scene.services().add(std::make_unique<PhysicsWorld>(scene));
  scene.addSystem(*world, system_order::kPhysics);
  return *world;
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// Defined here because unique_ptr can destroy an Impl only where its full definition is known.
PhysicsWorld::~PhysicsWorld() = default;

// Counts all of Bullet's collision objects, including standalone colliders and triggers, while a
// kinematic body left out of the simulation is not counted.
int PhysicsWorld::bodyCount() const { return impl_->world.getNumCollisionObjects(); }

// Only sets the flag, so many changes before a step cost one rebuild.
void PhysicsWorld::markDirty() { impl_->dirty = true; }

// Applies pending changes at once, except while hooks run, when they wait for a later rebuild.
void PhysicsWorld::refresh() {
  if (!impl_->delivering) impl_->rebuild();
}

// Does nothing for a collider that already belongs to a world. The Bullet object appears at the
// next rebuild.
void PhysicsWorld::addCollider(Collider& collider) {
  if (collider.world_) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  impl_->colliders.push_back(std::move(record));
  collider.world_ = this;
  impl_->dirty = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
  if (collider.world_ != this) return;
  collider.world_ = nullptr;
  for (auto& record : impl_->colliders) {
    if (record->collider != &collider) continue;
    // The record stays, with a null collider, until rebuild frees it, because contact pairs may
    // still point to it.
    record->collider = nullptr;
    if (record->body) record->body->dirty = true;
  }
  impl_->dirty = true;
}

void PhysicsWorld::addBody(Rigidbody& body) {
  if (body.world_) return;
  auto record = std::make_unique<BodyRecord>();
  record->body = &body;
  // The pointer stays valid when the list grows, because the list holds unique_ptrs and the record
  // itself does not move.
  body.record_ = record.get();
  body.world_ = this;
  impl_->bodies.push_back(std::move(record));
  impl_->dirty = true;
}

// Ignored pairs that name the body are forgotten and do not return if it is registered again.
void PhysicsWorld::removeBody(Rigidbody& body) {
  if (body.world_ != this) return;
  std::erase_if(impl_->ignoredPairs, [&](const auto& p) { return p.first == &body || p.second == &body; });
  // Keep the motion for when the body comes back.
  body.velocity_ = body.velocity();
  body.angularVelocity_ = body.angularVelocity();
  body.record_->body = nullptr;
  body.record_ = nullptr;
  body.world_ = nullptr;
  for (auto& record : impl_->colliders) {
    if (record->owner == &body) {
      record->owner = nullptr;
      // Makes rebuild assign the collider anew, even if the same body is back by then and the
      // owner would compare equal.
      record->built = false;
    }
  }
  impl_->dirty = true;
}

// Removes the pair in either order before adding it, so repeated calls leave one entry. It takes
// effect at once if both Bullet bodies exist; otherwise applyIgnoredPairs does it when they are
// built.
void PhysicsWorld::ignoreCollisions(const Rigidbody& a, const Rigidbody& b, bool ignore) {
  auto& pairs = impl_->ignoredPairs;
  std::erase_if(pairs,
                [&](const auto& p) { return (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a); });
  if (ignore) pairs.emplace_back(&a, &b);
  if (a.record_ && b.record_ && a.record_->rigid && b.record_->rigid) {
    a.record_->rigid->setIgnoreCollisionCheck(b.record_->rigid.get(), ignore);
    b.record_->rigid->setIgnoreCollisionCheck(a.record_->rigid.get(), ignore);
  }
}

// Moves the centre without a rebuild and without moving the object. With no Bullet body, or with a
// rebuild already due, there is nothing to adjust here.
void PhysicsWorld::centerOfMassChanged(Rigidbody& body) {
  BodyRecord* record = body.record_;
  if (!record || !record->rigid || record->dirty) return;
  if (record->rigid->getCollisionShape() != record->compound.get()) {
    record->dirty = impl_->dirty = true;  // its one shape sits at the centre: rebuild around the new one
    return;
  }
  const Vec3 oldCom = record->appliedCenterOfMass;
  const Vec3 newCom = body.centerOfMass_;
  btRigidBody& rigid = *record->rigid;
  const btTransform objectPoseNow = rigid.getWorldTransform() * shift(-oldCom);
  for (std::size_t i = 0; i < record->children.size(); ++i) {
    record->compound->updateChildTransform(static_cast<int>(i), shift(-newCom) * record->children[i]->localToOwner,
                                           false);
  }
  record->compound->recalculateLocalAabb();
  const btTransform pose = objectPoseNow * shift(newCom);
  // The new centre moves with the velocity of the material point it now sits on.
  const btVector3 moved = pose.getOrigin() - rigid.getWorldTransform().getOrigin();
  // A spin of (0, 2, 0) and a centre moved by (1, 0, 0) add (0, 0, -2). Set before the new pose,
  // because setCenterOfMassTransform copies the current velocities into the interpolation state.
  rigid.setLinearVelocity(rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(moved));
  rigid.setCenterOfMassTransform(pose);
  record->appliedCenterOfMass = newCom;
  impl_->joints.markStale();
}

// Returns false and leaves `hit` untouched on a miss or on unusable input. The direction may have
// any length except zero. Pending additions and removals are applied first, but a transform moved
// since the last step is picked up only by syncPoses or a rebuild of its body.
bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           const Rigidbody* ignore) {
  if (!isFinite(origin) || !isFinite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0.0f) return false;
  const Vec3 unit = normalizeOrZero(direction);
  if (unit == Vec3(0.0f)) return false;
  if (!impl_->delivering) impl_->rebuild();
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + unit * maxDistance);
  const btCollisionObject* skip = ignore && ignore->record_ ? ignore->record_->rigid.get() : nullptr;
  RayCallback callback(from, to, skip);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  const ColliderRecord* record = recordAt(callback.m_collisionObject, callback.childIndex);
  // During delivery a removed collider may still have its Bullet object; such a hit counts as
  // none.
  if (!record || !record->collider) return false;
  hit.point = fromBt(callback.m_hitPointWorld);
  hit.normal = normalizeOrZero(fromBt(callback.m_hitNormalWorld));
  // The ray was built from a unit direction, so the fraction scales straight to a distance: 0.2 of
  // 10 is 2.
  hit.distance = callback.m_closestHitFraction * maxDistance;
  hit.collider = record->collider;
  hit.rigidbody = record->body ? record->body->body : nullptr;
  return true;
}

// Joints are synced after rebuild, which may have replaced the bodies they hold. Poses go in
// before forces, and friction is refreshed once the new velocities are set. The transforms are
// written back before any hook runs, so hooks see the result of the step.
void PhysicsWorld::physicsStep(float seconds) {
  Impl& impl = *impl_;
  impl.rebuild();
  impl.joints.sync();
  impl.syncPoses();
  impl.applyForces(seconds);
  impl.refreshFriction();
  // Zero substeps makes Bullet take one step of exactly `seconds`, with no leftover time and no
  // interpolation.
  impl.world.stepSimulation(seconds, 0, seconds);
  impl.writeBack();
  impl.collectPairs();
  // While set, refresh and raycast do not rebuild, so hooks may call them without freeing the
  // records in the pairs being walked.
  impl.delivering = true;
  impl.deliver();
  impl.delivering = false;
}

}  // namespace engine
