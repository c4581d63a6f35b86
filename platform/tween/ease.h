// Ease curves of tweens: how a tween's progress (0 at its start, 1 at its end) follows the
// normalised time t in [0, 1]. The curves come from the tweeny library.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,     // p = t
  QuadIn,     // p = t²
  QuadOut,    // p = 1 − (1 − t)², the tweens' default
  QuadInOut,  // quadratic in, then quadratic out
  SineIn,     // p = 1 − cos(π·t / 2)
  SineOut,    // p = sin(π·t / 2)
  SineInOut,  // p = (1 − cos(π·t)) / 2
  BackOut,    // overshoots the end a little (about 10 %) and settles back
};

// Progress at normalised time `t` (clamped to [0, 1]).
float easeProgress(Ease ease, float t);

// "Linear", "QuadIn", ... as content files write them.
const char* easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);
// The list of names, for error messages ("Linear, QuadIn, ...").
const char* easeNameList();

}  // namespace engine
