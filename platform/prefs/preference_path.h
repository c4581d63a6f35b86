// Where the player's preference store lives when the command line does not say.
#pragma once

#include <string>

namespace engine {

// "preferences.sqlite" in the game's data folder (platform/files/data_folder.h): on Linux
// "$XDG_DATA_HOME/bikegame/", or "~/.local/share/bikegame/" when XDG_DATA_HOME is unset or not
// absolute. The folder is created. Empty when the platform gives no data folder.
std::string defaultPreferencePath();

}  // namespace engine
