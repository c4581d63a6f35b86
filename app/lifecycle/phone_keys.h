// Phone conventions for keys: the system's back key acts as Escape (close, cancel, pause), so
// every screen that answers Escape answers the back key without knowing about phones.
#pragma once

union SDL_Event;

namespace app {

// Rewrites a back-key press or release into the same event for Escape; other events pass as
// they are.
void translateBackKey(SDL_Event& event);

}  // namespace app
