#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/hook_guard.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/transform.h"
#include "platform/tween/tweeny_curves.h"

namespace engine {
namespace {

// tweeny measures a tween's length in 16-bit steps; every tween spans the whole range and is
// sought by progress, so its resolution is 1/65535 of the way whatever its duration in seconds.
constexpr std::uint16_t kTimelineSteps = 65535;
// Frame steps are single-precision: ten 0.02 s steps add up a hair short of 0.2 s. A tween ends
// within this much of its duration (s), so it ends on the frame that reaches its length.
constexpr float kEndTolerance = 1e-6f;

using Curve = tweeny::tween<float, float, float>;

Curve makeCurve(const Vec3& from, const Vec3& to, Ease ease) {
  return withCurve(ease, [&](auto easing) {
    return tweeny::from(from.x, from.y, from.z).to(to.x, to.y, to.z).during(kTimelineSteps).via(easing);
  });
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

struct TweenSystem::Slot {
  Ref<Transform> target;
  Property property = Property::LocalPosition;
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  float duration = 0.0f;  // (s)
  float elapsed = 0.0f;   // (s) of game time
  Curve curve;
  std::function<void()> onComplete;
  std::uint32_t generation = 1;
  std::uint64_t startPhase = 0;  // the tween phase that was running when it started
  long long startFrame = -1;     // the clock's frame it started in (-1: no clock)
  bool running = false;
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::of(const Scene& scene) { return scene.services().require<TweenSystem>(); }

TweenSystem& TweenSystem::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<TweenSystem>()) return *existing;
  TweenSystem* system = scene.services().add(std::make_unique<TweenSystem>());
  scene.addSystem(*system, system_order::kTweens);
  system->clock_ = &scene.clock();
  return *system;
}

void TweenSystem::reserve(int tweens) {
  if (tweens <= 0) return;
  slots_.reserve(static_cast<std::size_t>(tweens));
  free_.reserve(static_cast<std::size_t>(tweens));
}

TweenSystem::Builder TweenSystem::start(Transform& target, Property property, const Vec3& from, const Vec3& to,
                                        float seconds) {
  if (!finite(from) || !finite(to)) throw EngineError("A tween needs finite start and end values");
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    free_.reserve(slots_.capacity());
  }
  Slot& slot = slots_[index];
  slot.target = Ref<Transform>(target);
  slot.property = property;
  slot.from = from;
  slot.to = to;
  slot.duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  slot.elapsed = 0.0f;
  slot.curve = makeCurve(from, to, Ease::QuadOut);
  slot.onComplete = nullptr;
  slot.startPhase = phase_;
  slot.startFrame = clock_ ? clock_->frameCount() : kNoFrame;
  slot.running = true;
  ++running_;
  if (property == Property::LocalPosition) {
    target.setLocalPosition(from);
  } else {
    target.setLocalScale(from);
  }
  return Builder(*this, TweenId{index + 1, slot.generation});
}

TweenSystem::Builder TweenSystem::moveLocal(Transform& target, const Vec3& from, const Vec3& to, float seconds) {
  return start(target, Property::LocalPosition, from, to, seconds);
}

TweenSystem::Builder TweenSystem::moveLocal(Transform& target, const Vec3& to, float seconds) {
  return start(target, Property::LocalPosition, target.localPosition(), to, seconds);
}

TweenSystem::Builder TweenSystem::scale(Transform& target, const Vec3& from, const Vec3& to, float seconds) {
  return start(target, Property::LocalScale, from, to, seconds);
}

TweenSystem::Builder TweenSystem::scale(Transform& target, const Vec3& to, float seconds) {
  return start(target, Property::LocalScale, target.localScale(), to, seconds);
}

TweenSystem::Builder TweenSystem::scale(Transform& target, float uniformTo, float seconds) {
  return start(target, Property::LocalScale, target.localScale(), Vec3(uniformTo), seconds);
}

TweenSystem::Builder& TweenSystem::Builder::ease(Ease ease) {
  if (Slot* slot = system_.find(id_)) slot->curve = makeCurve(slot->from, slot->to, ease);
  return *this;
}

TweenSystem::Builder& TweenSystem::Builder::onComplete(std::function<void()> callback) {
  if (Slot* slot = system_.find(id_)) slot->onComplete = std::move(callback);
  return *this;
}

TweenSystem::Slot* TweenSystem::find(TweenId id) {
  if (!id || id.index > slots_.size()) return nullptr;
  Slot& slot = slots_[id.index - 1];
  return slot.running && slot.generation == id.generation ? &slot : nullptr;
}

const TweenSystem::Slot* TweenSystem::find(TweenId id) const { return const_cast<TweenSystem*>(this)->find(id); }

void TweenSystem::release(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.running = false;
  ++slot.generation;
  slot.target.reset();
  slot.onComplete = nullptr;
  free_.push_back(index);
  --running_;
}

bool TweenSystem::isRunning(TweenId id) const { return find(id) != nullptr; }

bool TweenSystem::isTweening(const Transform& target) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [&](const Slot& s) { return s.running && s.target.get() == &target; });
}

bool TweenSystem::stop(TweenId id) {
  if (!find(id)) return false;
  release(id.index - 1);
  return true;
}

int TweenSystem::stopAll(const Transform& target) {
  int stopped = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].running && slots_[i].target.get() == &target) {
      release(i);
      ++stopped;
    }
  }
  return stopped;
}

void TweenSystem::advance(float seconds) { step(seconds, kNoFrame); }

// A tween started in this frame, before the phase, started at this frame's time: stepping it by the
// whole frame would end it a frame early.
void TweenSystem::afterFrameStep(float seconds) { step(seconds, clock_ ? clock_->frameCount() : kNoFrame); }

void TweenSystem::step(float seconds, long long frame) {
  if (!(seconds > 0.0f) || running_ == 0) return;  // paused (or no time passed): nothing moves
  const std::uint64_t phase = ++phase_;
  // By index: a completion callback may start tweens, which can grow the slot table.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].running || slots_[i].startPhase == phase) continue;
    if (frame != kNoFrame && slots_[i].startFrame == frame) continue;
    Transform* target = slots_[i].target.get();
    if (!target) {
      release(i);  // the target was destroyed: the tween ends without a word
      continue;
    }
    Slot& slot = slots_[i];
    slot.elapsed += seconds;
    const bool done = slot.elapsed + kEndTolerance >= slot.duration;
    Vec3 value = slot.to;
    if (!done) {
      const auto& v = slot.curve.seek(slot.elapsed / slot.duration, true);
      value = Vec3(v[0], v[1], v[2]);
    }
    if (slot.property == Property::LocalPosition) {
      target->setLocalPosition(value);
    } else {
      target->setLocalScale(value);
    }
    if (!done) continue;
    std::function<void()> callback = std::move(slot.onComplete);
    release(i);
    if (callback) runGuarded("tween completion", target, callback);
  }
}

}  // namespace engine
