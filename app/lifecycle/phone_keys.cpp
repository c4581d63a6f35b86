/*
 * Edits the event in place: a match on either keycode or scancode rewrites both, so readers of
 * either see Escape.
 */
#include "app/lifecycle/phone_keys.h"

#include <SDL2/SDL.h>

namespace app {

void translateBackKey(SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  if (event.key.keysym.sym != SDLK_AC_BACK && event.key.keysym.scancode != SDL_SCANCODE_AC_BACK) return;
  event.key.keysym.sym = SDLK_ESCAPE;
  event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
}

}  // namespace app
