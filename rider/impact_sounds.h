// The rider's impact sounds, synthesised from parameters so that no sound files ship: a body
// hitting the ground is a knock whose pitch falls fast, under a short crunch of noise. Heavier
// impacts are lower, longer and louder.
#pragma once

#include <string>

#include "platform/audio/audio_clip.h"

// The impact by the weight content names: "light", "medium" or "heavy". Throws EngineError for any
// other name.
engine::AudioClipRef makeImpactSound(const std::string& weight, int sampleRate = engine::kDefaultSampleRate);
// Why `weight` names no impact sound, or an empty text when it does.
std::string impactSoundProblem(const std::string& weight);
