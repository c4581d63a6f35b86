// The physics world's internals: the Bullet world and our records of bodies and colliders.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/scene.h"
#include "platform/physics/collision.h"
#include "platform/physics/internal/joint_set.h"
#include "platform/physics/internal/shape_builder.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::detail {

struct BodyRecord;

// One collider as the world knows it. Records are freed only while rebuilding, so pointers to them
// stay valid through a step even when their collider goes away (collider is then null).
struct ColliderRecord {
  Collider* collider = nullptr;  // null once removed
  BodyRecord* body = nullptr;    // the body whose compound holds it; null for static or trigger
  Rigidbody* owner = nullptr;    // body the collider belongs to (also for a trigger on a body)
  bool trigger = false;
  bool built = false;
  std::unique_ptr<ShapeBuilder> shape;
  // Static colliders and triggers are objects of their own.
  std::unique_ptr<btCollisionObject> standalone;
  btTransform localToOwner = btTransform::getIdentity();  // shape frame in the owner body's frame
  int childIndex = -1;                                    // in the body's compound
  unsigned long long poseStamp = ~0ull;
};

struct BodyRecord {
  Rigidbody* body = nullptr;  // null once removed
  bool dirty = true;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> sweptShape;  // the one convex shape Bullet sweeps, when it has one
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderRecord*> children;  // in compound order
  Vec3 appliedCenterOfMass{0.0f};         // the shift the compound children carry
  unsigned long long poseStamp = ~0ull;
  // The object's pose after the last step that left the body finite: where a body whose state
  // overflowed is put back.
  btTransform lastFinitePose = btTransform::getIdentity();
  bool reportedNonFinite = false;  // its one error line about that was written
  bool reportedOverflow = false;   // its one error line about overflowing forces was written
};

// Bullet's world, able to drop the look-ahead contacts of its last step. A swept (continuous) body
// that will meet a surface within a step gets a contact made for it alone; Bullet keeps it among
// the dispatcher's contacts until the start of the next step, and removing either object does not
// take it away, so until then it would point at whatever was removed and freed.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void releaseSweptContacts() { releasePredictiveContacts(); }
};

// A Bullet object's user index says what its user pointer holds.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// Sum of the versions of `t` and its ancestors up to, not including, `stop`.
unsigned long long poseStamp(const Transform& t, const Transform* stop = nullptr);

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
  explicit Impl(Scene& scene);
  ~Impl();

  // Pair of colliders in contact this step, ordered by record address.
  struct Pair {
    detail::ColliderRecord* a = nullptr;
    detail::ColliderRecord* b = nullptr;
    bool trigger = false;
    Vec3 relativeVelocity{0.0f};                                    // a minus b
    std::array<ContactPoint, Collision::kMaxContacts> pointsOnB{};  // normal from b towards a
    std::array<Vec3, Collision::kMaxContacts> pointsOnA{};
    int count = 0;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool samePair(const Pair& o) const { return a == o.a && b == o.b; }
  };

  void rebuild();
  void rebuildBody(detail::BodyRecord& record);
  void buildStandalone(detail::ColliderRecord& record);
  void removeStandalone(detail::ColliderRecord& record);
  void removeRigid(detail::BodyRecord& record);
  void syncPoses();
  void applyForces(float seconds);
  void writeBack();
  void putBackToLastFinitePose(detail::BodyRecord& record);
  void refreshFriction();
  void collectPairs();
  void deliver();
  detail::ColliderRecord* colliderAt(const btCollisionObject* object, int childIndex) const;
  detail::BodyRecord* recordOf(const Rigidbody& body) const;

  // Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, made and
  // written up front (4.4 MB resident for the whole game). A ride has a few dozen touching pairs
  // (the bike, a ragdoll's limbs); pairs beyond the pools come from the heap.
  static btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }

  Scene& scene;
  btDefaultCollisionConfiguration configuration{smallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  bool dirty = true;
  detail::JointSet joints{world, dirty};  // after the world: its constraints leave before the world goes
  std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
  std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
  bool delivering = false;  // notifications running: records must stay put
  std::vector<Pair> previous;
  std::vector<Pair> current;
  // Pairs of bodies kept apart (ignoreCollisions); re-applied whenever either is rebuilt.
  std::vector<std::pair<const Rigidbody*, const Rigidbody*>> ignoredPairs;
  void applyIgnoredPairs(detail::BodyRecord& record);
};

}  // namespace engine
