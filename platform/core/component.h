// Base of every behaviour attached to a GameObject.
//
// Lifecycle, called by the engine: awake (once, when the object is first active) -> onEnable ->
// start (once, before the first fixed or frame step) -> fixedUpdate / update / lateUpdate ->
// onDisable -> onDestroy. Components run in execution order (lower first, default 0), then in
// hierarchy order. An error escaping a hook is logged and the game runs on.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
struct Collision;  // defined by the physics layer
class Collider;    // defined by the physics layer

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  // Whether it is on an object yet (gameObject() and scene() need one).
  bool attached() const { return owner_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;

  // The editor's enabled tick box. Changing it runs onEnable / onDisable when the object is active.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return live_; }

  // Lower runs first; the game uses -100 (singletons) and -10 (rider body).
  int executionOrder() const { return executionOrder_; }

  // Registered type name ("BicycleController"), or the C++ name for unregistered types.
  std::string typeName() const;

  // First live component of type T on the same object (defined in game_object.h).
  template <class T>
  T* getComponent() const;

  // --- Delayed calls, by registered method name, on the game clock ---------------------------
  // Calls `method` (a no-argument method registered for this type) after `delaySeconds` of game
  // time. All pending calls are dropped when the component is disabled or destroyed.
  void invoke(std::string_view method, float delaySeconds);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // --- Routines ---------------------------------------------------------------------------------
  // Starts `routine` (its first segment runs now). Returns a null id when the component is not
  // active and enabled (the routine is then not started) or when the routine ends at once.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // --- Hooks, called by the engine --------------------------------------------------------------
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The step hooks. These base versions do nothing but note that the component's type has no such
  // hook, so that the scene stops stepping it there (an override never calls them: they are empty).
  virtual void fixedUpdate() { lacksStepHook(kFixedUpdateHook); }
  virtual void update() { lacksStepHook(kUpdateHook); }
  virtual void lateUpdate() { lacksStepHook(kLateUpdateHook); }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Physics notifications, after each physics step, on the collider's object and its body's object.
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

 protected:
  // Set in the constructor of a derived type.
  void setExecutionOrder(int order) { executionOrder_ = order; }

 private:
  enum StepHook : unsigned char { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
  void lacksStepHook(StepHook hook);
  friend class GameObject;
  friend class Scene;
  friend class Transform;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;  // the tick box
  bool live_ = false;    // onEnable ran and onDisable has not
  bool awoken_ = false;
  bool started_ = false;
  bool destroyQueued_ = false;
  bool updatable_ = true;  // false for the transform, which has no hooks
  unsigned char lackedStepHooks_ = 0;  // the StepHooks found to be the empty base versions
  int executionOrder_ = 0;
  unsigned long long sequence_ = 0;  // creation order; hierarchy order for instantiated templates
};

}  // namespace engine
