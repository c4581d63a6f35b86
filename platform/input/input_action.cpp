/*
 * Keeps an action's value in step with its bound controls and tells handlers when it changes.
 * enable() has resolve() collect pointers to the controls; refresh() then has evaluate() pick one
 * value and apply() turn a change into phases. Handlers run in the middle of these steps and may
 * disable or even destroy the action. So enable(), disable() and apply() advance generation_, and
 * code that follows a report runs only if report() returned true.
 */
#include "platform/input/input_action.h"

#include <algorithm>
#include <cmath>

#include "platform/core/hook_guard.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_action_map.h"
#include "platform/input/input_device.h"
#include "platform/input/input_system.h"

namespace engine {

const char* inputActionPhaseName(InputActionPhase phase) {
  switch (phase) {
    case InputActionPhase::Disabled: return "Disabled";
    case InputActionPhase::Waiting: return "Waiting";
    case InputActionPhase::Started: return "Started";
    case InputActionPhase::Performed: return "Performed";
    case InputActionPhase::Canceled: return "Canceled";
  }
  return "?";
}

// --- ActionNotification ------------------------------------------------------------------------

void ActionNotification::add(const void* owner, int slot, Handler handler) {
  // A std::function can't be compared with another, so the listener id is stored under owner and
  // slot for remove() to find.
  keys_.push_back({owner, slot, list_.addListener(std::move(handler))});
}

bool ActionNotification::remove(const void* owner, int slot) {
  for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
    if (it->owner != owner || it->slot != slot) continue;
    list_.removeListener(it->id);
    // base() of a reverse iterator points one past its element, so stepping on once first yields
    // the element itself.
    keys_.erase(std::next(it).base());
    return true;
  }
  return false;
}

int ActionNotification::count(const void* owner, int slot) const {
  if (!owner) return list_.listenerCount();
  return static_cast<int>(
      std::count_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.owner == owner && k.slot == slot; }));
}

void ActionNotification::report(const InputActionContext& context) const {
  list_.invoke("input action callback", context.action, context);
}

// --- InputAction -------------------------------------------------------------------------------

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, std::string expectedControlType,
                         bool initialStateCheck)
    : map_(&map),
      id_(std::move(id)),
      expectedControlType_(std::move(expectedControlType)),
      initialStateCheck_(initialStateCheck) {
  setName(std::move(name));
}

InputAction::~InputAction() = default;

void InputAction::enable() {
  if (enabled_) return;
  enabled_ = true;
  ++generation_;
  phase_ = InputActionPhase::Waiting;
  value_ = Vec2(0.0f);
  isVector_ = false;
  resolve();
  // Without this check, a control that is already held stays unreported until a later refresh().
  if (initialStateCheck_) refresh();
}

void InputAction::disable() {
  if (!enabled_) return;
  const bool held = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  // All state is cleared before the report, so a canceled handler sees a disabled action that
  // reads zero and may call enable() again. In that case report() returns false and the phase set
  // by the new enable() is kept.
  enabled_ = false;
  const unsigned generation = ++generation_;
  controls_.clear();
  composites_.clear();
  value_ = Vec2(0.0f);
  if (held) {
    phase_ = InputActionPhase::Canceled;
    if (!report(canceled, InputActionPhase::Canceled, generation)) return;
  }
  phase_ = InputActionPhase::Disabled;
}

// Walks the bindings in document order, with `composite` as the index of the composite that the
// following parts belong to. A binding adds one entry per matching device, so two gamepads give
// two entries for one gamepad binding.
void InputAction::resolve() {
  controls_.clear();
  composites_.clear();
  const InputActionAsset& asset = map_->asset();
  const InputSystem* system = asset.system();
  if (!system) return;
  int composite = -1;
  for (int index : bindingIndices_) {
    const InputBinding& binding = map_->bindings_[static_cast<std::size_t>(index)];
    const InputActionMap::BindingPlan& plan = map_->plans_[static_cast<std::size_t>(index)];
    if (binding.isComposite) {
      composites_.push_back({plan.mode, {0.0f, 0.0f, 0.0f, 0.0f}});
      composite = static_cast<int>(composites_.size()) - 1;
      continue;
    }
    const int owner = binding.isPartOfComposite ? composite : -1;
    // A plain binding closes the composite before it. This happens ahead of the mask test, so a
    // plain binding that is filtered out closes it too.
    if (!binding.isPartOfComposite) composite = -1;
    if (!asset.bindingActive(binding)) continue;
    const ControlPath* replaced = system->overrideFor(*this, binding);
    for (const auto& device : system->devices()) {
      const ControlPath& path = replaced && !device->emulated() ? *replaced : plan.path;
      if (&device->layout() != path.layout || !asset.deviceAllowed(*device)) continue;
      // The index fits because the device's layout was just found to be the one the path was
      // parsed against.
      controls_.push_back({&device->controls()[static_cast<std::size_t>(path.control)], owner, plan.part});
    }
  }
}

bool InputAction::reads(const InputControl& control) const {
  return std::any_of(controls_.begin(), controls_.end(), [&](const BoundControl& b) { return b.control == &control; });
}

void InputAction::forgetControls() {
  controls_.clear();
  composites_.clear();
  value_ = Vec2(0.0f);
}

Vec2 InputAction::evaluate(bool& isVector) {
  // Greatest magnitude wins; on a tie the binding that comes first in the document.
  Vec2 best(0.0f);
  float bestMagnitude = 0.0f;
  isVector = false;
  // The parts outlast each evaluation, and only a larger value replaces one below. Without this
  // reset a released key would still count as pressed.
  for (CompositeState& c : composites_) std::fill(std::begin(c.parts), std::end(c.parts), 0.0f);
  for (const BoundControl& bound : controls_) {
    if (bound.composite >= 0) {
      // A part bound on several devices takes its most actuated one.
      float& part = composites_[static_cast<std::size_t>(bound.composite)].parts[static_cast<int>(bound.part)];
      const float value = bound.control->readFloat();
      // Compares magnitudes but keeps the sign: 0.3 and -0.8 give -0.8.
      if (std::fabs(value) > std::fabs(part)) part = value;
      continue;
    }
    const float magnitude = bound.control->magnitude();
    if (magnitude > bestMagnitude) {
      bestMagnitude = magnitude;
      best = bound.control->readVector2();
      isVector = !isScalar(bound.control->kind());
    }
  }
  for (const CompositeState& c : composites_) {
    const Vec2 value = composeVector2(c.mode, c.parts[0], c.parts[1], c.parts[2], c.parts[3]);
    const float magnitude = glm::length(value);
    if (magnitude > bestMagnitude) {
      bestMagnitude = magnitude;
      best = value;
      isVector = true;
    }
  }
  // An action that expects a 2D value reports it as one even while it is zero.
  if (expectedControlType_ == "Vector2") isVector = true;
  return best;
}

void InputAction::refresh() {
  if (!enabled_) return;
  bool isVector = false;
  const Vec2 value = evaluate(isVector);
  // isVector counts as a change because it alters what readers get: (-0.5, 0) reads as the float
  // -0.5 from a scalar, but as its length 0.5 from a vector.
  if (value == value_ && isVector == isVector_) return;
  apply(value, isVector);
}

// For the values 0, 0.4, 0.9, 0 the reports are started and performed at 0.4, performed at 0.9 and
// canceled at the last 0. A zero that follows zero is stored without a report.
void InputAction::apply(Vec2 value, bool isVector) {
  const bool wasHeld = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
  const bool held = value != Vec2(0.0f);
  // Stored before the reports, so handlers that read the action itself also get the new value.
  value_ = value;
  isVector_ = isVector;
  const unsigned generation = ++generation_;
  if (held) {
    if (!wasHeld) {
      phase_ = InputActionPhase::Started;
      if (!report(started, InputActionPhase::Started, generation)) return;
    }
    phase_ = InputActionPhase::Performed;
    report(performed, InputActionPhase::Performed, generation);
  } else if (wasHeld) {
    phase_ = InputActionPhase::Canceled;
    if (!report(canceled, InputActionPhase::Canceled, generation)) return;
    // Set only after the canceled handlers have run, so they still see the phase Canceled.
    phase_ = InputActionPhase::Waiting;
  }
}

bool InputAction::report(ActionNotification& list, InputActionPhase phase, unsigned generation) {
  // This local share keeps the slot alive if a handler destroys the action. The target must be
  // tested first below, since generation_ is a member and can't be read once the action is gone.
  const std::shared_ptr<detail::LiveSlot> self = liveSlot();
  const InputActionContext context{this, phase, value_, isVector_};
  list.report(context);
  // A handler may have destroyed the action, or changed its value or state by itself.
  return self->target != nullptr && generation_ == generation;
}

}  // namespace engine
