#include "rider/cyclist.h"

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/bicycle_controller.h"

namespace {

// The component of registered type `typeName` on `object`, or nullptr. The posing components are
// reached by their names, so the rider's body does not depend on how they are built.
engine::Component* componentNamed(const engine::GameObject& object, std::string_view typeName) {
  for (const auto& component : object.components()) {
    if (component->isAlive() && component->typeName() == typeName) return component.get();
  }
  return nullptr;
}

template <class T>
std::vector<engine::Ref<T>> inSubtree(const engine::GameObject& root) {
  std::vector<T*> found;
  root.getComponentsInChildren<T>(found);
  return std::vector<engine::Ref<T>>(found.begin(), found.end());
}

}  // namespace

Cyclist::Cyclist() { setExecutionOrder(kExecutionOrder); }

void Cyclist::awake() {
  // 1. The posing components on the rider's own object.
  anim = componentNamed(gameObject(), "Animator");
  iKHandler = componentNamed(gameObject(), "ProceduralIKHandler");
  CyclistAnimController = componentNamed(gameObject(), "CyclistAnimController");
  // 2. The ragdoll: bodies and colliders on this object and its active descendants.
  ragdollBodies = inSubtree<engine::Rigidbody>(gameObject());
  colliders = inSubtree<engine::Collider>(gameObject());
  // 3. The bike: the nearest controller on this object or, going upwards, its ancestors.
  BicycleController = gameObject().getComponentInParent<::BicycleController>();
}

void Cyclist::ToggleRagdoll(bool val) {
  // 1.
  if (val == RagDollOn) return;
  // 2.
  RagDollOn = val;
  // 3. The posing stops for the ragdoll and comes back for riding (required references).
  anim->setEnabled(!val);
  iKHandler->setEnabled(!val);
  CyclistAnimController->setEnabled(!val);
  // 4. The ragdoll leaves the bike where it is.
  if (val) transform().setParent(nullptr, true);
  // 5. The bike's last stored velocity with a small upward kick.
  const engine::Vec3 v = BicycleController->storedVelocity + engine::Vec3(0.0f, kUpwardKick, 0.0f);
  // 6.
  for (const engine::Ref<engine::Rigidbody>& body : ragdollBodies) {
    body->setKinematic(!val);
    if (val) body->setVelocity(v);
  }
  // 7.
  for (const engine::Ref<engine::Collider>& collider : colliders) collider->setEnabled(val);
  // 8. The first impact after the switch sounds at once.
  if (val) lastImpactTime = static_cast<float>(scene().clock().time()) - 1.0f;
}

void Cyclist::PlayCyclistImpactSFX() {
  const float now = static_cast<float>(scene().clock().time());
  // 1.
  if (now < lastImpactTime + kImpactSpacing) return;
  // 2.
  if (cyclistImpactSfxIdx < static_cast<std::int32_t>(cyclistImpactSfx.size())) {
    cyclistImpactSfx[static_cast<std::size_t>(cyclistImpactSfxIdx)]->play();
    ++cyclistImpactSfxIdx;
    lastImpactTime = now;
  }
}

void Cyclist::Cleanup() {
  if (RagDollOn) scene().destroy(gameObject());
}
