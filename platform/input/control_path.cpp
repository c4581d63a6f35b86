/*
 * Splits a path's text into a layout name and a control name and looks each up in the fixed layout
 * tables. The result holds a pointer and an index, with no copy of the text.
 */
#include "platform/input/control_path.h"

namespace engine {

std::optional<ControlPath> parseControlPath(std::string_view path, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<ControlPath> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (path.empty() || path.front() != '<') return fail("a control path starts with '<Layout>'");
  const std::size_t close = path.find('>');
  if (close == std::string_view::npos) return fail("missing '>' after the device layout");
  // For "<Keyboard>/shift", `close` is 9, so the name is the 8 characters from index 1 and `rest`
  // becomes "/shift".
  const std::string_view layoutName = path.substr(1, close - 1);
  const DeviceLayout* layout = findDeviceLayout(layoutName);
  if (!layout) return fail("unknown device layout '" + std::string(layoutName) + "' (known: Keyboard, Gamepad)");

  ControlPath result{layout, -1};
  const std::string_view rest = path.substr(close + 1);
  // "<Gamepad>" ends here with control -1, while "<Gamepad>/" goes on and is refused for its lone
  // slash.
  if (rest.empty()) return result;
  if (rest.front() != '/' || rest.size() == 1)
    return fail("expected '/control' after '<" + std::string(layoutName) + ">'");
  const std::string_view controlName = rest.substr(1);
  result.control = layout->findControl(controlName);
  if (result.control < 0) {
    return fail("unknown control '" + std::string(controlName) + "' on a " + std::string(layoutName));
  }
  return result;
}

}  // namespace engine
