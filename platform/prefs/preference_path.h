// Where the player's preference store lives when the command line does not say.
#pragma once

#include <string>

namespace engine {

// "$XDG_DATA_HOME/bikegame/preferences.sqlite", or "~/.local/share/bikegame/preferences.sqlite" when
// XDG_DATA_HOME is unset or not absolute (as the XDG base directory rules ask). Empty when neither
// XDG_DATA_HOME nor HOME gives a usable folder. The folder is not created here.
std::string defaultPreferencePath();

}  // namespace engine
