// The world of live objects: owns every GameObject, runs the lifecycle and the per-phase hooks of
// their components, and keeps the clocks, delayed calls and routines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/core/services.h"

namespace engine {

class FrameSystem;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new, active object at the origin (or under `parent`, at its origin).
  GameObject& createObject(std::string name, Transform* parent = nullptr);

  // While a batch is open, new objects and components are not woken; closing the outermost batch
  // wakes and enables them all, in execution order, then hierarchy (creation) order. Templates
  // are instantiated inside one batch so that every field is set before any awake runs.
  class ConstructionBatch {
   public:
    explicit ConstructionBatch(Scene& scene);
    ~ConstructionBatch();
    ConstructionBatch(const ConstructionBatch&) = delete;
    ConstructionBatch& operator=(const ConstructionBatch&) = delete;

   private:
    Scene& scene_;
  };

  // Destroys the object with its children: references read empty at once, components are disabled
  // at once (routines and delayed calls stop), onDestroy runs and memory is released at the end of
  // the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Runs the deferred destruction now (the loop calls it at the end of every frame).
  void flushDestroyed();

  // --- Queries ---
  // First active object with the tag, or nullptr.
  GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // First active object with that name (or path "A/B/C" from a root), or nullptr.
  GameObject* find(std::string_view nameOrPath) const;
  // First live component of type T on an active object (or any object when includeInactive).
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (!object->isAlive() || (!includeInactive && !object->activeInHierarchy())) continue;
      if (T* found = object->getComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (!object->isAlive() || (!includeInactive && !object->activeInHierarchy())) continue;
      object->getComponents<T>(out);
    }
  }
  // Live objects without a parent, in creation order.
  std::vector<GameObject*> rootObjects() const;
  int objectCount() const;
  // Components made so far, transforms included. A search for components of one type may keep its
  // result while this stands still (destroyed ones read as empty through their references).
  unsigned long long componentsMade() const { return nextSequence_ - 1; }
  // Live components of live objects, each object's transform included.
  int componentCount() const;
  // Bumped whenever an object moves to another parent, or objects or components are destroyed
  // (once as they die, again as they are removed). With componentsMade(), lets a system that walks parts of the
  // hierarchy (the interface's layout) keep its last walk while neither moves.
  unsigned long long hierarchyVersion() const { return hierarchyVersion_; }

  // --- Phases, run by the frame loop ---
  void runFixedStep();  // fixedUpdate of every live component
  void runFrameStep();  // update
  void runScheduled();  // delayed calls and routines that are due
  void runLateStep();   // lateUpdate

  // Services of this scene, found by type (PhysicsWorld, Renderer, ...). They outlive every object.
  SceneServices& services() { return services_; }
  const SceneServices& services() const { return services_; }

  // Systems take part in every frame (see FrameLoop). Lower order runs first within each phase;
  // the orders are named in system_order.h. The scene does not own them (a system is usually
  // also a service).
  void addSystem(FrameSystem& system, int order);
  void removeSystem(FrameSystem& system);
  const std::vector<FrameSystem*>& systems() const { return systems_; }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  // The seeded random numbers of this scene (seed 1 unless the game sets another).
  Random& random() { return random_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  // Hooks into the lifecycle, used by GameObject and Component.
  void registerComponent(Component& component);
  void onActiveChanged(GameObject& object);
  void onEnabledChanged(Component& component);
  void wake(std::vector<Component*>& components);
  void disable(Component& component);
  void runStarts();
  // The components a step phase calls: the live table less those whose type lacks the hook.
  struct StepList {
    std::vector<Component*> components;
    bool stale = true;  // rebuilt from the table before the phase uses it
  };
  template <class Hook>
  void runPhase(const char* name, StepList& list, unsigned char hookBit, Hook hook);
  void mergeNewComponents();
  void markStepListsStale();
  // A component of that type reached the empty base version of a step hook: every component of
  // the type lacks it, the hidden ones not yet stepped included.
  void noteStepHookLacked(const std::type_info& type, unsigned char hookBit);

  // Declared first: destroyed after the objects, whose components may still talk to them.
  SceneServices services_;
  std::vector<FrameSystem*> systems_;
  std::vector<int> systemOrders_;
  Clock clock_;
  Scheduler scheduler_;
  Random random_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;     // live updatable components, sorted by order then sequence
  StepList fixedSteps_, frameSteps_, lateSteps_;
  std::unordered_map<const std::type_info*, unsigned char> lackedStepHooksByType_;
  int runningPhases_ = 0;                  // destruction waits for the phases under way to end
  std::vector<Component*> newComponents_;  // registered since the last merge
  std::vector<Component*> batchPending_;   // waiting for the open batch to close
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  int openBatches_ = 0;
  bool startsPending_ = false;  // a component was enabled since the last scan for starts
  unsigned long long nextSequence_ = 1;
  unsigned long long nextObjectIndex_ = 0;  // GameObject::creationIndex of the next object
  unsigned long long hierarchyVersion_ = 0;
};

}  // namespace engine
