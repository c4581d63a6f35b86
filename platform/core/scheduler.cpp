#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace engine {
namespace {

// Game time is a sum of float frame steps: 25 steps of 0.02 s come to a hair under 0.5 s. A call or
// a wait is due within this much of its time (s), so that it runs on the frame that reaches it, as a
// tween of the same length ends there.
constexpr double kDueTolerance = 1e-6;

}  // namespace

Scheduler::~Scheduler() {
  for (RoutineEntry& r : routines_) {
    if (r.handle) r.handle.destroy();
  }
}

void Scheduler::scheduleCall(Component& owner, std::string_view method, float delaySeconds) {
  calls_.push_back({&owner, std::string(method), clock_.time() + std::max(0.0f, delaySeconds), true});
}

void Scheduler::cancelCalls(const Component& owner, std::string_view method) {
  for (Call& c : calls_) {
    if (c.owner == &owner && (method.empty() || c.method == method)) c.live = false;
  }
}

bool Scheduler::hasCall(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.live && c.owner == &owner && (method.empty() || c.method == method);
  });
}

RoutineId Scheduler::startRoutine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.release();
  if (!handle) return {};
  const RoutineId id{nextRoutineId_++};
  routines_.push_back({&owner, handle, id, 0, 0.0, false});
  const bool waiting = step(id);
  if (!running_) compact();
  return waiting ? id : RoutineId{};
}

void Scheduler::stopRoutine(const Component& owner, RoutineId id) {
  for (RoutineEntry& r : routines_) {
    if (r.owner == &owner && r.id == id) stop(r);
  }
}

void Scheduler::stopRoutinesOf(const Component& owner) {
  for (RoutineEntry& r : routines_) {
    if (r.owner == &owner) stop(r);
  }
}

void Scheduler::dropAll(const Component& owner) {
  cancelCalls(owner, {});
  stopRoutinesOf(owner);
}

void Scheduler::stop(RoutineEntry& entry) {
  if (!entry.handle) return;
  // A routine cannot be destroyed while it runs (it may be disabling its own component); it is
  // destroyed as soon as it suspends.
  if (entry.id == runningId_) {
    entry.stopRequested = true;
    return;
  }
  entry.handle.destroy();
  entry.handle = nullptr;
}

bool Scheduler::step(RoutineId id) {
  auto find = [&]() -> RoutineEntry* {
    for (RoutineEntry& r : routines_) {
      if (r.id == id) return &r;
    }
    return nullptr;
  };
  RoutineEntry* entry = find();
  if (!entry || !entry->handle) return false;
  Routine::Handle handle = entry->handle;
  Component* owner = entry->owner;
  const RoutineId outer = runningId_;
  runningId_ = id;
  runGuarded("routine step", owner, [&] {
    handle.resume();
    if (handle.promise().error) std::rethrow_exception(handle.promise().error);
  });
  runningId_ = outer;
  // The table may have grown while the routine ran: look the entry up again.
  entry = find();
  if (!entry) return false;
  if (handle.done() || handle.promise().error || entry->stopRequested) {
    handle.destroy();
    entry->handle = nullptr;
    return false;
  }
  const auto& promise = handle.promise();
  entry->resumeFrame = clock_.frameCount() + 1;
  entry->resumeTime = promise.wait == Routine::promise_type::Wait::Seconds ? clock_.time() + promise.waitSeconds : 0.0;
  return true;
}

void Scheduler::runDue() {
  running_ = true;
  const double now = clock_.time() + kDueTolerance;
  // Delayed calls first; a call may schedule more (they wait for the next pass).
  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    if (!calls_[i].live || calls_[i].due > now) continue;
    calls_[i].live = false;
    Component* owner = calls_[i].owner;
    const std::string method = calls_[i].method;
    runGuarded(method, owner, [&] { TypeRegistry::global().call(*owner, method); });
  }
  const std::size_t routineCount = routines_.size();
  const long long frame = clock_.frameCount();
  for (std::size_t i = 0; i < routineCount; ++i) {
    const RoutineEntry& r = routines_[i];
    if (!r.handle || r.resumeFrame > frame || r.resumeTime > now) continue;
    step(r.id);
  }
  running_ = false;
  compact();
}

void Scheduler::compact() {
  std::erase_if(calls_, [](const Call& c) { return !c.live; });
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

int Scheduler::pendingCallCount() const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.live; }));
}

int Scheduler::routineCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.handle != nullptr; }));
}

}  // namespace engine
