// Sound clips as mono 16-bit PCM, and the synthesised ones the game uses so that no binary sound
// files are needed: seamless looping tones, filtered noise, clicks and thuds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;        // (samples per second)
  std::vector<int16_t> samples;  // mono

  float lengthSeconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// Shared and immutable once made; the audio back end uploads each clip once.
using AudioClipRef = std::shared_ptr<const AudioClip>;

inline constexpr int kDefaultSampleRate = 44100;

// A sine tone of `frequencyHz`, about `seconds` long but cut at a whole number of cycles so that
// it loops without a click. `amplitude` is a fraction of full scale.
AudioClipRef makeTone(float frequencyHz, float seconds, float amplitude = 0.5f, int sampleRate = kDefaultSampleRate);
// White noise through a one-pole low-pass at `cutoffHz` (a rolling tyre hiss or a wind rush),
// cross-faded at its ends so that it loops smoothly. Deterministic for a seed.
AudioClipRef makeFilteredNoise(float seconds, float cutoffHz, float amplitude = 0.4f, unsigned seed = 1,
                               int sampleRate = kDefaultSampleRate);
// A short, bright tick (freewheel pawls, interface clicks).
AudioClipRef makeClick(float amplitude = 0.6f, int sampleRate = kDefaultSampleRate);
// A low, decaying knock (an impact).
AudioClipRef makeThud(float amplitude = 0.8f, int sampleRate = kDefaultSampleRate);

}  // namespace engine
