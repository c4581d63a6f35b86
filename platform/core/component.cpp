/*
 * Passes a component's requests for enabling, delayed calls and routines on to the scene of its
 * owner object and that scene's scheduler. The owner is the only way there: cancelling and
 * stopping do nothing without one, while transform() and scene() dereference it unchecked and need
 * an attached component.
 */
#include "platform/core/component.h"

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::lacksStepHook(StepHook hook) {
  // One bit per hook, so a component reports each lacking hook at most once; 1 | 4 = 5 marks
  // fixedUpdate and lateUpdate.
  if (lackedStepHooks_ & hook) return;
  lackedStepHooks_ |= hook;
  if (owner_) owner_->scene().noteStepHookLacked(typeid(*this), hook);
}

Scene& Component::scene() const { return owner_->scene(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed when the scene is told; without an owner only the flag changes.
  if (owner_ && isAlive()) owner_->scene().onEnabledChanged(*this);
}

std::string Component::typeName() const {
  if (const TypeInfo* info = TypeRegistry::global().find(std::type_index(typeid(*this)))) return info->name;
  std::string name = demangledName(typeid(*this));
  // Keeps what follows the last "::", so "engine::Transform" gives "Transform".
  if (auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

void Component::invoke(std::string_view method, float delaySeconds) {
  if (!isAlive()) return;
  scene().scheduler().scheduleCall(*this, method, delaySeconds);
}

void Component::cancelInvoke(std::string_view method) {
  if (owner_) scene().scheduler().cancelCalls(*this, method);
}

void Component::cancelInvoke() {
  if (owner_) scene().scheduler().cancelCalls(*this, {});
}

bool Component::isInvoking(std::string_view method) const {
  return owner_ && owner_->scene().scheduler().hasCall(*this, method);
}

RoutineId Component::startRoutine(Routine routine) {
  if (!isAlive() || !owner_->activeInHierarchy()) {
    Log::error("Routine couldn't be started because the game object '" + owner_->name() + "' is inactive");
    return {};
  }
  return scene().scheduler().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
  if (owner_ && id) scene().scheduler().stopRoutine(*this, id);
}

void Component::stopAllRoutines() {
  // Delayed calls are kept: only routines stop.
  if (owner_) scene().scheduler().stopRoutinesOf(*this);
}

}  // namespace engine
