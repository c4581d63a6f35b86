// Delayed calls and routines of the components of one scene.
//
// Both run on the game clock in the frame phase after the frame steps. Entries belong to a
// component and are dropped when it is disabled or destroyed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"

namespace engine {

class Component;
class Clock;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void scheduleCall(Component& owner, std::string_view method, float delaySeconds);
  void cancelCalls(const Component& owner, std::string_view method);
  bool hasCall(const Component& owner, std::string_view method) const;

  // Runs the routine's first segment now; keeps it when it waits.
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(const Component& owner, RoutineId id);

  void stopRoutinesOf(const Component& owner);

  // Everything of `owner`: its delayed calls and its routines.
  void dropAll(const Component& owner);

  // Runs the delayed calls that are due, then resumes the routines that are due.
  void runDue();

  int pendingCallCount() const;
  int routineCount() const;

 private:
  struct Call {
    Component* owner;
    std::string method;
    double due;
    bool live;
  };
  struct RoutineEntry {
    Component* owner;
    Routine::Handle handle;
    RoutineId id;
    long long resumeFrame;
    double resumeTime;
    bool stopRequested;
  };

  // Resumes a routine once; returns false when it has ended (the handle is then destroyed).
  bool step(RoutineId id);
  void stop(RoutineEntry& entry);
  void compact();

  const Clock& clock_;
  std::vector<Call> calls_;
  std::vector<RoutineEntry> routines_;
  unsigned long long nextRoutineId_ = 1;
  bool running_ = false;
  RoutineId runningId_;
};

}  // namespace engine
