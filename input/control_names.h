// How the game names a control to the player: "<Keyboard>/leftShift" is "Left Shift",
// "<Gamepad>/buttonSouth" is "South Button", "<Gamepad>/leftStick" is "Left Stick".
#pragma once

#include <string>
#include <string_view>

std::string controlDisplayName(std::string_view path);
