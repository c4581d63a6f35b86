// Tweens: a transform's local position or scale moving from a start to an end over a duration,
// along an ease curve, with an optional completion callback.
//
// Tweens advance in the frame loop's tween phase (after the frame steps and scheduled work) by the
// game clock's frame step, so they stand still while the time scale is 0. Positions are never
// snapped to whole units. Several tweens may run at once, also on one target (the one started last
// writes last). A tween whose target is destroyed ends silently: no callback, no error. In the
// frame loop a tween takes its first step in the frame after the one that started it (also when it
// starts from a completion callback, during the tween phase), so its duration counts from the game
// time of that frame, as a delayed call's does. Completion callbacks run on the main thread inside
// an error boundary.
//
// Limitations: a completed tween does not remember it ran; its id just stops being running.
// Durations are game seconds; a zero (or negative, or non-finite) duration completes the tween on
// the first phase that has time in it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/math/types.h"
#include "platform/tween/ease.h"

namespace engine {

class Clock;
class Scene;
class Transform;

// One started tween; a stale id (the tween ended, its slot was reused) is detected, never
// mistaken for another tween. Zero is "none".
struct TweenId {
  std::uint32_t index = 0;       // slot + 1
  std::uint32_t generation = 0;  // of the slot when the tween started
  explicit operator bool() const { return index != 0; }
  bool operator==(const TweenId&) const = default;
};

class TweenSystem final : public FrameSystem {
 public:
  // Sets the curve and the completion callback of a tween just started.
  class Builder {
   public:
    // The curve (default Ease::QuadOut).
    Builder& ease(Ease ease);
    // Called once when the tween reaches its end; never when it is stopped or its target dies.
    Builder& onComplete(std::function<void()> callback);
    TweenId id() const { return id_; }

   private:
    friend class TweenSystem;
    Builder(TweenSystem& system, TweenId id) : system_(system), id_(id) {}
    TweenSystem& system_;
    TweenId id_;
  };

  // The scene's tweens: `of` finds them or throws EngineError, `ensure` makes them (a frame system
  // in the tween phase) on first use.
  static TweenSystem& of(const Scene& scene);
  static TweenSystem& ensure(Scene& scene);

  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Local position from `from` to `to` over `seconds` (the target is placed at `from` now).
  Builder moveLocal(Transform& target, const Vec3& from, const Vec3& to, float seconds);
  // Local position from where it is now to `to`.
  Builder moveLocal(Transform& target, const Vec3& to, float seconds);
  // Local scale, per axis, from `from` to `to` (the target is scaled to `from` now).
  Builder scale(Transform& target, const Vec3& from, const Vec3& to, float seconds);
  // Local scale from what it is now to `to`, per axis or uniform.
  Builder scale(Transform& target, const Vec3& to, float seconds);
  Builder scale(Transform& target, float uniformTo, float seconds);

  // Stops every tween of the target without completing it (no callback); returns how many.
  int stopAll(const Transform& target);
  // Stops one tween without completing it; false when it was not running.
  bool stop(TweenId id);

  bool isRunning(TweenId id) const;
  bool isTweening(const Transform& target) const;
  int runningCount() const { return running_; }
  // Room for that many tweens without allocating when they start.
  void reserve(int tweens);

  // Advances every running tween by `seconds` of game time; a tween started during this call waits
  // for the next one.
  void advance(float seconds);
  // The tween phase of a frame: as advance, and tweens started earlier in this frame wait too.
  void afterFrameStep(float seconds) override;

 private:
  struct Slot;
  enum class Property : std::uint8_t { LocalPosition, LocalScale };

  static constexpr long long kNoFrame = -1;

  Builder start(Transform& target, Property property, const Vec3& from, const Vec3& to, float seconds);
  // `frame`: the clock's frame whose tweens are too new to step, or kNoFrame.
  void step(float seconds, long long frame);
  Slot* find(TweenId id);
  const Slot* find(TweenId id) const;
  void release(std::uint32_t index);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;  // indices of unused slots
  int running_ = 0;
  std::uint64_t phase_ = 0;       // tween phases run so far
  const Clock* clock_ = nullptr;  // the scene's clock, when made by ensure(): tells the frames apart
};

}  // namespace engine
