// The one folder the game writes to (the preference store, the remote configuration's cache):
// SDL's preference path for the game, which is ~/.local/share/bikegame/ on Linux desktops and
// the app's private storage on phones. --prefs overrides where the store goes.
#pragma once

#include <string>

namespace engine {

// The folder with a trailing separator, created when missing; empty when the platform has none.
std::string dataFolder();

}  // namespace engine
