#include "app/script/script_runner.h"

#include <cmath>

#include "platform/core/scene.h"

namespace app {
namespace {

// Frame durations are single-precision floats, so game time lands a hair short of round figures
// (five 0.02 s frames add up to 0.0999999978 s); a step is due within this much of its time.
constexpr double kTimeTolerance = 1e-6;

nlohmann::json vec(const engine::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

ScriptRunner::ScriptRunner(Script script, engine::Scene& scene, ScriptHost& host, TraceWriter* trace)
    : script_(std::move(script)), scene_(scene), host_(host), trace_(trace) {}

double ScriptRunner::now() const {
  return script_.clock == ScriptClock::Unscaled ? scene_.clock().unscaledTime() : scene_.clock().time();
}

void ScriptRunner::pollInput() {
  const double now = this->now();
  while (next_ < script_.steps.size() && script_.steps[next_].at <= now + kTimeTolerance && !quit_) {
    run(script_.steps[next_]);
    ++next_;
  }
}

void ScriptRunner::run(const ScriptStep& step) {
  auto write = [&](const std::string& kind, const nlohmann::json& body) {
    if (trace_) trace_->write(kind, body);
  };
  using Action = ScriptStep::Action;
  switch (step.action) {
    case Action::Hold:
    case Action::Release:
    case Action::Set: {
      std::vector<float> value = step.value;
      if (step.action == Action::Hold) value = {1.0f};
      if (step.action == Action::Release) value = {0.0f};
      const std::string error = host_.setControl(step.target, value);
      nlohmann::json body = {{"action", actionName(step.action)}, {"control", step.target}, {"ok", error.empty()}};
      if (step.action == Action::Set) body["value"] = step.value;
      if (!error.empty()) body["error"] = error;
      write("input", body);
      break;
    }
    case Action::Click: {
      const ScriptHost::ClickResult result = host_.click(step.target);
      nlohmann::json body = {{"name", step.target}, {"ok", result.ok}};
      if (!result.ok) body["reason"] = result.reason;
      write("click", body);
      break;
    }
    case Action::Pointer: {
      const std::string error = host_.pointer(step.pointer, step.pointerId, step.target, step.position);
      nlohmann::json body = {{"action", "pointer"}, {"phase", pointerPhaseName(step.pointer)}, {"id", step.pointerId}};
      if (step.target.empty()) {
        body["pos"] = {step.position.x, step.position.y};
      } else {
        body["on"] = step.target;
        body["offset"] = {step.position.x, step.position.y};
      }
      body["ok"] = error.empty();
      if (!error.empty()) body["error"] = error;
      write("input", body);
      break;
    }
    case Action::Sample: samplings_.push_back({step.samples, step.every, step.at}); break;
    case Action::Screenshot: {
      const std::string error = host_.screenshot(step.target);
      nlohmann::json body = {{"file", step.target}, {"ok", error.empty()}};
      if (!error.empty()) body["error"] = error;
      write("screenshot", body);
      break;
    }
    case Action::Autopilot: {
      const std::string error = host_.setAutopilot(step.on);
      nlohmann::json body = {{"action", "autopilot"}, {"on", step.on}, {"ok", error.empty()}};
      if (!error.empty()) body["error"] = error;
      write("input", body);
      break;
    }
    case Action::Quit: quit_ = true; break;
  }
}

void ScriptRunner::endFrame() {
  if (!trace_) return;
  const double now = this->now();
  for (Sampling& s : samplings_) {
    if (s.every) {
      if (now + kTimeTolerance < s.nextAt) continue;
      // Keep to the grid of the period even when frames do not fall on it. The next point is
      // computed, not stepped to: a period far below one frame (1e-300 s) would take forever to
      // step through, and it means every frame, which a next point at or before now gives.
      const double periods = std::floor((now + kTimeTolerance - s.nextAt) / *s.every) + 1.0;
      const double next = s.nextAt + periods * *s.every;
      // A period too small to divide by (5e-324 s) overflows the count: every frame as well.
      s.nextAt = std::isfinite(next) ? next : now;
    }
    for (const std::string& what : s.things) sample(what);
  }
}

void ScriptRunner::sample(const std::string& what) {
  const std::string name = what.substr(4);
  nlohmann::json body = {{"of", what}};
  if (what.rfind("control:", 0) == 0) {
    std::string error;
    const std::optional<engine::Vec2> value = host_.control(what.substr(8), error);
    body["found"] = value.has_value();
    if (value) body["value"] = {value->x, value->y};
    if (!value) body["error"] = error;
  } else if (what == "stats") {
    const ScriptHost::Stats stats = host_.stats();
    body["objects"] = stats.objects;
    body["components"] = stats.components;
    body["bodies"] = stats.bodies;
    body["routines"] = stats.routines;
    body["calls"] = stats.calls;
    body["resident_bytes"] = stats.residentBytes ? nlohmann::json(*stats.residentBytes) : nlohmann::json(nullptr);
  } else if (what.rfind("tag:", 0) == 0) {
    engine::GameObject* object = scene_.findWithTag(name);
    body["found"] = object != nullptr;
    if (object) {
      const engine::Transform& t = object->transform();
      body["position"] = vec(t.position());
      body["euler"] = vec(t.eulerAngles());
      if (auto velocity = host_.velocityOf(*object)) body["velocity"] = vec(*velocity);
      body["active"] = object->activeInHierarchy();
    }
  } else {
    const std::optional<float> value = host_.variable(name);
    body["found"] = value.has_value();
    if (value) body["value"] = *value;
  }
  trace_->write("sample", body);
}

}  // namespace app
