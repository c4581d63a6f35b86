// How large a touch target must be for a finger: 9 mm on the screen, whatever its density. The
// UI system widens the hit area of every control that is smaller (the drawing stays as it is), so
// a close button authored for a desktop still works on a phone.
#pragma once

#include "platform/ui/rect_transform.h"

namespace engine {

struct Display;
class Graphic;

inline constexpr float kMinimumTouchMillimetres = 9.0f;
// The density assumed when the platform does not report one: the common baseline of phone
// screens, which errs towards larger targets on desktops.
inline constexpr float kDefaultDotsPerInch = 160.0f;

// The minimum touch size on this display (pixels).
float minimumTouchPixels(const Display& display);

// The screen rectangle (pixels) that catches touches for `graphic`: its own bounds, grown about
// their centre to at least `minimumPixels` on each side.
Rect touchArea(Graphic& graphic, float minimumPixels);

}  // namespace engine
