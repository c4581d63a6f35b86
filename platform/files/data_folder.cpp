#include "platform/files/data_folder.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace engine {

std::string dataFolder() {
#if defined(__linux__) && !defined(__ANDROID__)
  // SDL would take a relative XDG_DATA_HOME as it stands (a folder below wherever the game was
  // started); the XDG rules say to ignore it, which leaves ~/.local/share.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] != '/') unsetenv("XDG_DATA_HOME");
#endif
  char* path = SDL_GetPrefPath("", "bikegame");
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  return folder;
}

}  // namespace engine
