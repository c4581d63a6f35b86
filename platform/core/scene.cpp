/*
 * Owns the game objects and takes their components through awake, enable, start, step hooks,
 * disable and destroy. New components wait in newComponents_ until runStarts merges them into the
 * ordered table components_, from which runPhase builds one list per step hook. Destruction has
 * two parts: destroy disables and marks, so references read empty at once, and flushDestroyed
 * later runs onDestroy and frees the memory. Hooks may change the scene while it calls them, so
 * state flags are set before the call and queues are swapped out before they are walked.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/hook_guard.h"

namespace engine {
namespace {

bool runsBefore(const Component* a, const Component* b) {
  if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
  return false;  // stable sorts keep creation (hierarchy) order for equal execution orders
}

// Depth-first, parents before children, components in the order they were added.
void collectTree(GameObject& object, std::vector<Component*>& out) {
  for (const auto& c : object.components()) out.push_back(c.get());
  for (Transform* child : object.transform().children()) collectTree(child->gameObject(), out);
}

// Counts a phase as under way for as long as it lives.
class PhaseUnderWay {
 public:
  explicit PhaseUnderWay(int& phases) : phases_(phases) { ++phases_; }
  ~PhaseUnderWay() { --phases_; }
  PhaseUnderWay(const PhaseUnderWay&) = delete;
  PhaseUnderWay& operator=(const PhaseUnderWay&) = delete;

 private:
  // A count rather than a flag, so that a phase nested in another does not mark the outer one as
  // over when it ends.
  int& phases_;
};

void collectObjects(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) collectObjects(child->gameObject(), out);
}

}  // namespace

Scene::Scene() : scheduler_(clock_) {}

Scene::~Scene() {
  // Done while systems and services are still listed, so that onDisable and onDestroy hooks can
  // use them.
  for (GameObject* root : rootObjects()) destroy(*root);
  flushDestroyed();
  systems_.clear();
  services_.clear();
}

void Scene::addSystem(FrameSystem& system, int order) {
  if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
  // Goes after equal orders: 5 added to 0, 5, 10 lands at index 2. systems_ and systemOrders_ must
  // change together, since one index serves both.
  std::size_t at = 0;
  while (at < systems_.size() && systemOrders_[at] <= order) ++at;
  systems_.insert(systems_.begin() + static_cast<long>(at), &system);
  systemOrders_.insert(systemOrders_.begin() + static_cast<long>(at), order);
}

void Scene::removeSystem(FrameSystem& system) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i] == &system) {
      systems_.erase(systems_.begin() + static_cast<long>(i));
      systemOrders_.erase(systemOrders_.begin() + static_cast<long>(i));
      return;
    }
  }
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  object.creationIndex_ = nextObjectIndex_++;
  // The GameObject constructor stores its Transform unregistered, so that step is made here.
  registerComponent(object.transform());
  if (parent) object.transform().setParent(parent, false);
  return object;
}

Scene::ConstructionBatch::ConstructionBatch(Scene& scene) : scene_(scene) { ++scene_.openBatches_; }

Scene::ConstructionBatch::~ConstructionBatch() {
  // Batches nest; only the outermost one wakes what was gathered.
  if (--scene_.openBatches_ > 0) return;
  std::vector<Component*> pending;
  // Swapped out, because the hooks run by wake may open a batch and fill batchPending_ again.
  pending.swap(scene_.batchPending_);
  scene_.wake(pending);
}

void Scene::registerComponent(Component& component) {
  component.sequence_ = nextSequence_++;
  if (component.updatable_) newComponents_.push_back(&component);
  if (openBatches_ > 0) {
    batchPending_.push_back(&component);
    return;
  }
  std::vector<Component*> one{&component};
  wake(one);
}

// Takes each component through awake and onEnable before the next one begins, so an awake cannot
// count on components later in the order being awake.
void Scene::wake(std::vector<Component*>& components) {
  std::stable_sort(components.begin(), components.end(), runsBefore);
  for (Component* c : components) {
    // Components skipped as inactive stay unawoken; onActiveChanged brings them back here when
    // their object becomes active.
    if (!c->updatable_ || !c->isAlive() || !c->gameObject().activeInHierarchy()) continue;
    if (!c->awoken_) {
      // Set first, so an awake that throws or leads back into wake is not run again.
      c->awoken_ = true;
      runGuarded("Awake", c, [c] { c->awake(); });
    }
    // Awake may have disabled, deactivated or destroyed it.
    if (c->enabled_ && !c->live_ && c->isAlive() && c->gameObject().activeInHierarchy()) {
      // Set before the hook, so that an onEnable which switches the component off finds it live
      // and gets its onDisable.
      c->live_ = true;
      startsPending_ = true;
      runGuarded("OnEnable", c, [c] { c->onEnable(); });
    }
  }
}

void Scene::onActiveChanged(GameObject& object) {
  std::vector<Component*> tree;
  collectTree(object, tree);
  if (object.activeInHierarchy()) {
    // In a batch, activation waits for the close while deactivation acts at once.
    if (openBatches_ > 0) {
      batchPending_.insert(batchPending_.end(), tree.begin(), tree.end());
    } else {
      wake(tree);
    }
    return;
  }
  for (Component* c : tree) {
    if (c->live_) disable(*c);
  }
}

void Scene::onEnabledChanged(Component& component) {
  if (component.enabled_) {
    if (!component.gameObject().activeInHierarchy()) return;
    if (openBatches_ > 0) {
      batchPending_.push_back(&component);
      return;
    }
    std::vector<Component*> one{&component};
    wake(one);
  } else if (component.live_) {
    disable(component);
  }
}

void Scene::disable(Component& component) {
  // Cleared first, so a hook that destroys or deactivates its own object does not disable it
  // twice.
  component.live_ = false;
  runGuarded("OnDisable", &component, [&] { component.onDisable(); });
  // After the hook, so that whatever onDisable schedules is dropped too.
  scheduler_.dropAll(component);
}

void Scene::destroy(GameObject& object) {
  if (!object.isAlive()) return;
  std::vector<Component*> tree;
  collectTree(object, tree);
  // Disabled while still alive, so that their onDisable can reach their siblings.
  for (Component* c : tree) {
    if (c->live_) disable(*c);
    scheduler_.dropAll(*c);
  }
  object.markTreeDestroyed();
  ++hierarchyVersion_;
  destroyQueue_.push_back(&object);
}

void Scene::destroy(Component& component) {
  if (!component.isAlive()) return;
  // An object cannot exist without its Transform, so destroying that destroys the whole object.
  if (dynamic_cast<Transform*>(&component)) {
    destroy(component.gameObject());
    return;
  }
  if (component.live_) disable(component);
  scheduler_.dropAll(component);
  component.markDestroyed();
  ++hierarchyVersion_;
  componentDestroyQueue_.push_back(&component);
}

void Scene::flushDestroyed() {
  // Called from a hook, it would free components the phase is still going through: the frame's
  // own flush comes soon enough.
  if (runningPhases_ > 0) return;
  // An onDestroy may destroy more; that lands in the emptied queues and takes another round.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> objects;
    objects.swap(destroyQueue_);
    std::vector<Component*> components;
    components.swap(componentDestroyQueue_);
    ++hierarchyVersion_;

    // onDestroy first, for everything that goes in this round.
    std::vector<Component*> dying = components;
    std::vector<GameObject*> dyingObjects;
    for (GameObject* root : objects) {
      collectTree(*root, dying);
      collectObjects(*root, dyingObjects);
    }
    for (Component* c : dying) {
      // A component that never woke gets no onDestroy.
      if (c->awoken_ && c->updatable_) runGuarded("OnDestroy", c, [c] { c->onDestroy(); });
    }

    auto dead = [](const Component* c) { return !c->isAlive(); };
    // These tables hold plain pointers, so they are purged before the components are freed.
    if (std::erase_if(components_, dead) > 0) markStepListsStale();
    std::erase_if(newComponents_, dead);
    std::erase_if(batchPending_, dead);

    // Single components go before objects, because owner_ must still point at an object not yet
    // freed.
    for (Component* c : components) {
      auto& owned = c->owner_->components_;
      std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Takes the root out of a surviving parent's children before its memory goes.
    for (GameObject* root : objects) root->transform().detachFromParent();
    // Descendants have their own entries in objects_, so the whole tree is listed, not just its
    // root.
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
      return std::find(dyingObjects.begin(), dyingObjects.end(), o.get()) != dyingObjects.end();
    });
  }
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->isAlive() && object->compareTag(tag) && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  for (const auto& object : objects_) {
    if (object->isAlive() && object->compareTag(tag) && object->activeInHierarchy()) out.push_back(object.get());
  }
}

GameObject* Scene::find(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& object : objects_) {
      if (object->isAlive() && object->name() == nameOrPath && object->activeInHierarchy()) return object.get();
    }
    return nullptr;
  }
  // "UI/Menu/Play" looks for a root named UI, then for "Menu/Play" below it. Roots may share a
  // name, so a miss or an inactive match moves on to the next.
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (const auto& object : objects_) {
    if (!object->isAlive() || object->transform().parent() || object->name() != rootName) continue;
    if (Transform* found = object->transform().find(nameOrPath.substr(slash + 1))) {
      if (found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
  }
  return nullptr;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object->isAlive() && !object->transform().parent()) roots.push_back(object.get());
  }
  return roots;
}

int Scene::objectCount() const {
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->isAlive(); }));
}

int Scene::componentCount() const {
  int count = 0;
  for (const auto& object : objects_) {
    if (!object->isAlive()) continue;
    for (const auto& component : object->components()) count += component->isAlive() ? 1 : 0;
  }
  return count;
}

void Scene::mergeNewComponents() {
  if (newComponents_.empty()) return;
  for (Component* c : newComponents_) {
    if (c->isAlive()) components_.push_back(c);
  }
  newComponents_.clear();
  std::stable_sort(components_.begin(), components_.end(), [](const Component* a, const Component* b) {
    // Orders 0, 0 and -5 with ranks 1, 2 and 3 run as 3, 1, 2.
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    return a->sequence_ < b->sequence_;
  });
  markStepListsStale();
}

void Scene::noteStepHookLacked(const std::type_info& type, unsigned char hookBit) {
  lackedStepHooksByType_[&type] |= hookBit;
  // Other components of the type pick the bit up when the lists are next rebuilt.
  markStepListsStale();
}

void Scene::markStepListsStale() {
  fixedSteps_.stale = true;
  frameSteps_.stale = true;
  lateSteps_.stale = true;
}

void Scene::runStarts() {
  // Only an enable makes a component wait for its start: skip the scan of a scene at rest.
  if (!startsPending_ && newComponents_.empty()) return;
  // Starts may enable or create further components; loop until none is waiting.
  for (int round = 0; round < 16; ++round) {
    // Starting A may create B: round 1 starts A, round 2 merges and starts B, round 3 finds none
    // and returns.
    mergeNewComponents();
    startsPending_ = false;
    bool any = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (!c->live_ || c->started_) continue;
      // Set before the call and not reset by disable, so re-enabling a component does not start it
      // again.
      c->started_ = true;
      any = true;
      runGuarded("Start", c, [c] { c->start(); });
    }
    if (!any) return;
  }
  startsPending_ = true;  // the round limit was hit: look again next phase
}

template <class Hook>
void Scene::runPhase(const char* name, StepList& list, unsigned char hookBit, Hook hook) {
  // Before each phase, so a component created in update can be started before the late step.
  runStarts();
  if (list.stale) {
    // Reuses its room: the table changes as objects come and go, not every frame.
    list.components.clear();
    for (Component* c : components_) {
      if (!(c->lackedStepHooks_ & hookBit)) {
        // Types are told apart by their type_info objects: one type seen twice is learnt twice.
        if (auto known = lackedStepHooksByType_.find(&typeid(*c)); known != lackedStepHooksByType_.end())
          c->lackedStepHooks_ |= known->second;
      }
      if (!(c->lackedStepHooks_ & hookBit)) list.components.push_back(c);
    }
    list.stale = false;
  }
  // Components added during the phase join at the next phase; the list does not change meanwhile
  // (a hook found empty marks it stale for the next one).
  const PhaseUnderWay underWay(runningPhases_);
  const std::size_t count = list.components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list.components[i];
    // Checked at the call, since an earlier hook may have disabled or destroyed it. A component
    // enabled during the phase waits for its start.
    if (!c->live_ || !c->started_) continue;
    runGuarded(name, c, [&] { hook(*c); });
  }
}

void Scene::runFixedStep() {
  // The list and the bit must belong to the same hook, as runPhase filters the one by the other.
  runPhase("FixedUpdate", fixedSteps_, Component::kFixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
}

void Scene::runFrameStep() {
  runPhase("Update", frameSteps_, Component::kUpdateHook, [](Component& c) { c.update(); });
}

void Scene::runScheduled() { scheduler_.runDue(); }

void Scene::runLateStep() {
  runPhase("LateUpdate", lateSteps_, Component::kLateUpdateHook, [](Component& c) { c.lateUpdate(); });
}

}  // namespace engine
