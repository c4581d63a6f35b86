#include "platform/prefs/preference_path.h"

#include <cstdlib>

namespace engine {

std::string defaultPreferencePath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (dataHome && dataHome[0] == '/') {
    base = dataHome;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  return base + "/bikegame/preferences.sqlite";
}

}  // namespace engine
