// What a script may do to the game and read from it. The runner knows nothing else of the game;
// the executable binds these to the input devices, the UI, the renderer and the content's assets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "platform/math/types.h"

namespace engine {
class GameObject;
}

namespace app {

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // Sets a control by path ("<Keyboard>/shift" to 1 or 0, "<Gamepad>/leftStick" to x, y).
  // Returns an error text when the control does not exist, empty on success.
  virtual std::string setControl(const std::string& path, const std::vector<float>& value) = 0;

  struct ClickResult {
    bool ok = false;
    std::string reason;  // why nothing was pressed: "missing", "inactive", "not interactable"
  };
  // Presses and releases the button (or flips the toggle) of that object name or path.
  virtual ClickResult click(const std::string& nameOrPath) = 0;

  // A touch at screen pixels (from the top left), or, when `on` names an object, at the centre of
  // its rectangle moved by `position` pixels (x right, y down); returns an error text or empty.
  virtual std::string pointer(ScriptStep::PointerPhase phase, int id, const std::string& on, engine::Vec2 position) = 0;

  // Saves a picture of the current frame; returns an error text or empty.
  virtual std::string screenshot(const std::string& file) = 0;

  // The value of the float variable asset of that name, when there is one.
  virtual std::optional<float> variable(const std::string& name) = 0;

  // Switches the track autopilot, which rides the loaded track through the emulated gamepad.
  // Returns an error text or empty.
  virtual std::string setAutopilot(bool on) = 0;

  // The value of an emulated control by path (a button reads (value, 0)), or an error text.
  virtual std::optional<engine::Vec2> control(const std::string& path, std::string& error) = 0;

  // World velocity of the object's rigid body, when it has one (m/s).
  virtual std::optional<engine::Vec3> velocityOf(engine::GameObject& object) = 0;
};

}  // namespace app
