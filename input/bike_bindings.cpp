/*
 * Keeps seven rebindable slots, four for the keyboard and three for the gamepad, over the Bike
 * bindings of the action document. The constructor takes each slot's default path from that
 * document; rebind() and readFrom() then change only the current path, after canonical() and
 * refusal() have passed it. overrides() and writeTo() both work from the difference between the
 * two paths. The slot order is shared by kPatterns, slotIndex(), slotDevice(), slotOwner() and the
 * modulo in rebind(), so these have to change together.
 */
#include "input/bike_bindings.h"

#include <nlohmann/json.hpp>

#include "input/player_input_actions.h"
#include "input/reserved_controls.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/input/control_path.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"

namespace {

constexpr std::size_t kGamepadSteer = 6;
constexpr std::size_t kSlotCount = 7;

// What the document's binding for one slot looks like.
struct SlotPattern {
  const char* action;
  const char* device;  // "<Keyboard>" or "<Gamepad>"
  const char* part;    // the composite part's name, or "" for a binding of its own
};

// The position here is the slot index: 0 to 3 follow the order of BikeControl, 4 and 5 are the
// gamepad's Accelerate and Brake, 6 is its stick.
constexpr std::array<SlotPattern, kSlotCount> kPatterns{{
    {"Accelerate", "<Keyboard>", ""},
    {"Brake", "<Keyboard>", ""},
    {"Move", "<Keyboard>", "left"},
    {"Move", "<Keyboard>", "right"},
    {"Accelerate", "<Gamepad>", ""},
    {"Brake", "<Gamepad>", ""},
    {"Move", "<Gamepad>", ""},
}};

// The document's path of the binding that `pattern` describes.
std::string documentPath(const nlohmann::json& bindings, const SlotPattern& pattern) {
  // The first match wins, so a second binding of the same action and device in the document stays
  // outside the slots.
  for (const nlohmann::json& b : bindings) {
    std::string path = b.value("path", "");
    if (b.value("action", "") != pattern.action || !path.starts_with(pattern.device)) continue;
    // A pattern without a part skips composite parts, and a pattern with one accepts nothing else;
    // the part's name is then compared as well.
    if (b.value("isPartOfComposite", false) != (*pattern.part != '\0')) continue;
    if (*pattern.part && b.value("name", "") != pattern.part) continue;
    return path;
  }
  // Thrown out of the constructor, so a BikeBindings never exists with a slot missing.
  throw engine::EngineError(std::string("The action document has no ") + pattern.device + " binding of " +
                            pattern.action);
}

// Either side of a shared key stands for the key: the document binds "shift", not "leftShift".
std::string canonical(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSides{{
      {"<Keyboard>/leftShift", "<Keyboard>/shift"},
      {"<Keyboard>/rightShift", "<Keyboard>/shift"},
      {"<Keyboard>/leftCtrl", "<Keyboard>/ctrl"},
      {"<Keyboard>/rightCtrl", "<Keyboard>/ctrl"},
      {"<Keyboard>/leftAlt", "<Keyboard>/alt"},
      {"<Keyboard>/rightAlt", "<Keyboard>/alt"},
  }};
  for (const auto& [side, key] : kSides) {
    if (path == side) return std::string(key);
  }
  return std::string(path);
}

const char* deviceKey(BindingDevice device) { return device == BindingDevice::Keyboard ? "keyboard" : "gamepad"; }

const char* controlKey(BikeControl control) {
  switch (control) {
    case BikeControl::Accelerate: return "Accelerate";
    case BikeControl::Brake: return "Brake";
    case BikeControl::SteerLeft: return "SteerLeft";
    case BikeControl::SteerRight: return "SteerRight";
  }
  return "";
}

}  // namespace

const char* bikeControlLabel(BikeControl control) {
  switch (control) {
    case BikeControl::Accelerate: return "Accelerate";
    case BikeControl::Brake: return "Brake";
    case BikeControl::SteerLeft: return "Steer Left";
    case BikeControl::SteerRight: return "Steer Right";
  }
  return "";
}

BikeBindings::BikeBindings() {
  const nlohmann::json document = nlohmann::json::parse(PlayerInputActions::actionDocument());
  // Points into `document`, which therefore has to stay alive until the slots are filled.
  const nlohmann::json* bindings = nullptr;
  for (const nlohmann::json& map : document.at("maps")) {
    if (map.value("name", "") == "Bike") bindings = &map.at("bindings");
  }
  if (!bindings) throw engine::EngineError("The action document has no Bike map");
  for (const SlotPattern& pattern : kPatterns) {
    const std::string path = documentPath(*bindings, pattern);
    slots_.push_back({std::string("Bike/") + pattern.action, path, path});
  }
}

// Relies on the enum order: keyboard Brake is slot 1, gamepad Brake is 4 + 1 = 5, and both gamepad
// steering controls give 6.
std::size_t BikeBindings::slotIndex(BindingDevice device, BikeControl control) {
  if (device == BindingDevice::Keyboard) return static_cast<std::size_t>(control);
  if (control == BikeControl::SteerLeft || control == BikeControl::SteerRight) return kGamepadSteer;
  return 4 + static_cast<std::size_t>(control);
}

BindingDevice BikeBindings::slotDevice(std::size_t index) {
  return index < 4 ? BindingDevice::Keyboard : BindingDevice::Gamepad;
}

std::string BikeBindings::preferenceKey(BindingDevice device, BikeControl control) {
  if (slotIndex(device, control) == kGamepadSteer) return "controls.gamepad.Steer";
  return std::string("controls.") + deviceKey(device) + "." + controlKey(control);
}

const std::string& BikeBindings::path(BindingDevice device, BikeControl control) const {
  return slots_[slotIndex(device, control)].path;
}

// Returns the reason a path can't be bound, or nothing when it can. Clashes with other slots are
// not judged here: rebind() settles them by swapping, readFrom() by restoring defaults.
std::optional<std::string> BikeBindings::refusal(BindingDevice device, BikeControl control,
                                                 const std::string& path) const {
  if (auto reserved = reservedControlRefusal(path)) return reserved;
  std::string error;
  const std::optional<engine::ControlPath> parsed = engine::parseControlPath(path, &error);
  if (!parsed) return error;
  const bool keyboard = device == BindingDevice::Keyboard;
  if (parsed->control < 0 || parsed->layout->name != (keyboard ? "Keyboard" : "Gamepad")) {
    return "'" + path + "' is not a control of the " + (keyboard ? "keyboard" : "gamepad");
  }
  const engine::ControlKind kind = parsed->controlLayout()->kind;
  if (slotIndex(device, control) == kGamepadSteer) {
    if (kind != engine::ControlKind::Stick) return std::string("the gamepad steers with a stick");
  } else if (kind == engine::ControlKind::Stick) {
    return std::string(bikeControlLabel(control)) + " takes a button, not a stick";
  }
  return std::nullopt;
}

// Only slots of the same device are compared, and the lowest matching index is returned.
int BikeBindings::holderOf(std::size_t index, const std::string& path) const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i != index && slotDevice(i) == slotDevice(index) && slots_[i].path == path) return static_cast<int>(i);
  }
  return -1;
}

BikeBindings::Result BikeBindings::rebind(BindingDevice device, BikeControl control, std::string_view path) {
  const std::string wanted = canonical(path);
  Result result;
  if (const auto why = refusal(device, control, wanted)) {
    result.refusal = *why;
    return result;
  }
  const std::size_t index = slotIndex(device, control);
  if (const int holder = holderOf(index, wanted); holder >= 0) {
    // The holder takes this slot's old path without another check. That fits, because a stick path
    // is accepted only for slot 6 and a button path only for the others, so both slots take the
    // same kind. With Accelerate on A and Brake on B, binding Accelerate to B leaves Brake on A.
    slots_[static_cast<std::size_t>(holder)].path = slots_[index].path;
    // Turns a slot back into a control: gamepad Brake is slot 5, and 5 % 4 = 1.
    result.swappedWith = kBikeControls[static_cast<std::size_t>(holder) % 4];
  }
  slots_[index].path = wanted;
  result.bound = true;
  return result;
}

// Changes this object only; the store and the input system follow when writeTo() and applyTo() are
// called.
void BikeBindings::reset() {
  for (Slot& s : slots_) s.path = s.defaultPath;
}

bool BikeBindings::isDefault() const {
  for (const Slot& s : slots_) {
    if (s.path != s.defaultPath) return false;
  }
  return true;
}

std::vector<engine::BindingOverride> BikeBindings::overrides() const {
  std::vector<engine::BindingOverride> list;
  for (const Slot& s : slots_) {
    if (s.path != s.defaultPath) list.push_back({s.action, s.defaultPath, s.path});
  }
  return list;
}

void BikeBindings::applyTo(engine::InputSystem& input) const { input.setBindingOverrides(overrides()); }

namespace {

// The device and a control of slot `index` (the gamepad's stick slot answers for Steer Left).
std::pair<BindingDevice, BikeControl> slotOwner(std::size_t index) {
  if (index < 4) return {BindingDevice::Keyboard, kBikeControls[index]};
  return {BindingDevice::Gamepad, index == kGamepadSteer ? BikeControl::SteerLeft : kBikeControls[index - 4]};
}

// Marks a stored value the store could not read as text; the store has said why already.
constexpr std::string_view kUnreadable = "\x01";

void ignoreStored(const std::string& key, const std::string& value, const std::string& why) {
  engine::Log::warning("Controls: ignoring the stored binding " + key + " = '" + value + "': " + why);
}

}  // namespace

// Starts from the defaults and works in two passes: the first loads each acceptable stored value,
// the second undoes those that clash.
BikeBindings BikeBindings::readFrom(const engine::PreferenceStore& store) {
  BikeBindings bindings;
  std::vector<bool> stored(kSlotCount, false);
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const auto [device, control] = slotOwner(i);
    const std::string key = preferenceKey(device, control);
    if (!store.hasKey(key)) continue;
    const std::string value = store.getString(key, kUnreadable);
    if (value == kUnreadable) continue;
    const std::string path = canonical(value);
    if (const auto why = bindings.refusal(device, control, path)) {
      ignoreStored(key, value, *why);
      continue;
    }
    // Written directly rather than through rebind(), so no other slot moves while loading. Two
    // stored values that exchange defaults both survive, since clashes are looked for only after
    // the last one is in.
    bindings.slots_[i].path = path;
    stored[i] = true;
  }
  // A store edited by hand may bind one control twice: the later stored value gives way until none does.
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const int holder = bindings.holderOf(i, bindings.slots_[i].path);
    if (holder < 0) continue;
    // Only a stored value can give way. If Accelerate is stored as Brake's default and Brake has
    // no stored value, the holder is Brake, so Accelerate is the one restored.
    const std::size_t culprit = stored[static_cast<std::size_t>(holder)] ? static_cast<std::size_t>(holder) : i;
    // Two defaults that clash have nothing to restore; without this check the scan would restart
    // forever.
    if (!stored[culprit]) continue;
    const auto [device, control] = slotOwner(culprit);
    ignoreStored(preferenceKey(device, control), bindings.slots_[culprit].path,
                 "another action of the " + std::string(deviceKey(device)) + " uses it");
    bindings.slots_[culprit].path = bindings.slots_[culprit].defaultPath;
    stored[culprit] = false;
    // Wraps round to 0 at the loop's ++i. Each restart has cleared one stored flag, so there are
    // at most seven.
    i = static_cast<std::size_t>(-1);  // the restored default may clash in turn: look again
  }
  return bindings;
}

void BikeBindings::writeTo(engine::PreferenceStore& store) const {
  for (std::size_t i = 0; i < kSlotCount; ++i) {
    const auto [device, control] = slotOwner(i);
    const std::string key = preferenceKey(device, control);
    if (slots_[i].path == slots_[i].defaultPath) {
      // Removing the key also clears an older rebinding, which readFrom() would otherwise bring
      // back.
      store.deleteKey(key);
    } else {
      store.setString(key, slots_[i].path);
    }
  }
}
