// Resumable routines: C++20 coroutines that wait a frame or seconds of game time.
//
//   Routine Blink() { while (true) { flip(); co_await WaitSeconds{0.5f}; } }
//   startRoutine(Blink());
//
// A routine is owned by the component that started it and stops when that component is disabled or
// destroyed or its object deactivated. Its first segment runs inside startRoutine. A frame wait
// resumes on the next frame even at time scale 0; a seconds wait runs on the game clock and so
// stands still while the game is paused. Awaiting costs no allocation; the coroutine frame is
// allocated once when the routine is created.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// Resume on the next frame.
struct WaitFrame {};

// Resume once `seconds` of game time have passed (and at the earliest on the next frame).
struct WaitSeconds {
  float seconds = 0.0f;
};

class Routine {
 public:
  struct promise_type {
    enum class Wait { Frame, Seconds };
    Wait wait = Wait::Frame;
    float waitSeconds = 0.0f;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitFrame) {
      wait = Wait::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitSeconds w) {
      wait = Wait::Seconds;
      waitSeconds = w.seconds;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine to the scheduler, which destroys it when it ends or is stopped.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies one started routine, for stopRoutine. Zero is "none".
struct RoutineId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
