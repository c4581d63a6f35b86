// The keys and gamepad buttons the game keeps for itself whatever the bindings say: the instant
// restart (the game scene's KeyShortcuts), pause and back (the UI's back key), and the window's
// full-screen and screenshot keys. A Bike action bound to one of them would also restart, pause
// or switch full screen at every press, so the Controls screen refuses them and a stored binding
// to one is ignored.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct ReservedControl {
  std::string_view path;  // "<Keyboard>/r"
  std::string_view name;  // as the player knows it ("R")
  std::string_view use;   // what it does ("restarts the attempt")
};

inline constexpr std::array<ReservedControl, 7> kReservedControls{{
    {"<Keyboard>/r", "R", "restarts the attempt"},
    {"<Gamepad>/buttonNorth", "The North button", "restarts the attempt"},
    {"<Keyboard>/escape", "Escape", "pauses the game"},
    {"<Gamepad>/start", "Start", "pauses the game"},
    {"<Gamepad>/select", "Select", "goes back"},
    {"<Keyboard>/f11", "F11", "switches full screen"},
    {"<Keyboard>/f12", "F12", "takes a screenshot"},
}};

// Why `path` cannot be bound ("R restarts the attempt, so it cannot be bound"), or none.
inline std::optional<std::string> reservedControlRefusal(std::string_view path) {
  for (const ReservedControl& reserved : kReservedControls) {
    if (reserved.path == path)
      return std::string(reserved.name) + " " + std::string(reserved.use) + ", so it cannot be bound";
  }
  return std::nullopt;
}
