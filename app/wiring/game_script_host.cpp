/*
 * Carries out script requests on the scene's input, UI, renderer and physics, and turns the
 * outcomes into texts or optionals that the caller can record. Most requests act at once, but a
 * screenshot is only noted in pendingScreenshot_ until takePendingScreenshot runs. An EngineError
 * from setting or reading a control becomes an error text instead of leaving this class.
 */
#include "app/wiring/game_script_host.h"

#include "platform/core/errors.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "race/track_autopilot.h"

namespace app {
GameScriptHost::GameScriptHost(engine::Scene& scene, bool canDraw, VariableLookup variables)
    : scene_(scene), canDraw_(canDraw), variables_(std::move(variables)) {}

// The number of components picks the overload: {1} sets a single value, {0.5, -1} a Vec2. An empty
// list or more than two components gives an error text.
std::string GameScriptHost::setControl(const std::string& path, const std::vector<float>& value) {
  try {
    if (value.size() == 1) {
      engine::InputSystem::ensure(scene_).setControl(path, value[0]);
    } else if (value.size() == 2) {
      engine::InputSystem::ensure(scene_).setControl(path, engine::Vec2(value[0], value[1]));
    } else {
      return "controls take one value or two";
    }
  } catch (const engine::EngineError& error) {
    return error.what();
  }
  return {};
}

ScriptHost::ClickResult GameScriptHost::click(const std::string& nameOrPath) {
  using Outcome = engine::UiSystem::ClickOutcome;
  // A click looks for the UI system and never makes one: a scene without a canvas has no buttons.
  engine::UiSystem* ui = scene_.services().get<engine::UiSystem>();
  if (!ui) return {false, "missing"};
  // There is no default case, so a compiler that checks enum switches can point out a new outcome.
  // The return after the switch covers values outside the list.
  switch (ui->clickNamed(nameOrPath)) {
    case Outcome::Pressed: return {true, ""};
    case Outcome::Missing: return {false, "missing"};
    case Outcome::Inactive: return {false, "inactive"};
    case Outcome::NotAControl: return {false, "not a button or toggle"};
    case Outcome::NotInteractable: return {false, "not interactable"};
    case Outcome::BehindModal: return {false, "under a modal canvas"};
    case Outcome::Refused: return {false, "refused"};
  }
  return {false, "refused"};
}

std::string GameScriptHost::pointer(ScriptStep::PointerPhase phase, int id, const std::string& on,
                                    engine::Vec2 pixels) {
  engine::UiSystem& ui = engine::UiSystem::ensure(scene_);
  // Scripts give pixels from the top-left corner, as a screenshot shows them (offsets point right
  // and down alike); the UI counts from the bottom-left.
  engine::Vec2 position(pixels.x, static_cast<float>(engine::Display::ensure(scene_).heightPixels) - pixels.y);
  // On a display 720 pixels high, y = 100 from the top has become 620 from the bottom. When `on`
  // names an object, that point is replaced.
  if (!on.empty()) {
    const std::optional<engine::Rect> rect = ui.screenRectOf(on);
    if (!rect) return "no active object \"" + on + "\" with a screen rectangle";
    // A centre of (400, 300) with offset (10, 20) gives (410, 280): y is subtracted because the
    // UI's y axis points up.
    position = rect->center() + engine::Vec2(pixels.x, -pixels.y);
  }
  switch (phase) {
    case ScriptStep::PointerPhase::Down: ui.injectPointerDown(id, position); break;
    case ScriptStep::PointerPhase::Drag: ui.injectPointerMove(id, position); break;
    case ScriptStep::PointerPhase::Up: ui.injectPointerUp(id, position); break;
  }
  return {};
}

std::optional<engine::Vec2> GameScriptHost::control(const std::string& path, std::string& error) {
  // An EngineError fills `error` and gives an empty result; on success `error` is left untouched.
  try {
    return engine::InputSystem::ensure(scene_).readControl(path);
  } catch (const engine::EngineError& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::string GameScriptHost::screenshot(const std::string& file) {
  if (!canDraw_) return "a headless run draws no pixels";
  // There is a single slot, so a second request is refused rather than replacing the first.
  if (!pendingScreenshot_.empty()) return "another screenshot is already asked for this frame";
  pendingScreenshot_ = file;
  return {};
}

void GameScriptHost::takePendingScreenshot() {
  if (pendingScreenshot_.empty()) return;
  engine::Renderer::ensure(scene_).saveScreenshot(pendingScreenshot_);
  pendingScreenshot_.clear();
}

std::optional<float> GameScriptHost::variable(const std::string& name) {
  // Calling an empty std::function would throw, so a host made without a lookup reports each
  // variable as absent.
  return variables_ ? variables_(name) : std::nullopt;
}

std::optional<engine::Vec3> GameScriptHost::velocityOf(engine::GameObject& object) {
  if (auto* body = object.getComponent<engine::Rigidbody>()) return body->velocity();
  return std::nullopt;
}

// The scene's autopilot (made on first use, on an object of its own) is switched by enabling it.
std::string GameScriptHost::setAutopilot(bool on) {
  TrackAutopilot* autopilot = scene_.findObjectOfType<TrackAutopilot>(true);
  if (!autopilot) {
    // Switching off an autopilot that was never made succeeds without creating one.
    if (!on) return {};
    autopilot = &scene_.createObject("Autopilot").addComponent<TrackAutopilot>();
  }
  autopilot->setEnabled(on);
  return {};
}

}  // namespace app
