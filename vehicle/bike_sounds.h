// The bike's two synthesised loops, made from parameters so that no sound files are shipped. Both
// loop seamlessly: every periodic part repeats a whole number of times over the clip.
#pragma once

#include <string>

#include "platform/audio/audio_clip.h"

// Tyre hum with the chain's soft whirr, swelling twice per crank turn as the pedal strokes push.
engine::AudioClipRef makePedallingLoop(int sampleRate = engine::kDefaultSampleRate);
// Tyre hum under the rapid, even ticks of a freehub's pawls.
engine::AudioClipRef makeFreewheelLoop(int sampleRate = engine::kDefaultSampleRate);

// The loops by the names content gives them: "pedalling", "freewheel", or "none" (no clip).
// Throws EngineError for any other name.
engine::AudioClipRef makeBikeLoop(const std::string& name);
// Why `name` names no bike loop, or an empty text when it does.
std::string bikeLoopProblem(const std::string& name);
