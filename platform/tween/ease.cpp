/*
 * Evaluates ease curves through withCurve and maps Ease values to names and back by table
 * position.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>

#include "platform/tween/tweeny_curves.h"

namespace engine {
namespace {

// Indexed by Ease value, so the order must match the enum: QuadOut is 2, as here.
constexpr std::array<const char*, 8> kNames{"Linear", "QuadIn",  "QuadOut",   "QuadInOut",
                                            "SineIn", "SineOut", "SineInOut", "BackOut"};

}  // namespace

float easeProgress(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return withCurve(ease, [t](auto curve) { return curve.run(t, 0.0f, 1.0f); });
}

const char* easeName(Ease ease) { return kNames[static_cast<std::size_t>(ease)]; }

std::optional<Ease> easeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

// Repeats kNames by hand; a renamed or added curve must change both.
const char* easeNameList() { return "Linear, QuadIn, QuadOut, QuadInOut, SineIn, SineOut, SineInOut or BackOut"; }

}  // namespace engine
