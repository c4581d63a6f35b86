/*
 * Runs a callback list when a key goes down, by wrapping the key path in a small action document
 * and comparing the action's value with the previous frame's.
 */
#include "input/key_shortcut.h"

#include <nlohmann/json.hpp>

#include "platform/core/type_registry.h"
#include "platform/input/input_action.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"

namespace {

// One button action bound to `path`.
std::string documentFor(const std::string& path) {
  const nlohmann::json binding = {
      {"name", ""},         {"path", path},     {"action", "Press"},    {"groups", ""},
      {"interactions", ""}, {"processors", ""}, {"isComposite", false}, {"isPartOfComposite", false}};
  const nlohmann::json document = {
      {"name", "KeyShortcut"},
      {"maps",
       {{{"name", "Shortcut"},
         {"actions",
          {{{"name", "Press"}, {"type", "Value"}, {"expectedControlType", "Button"}, {"initialStateCheck", false}}}},
         {"bindings", {binding}}}}},
      {"controlSchemes", nlohmann::json::array()}};
  return document.dump();
}

}  // namespace

KeyShortcut::KeyShortcut() = default;
KeyShortcut::~KeyShortcut() = default;

void KeyShortcut::onEnable() {
  // Built on the first enable and reused, so a later change of key has no effect. If building
  // throws, actions_ stays null and the next enable tries again.
  if (!actions_) {
    actions_ = engine::InputActionAsset::fromJson(documentFor(key), engine::InputSystem::ensure(scene()));
    press_ = actions_->findAction("Press", true);
  }
  actions_->enable();
  wasDown_ = press_->readValue<float>() >= 0.5f;  // a key held when enabled is no press
}

void KeyShortcut::onDisable() {
  if (actions_) actions_->disable();
}

void KeyShortcut::update() {
  if (!press_) return;  // its key path was refused when it was enabled (logged then)
  const bool down = press_->readValue<float>() >= 0.5f;
  // Readings of 0, 1, 1, 0, 1 call the list at the second and the fifth, so holding the key does
  // not repeat it.
  const bool pressed = down && !wasDown_;
  // Stored before the callbacks run, so that if one of them enables this component again, the
  // state onEnable() reads is kept.
  wasDown_ = down;
  if (pressed) Response.invoke();
}
