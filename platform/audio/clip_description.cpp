/*
 * Checks a clip description and turns it into a clip. Both functions share one set of rules:
 * buildClip() runs the check first and throws its text, so the code after it can rely on the
 * ranges.
 */
#include "platform/audio/clip_description.h"

#include <cmath>

#include "platform/core/errors.h"

namespace engine {

namespace {
// Long enough for any loop the game plays; keeps a typo from allocating minutes of samples.
constexpr float kMaxSeconds = 30.0f;
}  // namespace

std::string clipDescriptionProblem(const ClipDescription& d) {
  if (d.kind != "none" && d.kind != "tone" && d.kind != "noise" && d.kind != "click" && d.kind != "thud") {
    return "unknown clip kind \"" + d.kind + "\" (expected none, tone, noise, click or thud)";
  }
  // The ranges are tested as a negated "inside", because NaN fails every comparison and is refused
  // this way.
  if (!(d.amplitude >= 0.0f && d.amplitude <= 1.0f)) return "expected an amplitude from 0 to 1";
  const bool timed = d.kind == "tone" || d.kind == "noise";
  // A tone of 30 s passes and one of 31 s does not; a click or thud may hold any length, as it is
  // not read.
  if (timed && !(d.seconds > 0.0f && d.seconds <= kMaxSeconds)) return "expected a length above 0 and up to 30 s";
  // Samples cannot carry a frequency above half their rate. The messages spell out 22050, so they
  // go with a rate of 44100.
  const float nyquist = static_cast<float>(kDefaultSampleRate) / 2.0f;
  if (d.kind == "tone" && !(d.frequency > 0.0f && d.frequency < nyquist)) {
    return "expected a tone frequency above 0 and below 22050 Hz";
  }
  if (d.kind == "noise" && !(d.cutoff > 0.0f && d.cutoff < nyquist))
    return "expected a cutoff above 0 and below 22050 Hz";
  // buildClip() casts the seed to unsigned, which would turn -1 into a huge value.
  if (d.kind == "noise" && d.seed < 0) return "expected a seed of 0 or more";
  return {};
}

AudioClipRef buildClip(const ClipDescription& d) {
  if (std::string problem = clipDescriptionProblem(d); !problem.empty()) throw EngineError(problem);
  if (d.kind == "tone") return makeTone(d.frequency, d.seconds, d.amplitude);
  if (d.kind == "noise") return makeFilteredNoise(d.seconds, d.cutoff, d.amplitude, static_cast<unsigned>(d.seed));
  if (d.kind == "click") return makeClick(d.amplitude);
  if (d.kind == "thud") return makeThud(d.amplitude);
  // Only "none" gets here, since the check has refused unknown kinds.
  return nullptr;
}

}  // namespace engine
