/*
 * Checks a description against the limits of its kind, then passes its parameters to the matching
 * generator. buildPicture runs the check first, so a generator is called only with values that
 * passed it, and a new kind needs a branch in both functions.
 */
#include "platform/ui/picture_description.h"

#include "platform/core/errors.h"
#include "platform/ui/track_map.h"

namespace engine {

namespace {
// Large enough for any panel on a phone screen; keeps a typo from allocating gigabytes.
constexpr int kMaxPixels = 4096;
bool inRange(int pixels) { return pixels >= 1 && pixels <= kMaxPixels; }
}  // namespace

std::string pictureDescriptionProblem(const PictureDescription& d) {
  if (d.kind == "none") return {};
  if (d.kind == "roundedPanel") {
    if (!inRange(d.width) || !inRange(d.height)) return "expected a panel of 1 to 4096 pixels a side";
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(d.radius >= 0.0f)) return "expected a corner radius of 0 or more (pixels)";
    return {};
  }
  if (d.kind != "star" && d.kind != "padlock" && d.kind != "disc" && d.kind != "trackMap") {
    return "unknown picture kind \"" + d.kind + "\" (expected none, roundedPanel, star, padlock, disc or trackMap)";
  }
  if (!inRange(d.size)) return "expected a picture size of 1 to 4096 pixels";
  if (d.kind == "star" && (d.points < 3 || d.points > 64)) return "expected a star of 3 to 64 points";
  // Narrower than the general check above: a size of 600 gets this message, 5000 the earlier one.
  if (d.kind == "trackMap" && (d.size < 8 || d.size > 512)) return "expected a track map of 8 to 512 pixels";
  if (d.kind == "trackMap" && d.path.size() < 2) return "expected a track map path of at least two points";
  if (d.kind == "star" && !(d.innerRatio > 0.0f && d.innerRatio <= 1.0f))
    return "expected an inner ratio above 0 and up to 1";
  return {};
}

Sprite buildPicture(const PictureDescription& d) {
  if (std::string problem = pictureDescriptionProblem(d); !problem.empty()) throw EngineError(problem);
  if (d.kind == "roundedPanel") return makeRoundedPanel(d.width, d.height, d.radius);
  if (d.kind == "star") return makeStar(d.size, d.points, d.innerRatio);
  if (d.kind == "padlock") return makePadlock(d.size);
  if (d.kind == "disc") return makeDisc(d.size);
  if (d.kind == "trackMap") return makeTrackMap(d.size, d.path, d.color);
  // Only "none" gets this far, because the check has thrown for unknown kinds.
  return nullptr;
}

}  // namespace engine
